#include "check/Run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "check/ReportPrinter.h"
#include "library/Console.h"
#include "library/Platform.h"
#include "reference/ModSource.h"

namespace {

namespace fs = std::filesystem;

// The inputs of a mod folder of the repository, in memory.
tMemorySource ModInMemory(const std::string& folder) {
  const fs::path root = fs::path(EVCHECK_SOURCE_DIR) / folder;
  tMemorySource mod(root.string());
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const std::string path = fs::relative(entry.path(), root).generic_string();
    if (!entry.is_regular_file() || path == "expected.txt" || path == "exit_code") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    mod.Put(path, bytes.str());
  }
  return mod;
}

struct tOutcome {
  std::string Report;
  int Code;
  bool operator==(const tOutcome&) const = default;
};

tOutcome ReportOf(const tModSource& source) {
  tOutcome outcome;
  {
    Console console(outcome.Report);
    tReportPrinter report(console, ExactReportStyle());
    outcome.Code = RunChecker(source, report);
  }
  return outcome;
}

}  // namespace

TEST(Run, AModInMemoryGivesTheReportOfItsFolder) {
  for (const char* folder : {"examples", "tests/fixtures/event_errors"}) {
    const tOutcome fromDisk =
        ReportOf(tDiskSource((fs::path(EVCHECK_SOURCE_DIR) / folder).string()));
    EXPECT_FALSE(fromDisk.Report.empty());
    // A call of the caller's that failed before the run shows in none of
    // the run's errors.
    platform::RecordOsError(platform::FileNotFoundError());
    EXPECT_EQ(ReportOf(ModInMemory(folder)), fromDisk) << folder;
    EXPECT_EQ(platform::LastOsError(), platform::FileNotFoundError());
  }
}

// Every run keeps what it needs in objects of its own: runs one after
// another, and two at once on two threads, report as a run alone does.
TEST(Run, RunsFromTwoThreadsAtOnceGiveTheFindingsOfSingleRuns) {
  const tMemorySource mods[] = {ModInMemory("examples"),
                                ModInMemory("tests/fixtures/missing_text_csv")};
  const tOutcome alone[] = {ReportOf(mods[0]), ReportOf(mods[1])};
  ASSERT_NE(alone[0], alone[1]);
  constexpr int kRuns = 100;
  int mismatches[2] = {0, 0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i)
    threads.emplace_back([&, i] {
      for (int run = 0; run < kRuns; ++run)
        if (ReportOf(mods[i]) != alone[i]) ++mismatches[i];
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches[0], 0);
  EXPECT_EQ(mismatches[1], 0);
}
