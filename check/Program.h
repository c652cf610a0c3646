#pragma once
// The program as the command line asks for it.

#include <string>

#include "check/CommandLine.h"
#include "library/Console.h"
#include "library/Errors.h"

// "evcheck 1.0.0.1": the version the program was built as.
std::string VersionText();

// Runs the check of the mod in options.Folder (a full name; empty for the
// current folder) and writes the format asked for to standard output (also
// for "-o -"), or to the output target; the exit code. Problems outside the
// run (a file that cannot be written) go to standard error.
int RunAsAsked(const tOptions& options, tConsole& standardOutput);

// What a run whose run log could not be opened (error) shows. The report and
// the text show the error on standard output, as they show an error that
// ends a run; the other formats write their whole document where they were
// asked to, the error its last finding and the run not completed, and say so
// on standard error in the language asked for. Exit code 1.
int ReportUnopenedLog(const tOptions& options, const ESException& error, tConsole& standardOutput);
