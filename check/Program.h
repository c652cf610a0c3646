#pragma once
// The program as the command line asks for it.

#include <string>

#include "check/CommandLine.h"
#include "library/Console.h"

// "evcheck 1.0.0.1": the version the program was built as.
std::string VersionText();

// Runs the check of the mod in options.Folder (a full name; empty for the
// current folder) and writes the format asked for to standard output (also
// for "-o -"), or to the output target; the exit code. Problems outside the
// run (a file that cannot be written) go to standard error.
int RunAsAsked(const tOptions& options, Console& standardOutput);
