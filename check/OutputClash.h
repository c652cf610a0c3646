#pragma once
// Whether the files a command line names for output may be written, told
// before the run reads anything: a document written over one of the run's
// own inputs or over its run log, or two outputs in one file, would destroy
// what the run needs or what it wrote.

#include <string>
#include <vector>

#include "reference/ModSource.h"

struct tNamedOutput {
  std::string Path;  // empty, or "-" for standard output: nothing to check
  std::string What;  // how a message names it: "the output", "the graph"
  // It may replace the other inputs of OutputClash, which are read whole
  // before the run (a baseline written over the one read).
  bool MayReplaceOtherInputs = false;
};

// The outputs against
// the reference tables and the event files of the mod, against the other
// files the run reads (otherInputs), against logPath and against each other. They are compared as
// files, so that two names of one file (a hard link, a link) count as one; a name where nothing is
// yet, by its folder and its name. Empty when every output may be written; else the problem, for a
// usage error.
std::string OutputClash(const tDiskSource& mod, const std::vector<tNamedOutput>& outputs,
                        const std::string& logPath,
                        const std::vector<tNamedOutput>& otherInputs = {});
