#pragma once

#include "check/Findings.h"

// The whole check run, told to findings; the exit code of the process.
int RunChecker(tFindings& findings);
