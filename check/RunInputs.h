#pragma once
// The files a run of the command line reads from a mod folder on disk: the
// reference tables, the event files and the mod's settings, as the system
// opens them. What the
// program writes (its outputs, its run log) is checked against them before
// the run, so that no write changes a file the run reads.

#include <string>
#include <vector>

#include "library/Platform.h"
#include "reference/ModSource.h"

// Their paths, in the order the run reads them. A folder that cannot be
// listed ends the run, which says so, before any file in it is read: the
// files found until then.
std::vector<std::string> InputFilePaths(const tDiskSource& mod);
// The identities of those of them that are there.
std::vector<platform::tFileIdentity> InputFileIdentities(const tDiskSource& mod);
