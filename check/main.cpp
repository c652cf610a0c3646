#include "check/Run.h"

int main() { return RunChecker(); }
