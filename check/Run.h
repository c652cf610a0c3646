#pragma once

// The whole check run; the exit code of the process.
int RunChecker();
