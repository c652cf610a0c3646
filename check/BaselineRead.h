#pragma once
// Reading a baseline (check/Baseline.h): the fingerprints of the findings a
// baseline document holds, or why the file is none. Reading the file takes
// only the platform layer, so that the program reads it before anything
// else.

#include <string>
#include <string_view>

#include "check/FindingIdentity.h"

// The version of the document's layout, which a reader must know.
inline constexpr int kBaselineLayout = 1;

struct tBaselineRead {
  tFingerprints Known;
  std::string Problem;  // empty when the file was read whole; else why not, for a usage error
};

// Reads the baseline document at path (as the command line named it).
tBaselineRead ReadBaseline(const std::string& path);
// The same from the document's text; name is how a problem names it.
tBaselineRead ParseBaseline(std::string_view text, const std::string& name);
