#pragma once

#include <functional>

#include "check/EventSet.h"
#include "check/Findings.h"

// What else a run does with its event set once the sections are done.
using tEventSetUse = std::function<void(const tEventCollection& events)>;

// The whole check run, told to findings; the exit code of the process.
int RunChecker(tFindings& findings, const tEventSetUse& afterSections = {});
