// Arbitrary bytes as a whole mod: split at the marker below into
// country.csv, text.csv and up to kMostEventFiles event files, then checked
// from end to end (reference data, loading, the summary and every report
// section) with the mod and the console in memory. An error of the mod ends a run with
// exit code 1 and is expected; a crash, a leak, a sanitizer report, an
// exception of another kind or a complete run without its last section is
// a bug.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "check/ReportPrinter.h"
#include "check/Run.h"
#include "check/rules/Sections.h"
#include "library/Console.h"
#include "reference/ModSource.h"

namespace {

constexpr std::string_view kFileMarker = "\n~~~~\n";
constexpr std::size_t kMostEventFiles = 8;

std::vector<std::string_view> SplitAtMarkers(std::string_view bytes) {
  std::vector<std::string_view> parts;
  for (std::size_t at; parts.size() < 2 + kMostEventFiles &&
                       (at = bytes.find(kFileMarker)) != std::string_view::npos;) {
    parts.push_back(bytes.substr(0, at));
    bytes.remove_prefix(at + kFileMarker.size());
  }
  parts.push_back(bytes);
  return parts;
}

// The mod the bytes stand for, in memory.
tMemorySource ModOf(std::string_view bytes) {
  tMemorySource mod;
  std::vector<std::string_view> parts = SplitAtMarkers(bytes);
  // Fewer parts leave a reference file missing, which a mod may do too.
  const char* tables[] = {"country.csv", "text.csv"};
  for (std::size_t i = 0; i < 2 && i < parts.size(); ++i) mod.Put(tables[i], std::string(parts[i]));
  for (std::size_t i = 2; i < parts.size(); ++i)
    mod.Put("Events/e" + std::to_string(i - 2) + ".txt", std::string(parts[i]));
  return mod;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const tMemorySource mod = ModOf(std::string_view(reinterpret_cast<const char*>(data), size));
  std::string output;
  int code;
  {
    tConsole console(output);
    tReportPrinter report(console, ExactReportStyle());
    code = RunChecker(mod, report);
    console.Flush();
  }
  if (code != 0 && code != 1) std::abort();
  // A complete run prints every section, the last one included.
  static const std::string lastSection = std::string(Sections().back()->Text.Ru) + ":\r\n";
  if (code == 0 && output.find(lastSection) == std::string::npos) std::abort();
  return 0;
}
