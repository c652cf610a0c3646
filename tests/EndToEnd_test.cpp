// Runs the built evcheck on the fixtures of tests/fixtures and on generated
// mods, and compares what it prints byte for byte. How a fixture is written
// is described in tests/fixtures/README.md.

#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "library/Platform.h"
#include "tests/ProgramRun.h"

namespace fs = std::filesystem;
using program_run::ReadBytes;
using program_run::ReplaceAll;
using program_run::RunProgram;
using program_run::RunResult;
using program_run::TempDir;
using program_run::WriteBytes;

namespace {

const fs::path kFixtures = fs::path(EVCHECK_SOURCE_DIR) / "tests" / "fixtures";
// The run log evcheck may leave in the folder it runs in; no fixture file.
constexpr std::string_view kRunLog = "evcheck.log";

// A fixture text as the checker reads or writes it: code page 866, CR LF.
std::string FromFixtureText(std::string_view utf8) {
  return ReplaceAll(Utf8ToCp866(utf8), "\n", "\r\n");
}

// Code page 866 with CR LF shown as UTF-8 with LF, for failure messages.
std::string Readable(std::string_view cp866) {
  return ReplaceAll(Cp866ToUtf8(cp866), "\r\n", "\n");
}

bool IsExpectation(const fs::path& relative) {
  return relative == "expected.txt" || relative == "exit_code";
}

// The fixture's inputs, converted to what a mod holds on disk.
void CopyInputs(const fs::path& fixture, const fs::path& target) {
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fixture)) {
    fs::path relative = fs::relative(entry.path(), fixture);
    if (IsExpectation(relative)) continue;
    if (entry.is_directory())
      fs::create_directories(target / relative);
    else
      WriteBytes(target / relative, FromFixtureText(ReadBytes(entry.path())));
  }
}

// Every file below dir by relative path, with its content.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir))
    if (!entry.is_directory())
      files[fs::relative(entry.path(), dir).string()] = ReadBytes(entry.path());
  return files;
}

// What differs between machines: the directory the run happens in, the
// folder separator inside full paths, the program file's name ("evcheck" or
// "evcheck.exe") and the code address in error descriptions.
std::string Masked(std::string output, const fs::path& dir) {
  output = ReplaceAll(std::move(output), dir.string() + platform::PathSeparator(), "{dir}/");
  output = ReplaceAll(std::move(output), dir.string(), "{dir}");
  const std::string module(Ru<"в модуле ">());
  output = ReplaceAll(std::move(output),
                      module + fs::path(EVCHECK_BINARY).filename().string() + " ",
                      module + "evcheck ");
  const std::string marker(Ru<"по адресу ">());
  for (std::size_t at = 0; (at = output.find(marker, at)) != std::string::npos;) {
    at += marker.size();
    std::size_t digits = 0;
    while (at + digits < output.size() &&
           std::isxdigit(static_cast<unsigned char>(output[at + digits])))
      ++digits;
    output.replace(at, digits, "{address}");
  }
  return output;
}

// The output a fixture expects; "{CR}" stands for a lone CR, and
// "{missing file}" for the system's text of the error that a file which does
// not exist gives (code 2 on both kinds of system).
std::string ExpectedOutput(const fs::path& fixture) {
  std::string expected = FromFixtureText(ReadBytes(fixture / "expected.txt"));
  expected = ReplaceAll(std::move(expected), "{missing file}", OsErrorText(2));
  return ReplaceAll(std::move(expected), "{CR}", "\r");
}

int ExpectedExitCode(const fs::path& fixture) {
  return std::stoi(ReadBytes(fixture / "exit_code"));
}

// The first line where two outputs part, for a readable failure.
std::string FirstDifference(std::string_view expected, std::string_view actual) {
  std::istringstream e{Readable(expected)}, a{Readable(actual)};
  std::string le, la;
  for (int line = 1;; ++line) {
    bool moreE = static_cast<bool>(std::getline(e, le));
    bool moreA = static_cast<bool>(std::getline(a, la));
    if (!moreE && !moreA) return "no line differs (line ends or a final line end differ)";
    if (le != la || moreE != moreA)
      return "line " + std::to_string(line) + "\n  expected: " + (moreE ? le : "<end>") +
             "\n  actual:   " + (moreA ? la : "<end>");
  }
}

void ExpectOutput(const std::string& expected, const std::string& actual) {
  EXPECT_TRUE(expected == actual) << FirstDifference(expected, actual) << "\n--- actual:\n"
                                  << Readable(actual);
}

std::vector<std::string> FixtureNames() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(kFixtures))
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class Fixture : public ::testing::TestWithParam<std::string> {
 protected:
  fs::path Source() const { return kFixtures / GetParam(); }
};

}  // namespace

TEST_P(Fixture, PrintsTheExpectedReport) {
  TempDir dir;
  CopyInputs(Source(), dir.Path());
  RunResult run = RunProgram(dir.Path());
  ExpectOutput(ExpectedOutput(Source()), Masked(run.Output, dir.Path()));
  EXPECT_EQ(run.ExitCode, ExpectedExitCode(Source()));
  EXPECT_EQ(run.Errors, "");
}

TEST_P(Fixture, LeavesEveryInputUnchanged) {
  TempDir dir;
  CopyInputs(Source(), dir.Path());
  std::map<std::string, std::string> before = Snapshot(dir.Path());
  RunProgram(dir.Path());
  std::map<std::string, std::string> after = Snapshot(dir.Path());
  after.erase(std::string(kRunLog));
  EXPECT_TRUE(before == after) << "files were changed, created or removed";
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, Fixture, ::testing::ValuesIn(FixtureNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

namespace {

// A mod of `count` clean events: every one random, of a known country and
// with its texts present, so that each section stays empty. The events go
// 200 to a file in descending id order, so that no file comes in id order
// relative to the ones before it. Returns the bare file names in order.
std::vector<std::string> WriteCleanMod(const fs::path& dir, int count, int perFile = 200) {
  WriteBytes(dir / "country.csv", "SWE;\r\n");
  WriteBytes(dir / "text.csv", "SWE;Sweden;\r\nEVT_NAME;n\r\nEVT_DESC;d\r\n");
  fs::create_directory(dir / "Events");
  std::vector<std::string> names;
  for (int first = 0; first < count; first += perFile) {
    char name[32];
    std::snprintf(name, sizeof name, "e%03d.txt", first / perFile);
    names.push_back(name);
    std::string script;
    for (int k = first; k < std::min(count, first + perFile); ++k)
      script += "event = {\r\n  id = " + std::to_string(count - k) +
                "\r\n  random = yes\r\n  country = SWE\r\n  name = EVT_NAME\r\n"
                "  desc = EVT_DESC\r\n}\r\n";
    WriteBytes(dir / "Events" / name, script);
  }
  return names;
}

std::string CleanModHead() {
  return FromFixtureText(
      "Читается country.csv\nВсего тэгов - 1\nЧитается text.csv\nВсего строк - 3\n\n");
}

std::string FileLine(const std::string& name, int events) {
  return FromFixtureText("Читается \"" + name + "\" - " + std::to_string(events) + " событий.\n");
}

// The sections of a report in which no event is listed: those of the run
// without events.
std::string EmptySections() {
  std::string empty = ExpectedOutput(kFixtures / "empty_run");
  std::string summary(Ru<"Могут случиться - 0\r\n">());
  return empty.substr(empty.find(summary) + summary.size());
}

}  // namespace

TEST(EventSetCapacity, HoldsTheMostEventsItCan) {
  constexpr int kMost = 16380;
  TempDir dir;
  std::vector<std::string> names = WriteCleanMod(dir.Path(), kMost);
  std::string expected = CleanModHead();
  for (std::size_t i = 0; i < names.size(); ++i)
    expected += FileLine(names[i], std::min(200, kMost - static_cast<int>(i) * 200));
  expected += FromFixtureText("Всего событий - 16380\n\nМогут случиться - 16380\n");
  expected += EmptySections();
  RunResult run = RunProgram(dir.Path());
  ExpectOutput(expected, Masked(run.Output, dir.Path()));
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Errors, "");
}

TEST(EventSetCapacity, OneEventMoreEndsTheRun) {
  constexpr int kTooMany = 16381;
  TempDir dir;
  std::vector<std::string> names = WriteCleanMod(dir.Path(), kTooMany);
  // A file after the one that overflows is never read.
  WriteBytes(dir.Path() / "Events" / "z.txt", "event = {\r\n  id = 20000\r\n}\r\n");
  std::string expected = CleanModHead();
  for (std::size_t i = 0; i + 1 < names.size(); ++i) expected += FileLine(names[i], 200);
  expected += FromFixtureText("Читается \"" + names.back() +
                              "\" Переполнение коллекции.\n"
                              "Служебная информация:\n"
                              "  Исключение ECollectionException в модуле evcheck по адресу "
                              "{address}.\n\n");
  RunResult run = RunProgram(dir.Path());
  ExpectOutput(expected, Masked(run.Output, dir.Path()));
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Errors, "");
}
