// Runs the built evcheck on the fixtures of tests/fixtures and on generated
// mods, and compares what it prints byte for byte. How a fixture is written
// is described in tests/fixtures/README.md; with EVCHECK_REGENERATE=1 in the
// environment the fixture test writes each fixture's expected files anew
// from what the program prints.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "check/rules/Sections.h"
#include "library/Cp866.h"
#include "library/Errors.h"
#include "library/Platform.h"
#include "tests/ProgramRun.h"

namespace fs = std::filesystem;
using program_run::CopyInputs;
using program_run::FromFixtureText;
using program_run::IsExpectation;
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

// Code page 866 with CR LF shown as UTF-8 with LF, for failure messages.
std::string Readable(std::string_view cp866) {
  return ReplaceAll(Cp866ToUtf8(cp866), "\r\n", "\n");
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
  output =
      ReplaceAll(std::move(output), module + fs::path(EVCHECK_BINARY).filename().string() + " ",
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

// The sections of a report follow its summary: the line of the events that
// can happen and, when some cannot, the lines about those up to the empty
// line after them. npos for an output without a summary (a run that ended
// before it).
std::size_t SectionsStart(std::string_view output) {
  const std::string canHappen = "\r\n" + std::string(Ru<"Могут случиться - ">());
  std::size_t at = output.find(canHappen);
  if (at == std::string_view::npos) return at;
  at = output.find("\r\n", at + canHappen.size()) + 2;
  if (output.substr(at).starts_with(Ru<"Не могут случиться:">()))
    at = output.find("\r\n\r\n", at) + 4;
  return at;
}

std::string TitleLine(const tSection& section) {
  return std::string(section.Text.Ru) + ":\r\n";
}

std::string EmptySection(const tSection& section) {
  return TitleLine(section) + std::string(Ru<"Всего - 0">()) + "\r\n\r\n";
}

// The end of the section block that starts at `at`: past the empty line
// after its total (no line it lists is empty).
std::size_t BlockEnd(std::string_view output, std::size_t at) {
  std::size_t end = output.find("\r\n\r\n", at);
  return end == std::string_view::npos ? output.size() : end + 4;
}

// A report whose sections are listed only where they have hits, with every
// other section put in its place as the report prints it: its title and a
// total of 0. A listed section out of order stays where it was, and so
// shows as a difference.
std::string WithEmptySections(const std::string& listed) {
  std::size_t at = SectionsStart(listed);
  if (at == std::string::npos) return listed;
  std::string whole = listed.substr(0, at);
  for (const tSection* section : Sections()) {
    if (listed.compare(at, TitleLine(*section).size(), TitleLine(*section)) != 0) {
      whole += EmptySection(*section);
      continue;
    }
    std::size_t end = BlockEnd(listed, at);
    whole.append(listed, at, end - at);
    at = end;
  }
  return whole.append(listed, at);
}

// The other way: a report without the sections that list nothing.
std::string WithoutEmptySections(const std::string& whole) {
  std::size_t at = SectionsStart(whole);
  if (at == std::string::npos) return whole;
  std::string listed = whole.substr(0, at);
  while (at < whole.size()) {
    std::size_t end = BlockEnd(whole, at);
    const std::string_view block = std::string_view(whole).substr(at, end - at);
    bool empty = false;
    for (const tSection* section : Sections()) empty = empty || block == EmptySection(*section);
    if (!empty) listed += block;
    at = end;
  }
  return listed;
}

// The output a fixture's expected file stands for; "{CR}" stands for a lone
// CR, and "{missing file}" for the system's text of the error that a file
// which does not exist gives (code 2 on both kinds of system). Sections the
// file leaves out list nothing.
std::string ExpectedOutput(const fs::path& fixture) {
  std::string expected = FromFixtureText(ReadBytes(fixture / "expected.txt"));
  expected = ReplaceAll(std::move(expected), "{missing file}", OsErrorText(2));
  return WithEmptySections(ReplaceAll(std::move(expected), "{CR}", "\r"));
}

// A fixture's expected file for an output, as ExpectedOutput reads it: only
// the sections with hits, unless whole.
std::string ExpectedFileText(std::string output, bool whole) {
  if (!whole) output = WithoutEmptySections(output);
  output = ReplaceAll(std::move(output), OsErrorText(2), "{missing file}");
  output = ReplaceAll(std::move(output), "\r\n", "\n");
  return Cp866ToUtf8(ReplaceAll(std::move(output), "\r", "{CR}"));
}

// A fixture whose expected file lists a section with nothing in it shows
// the whole report, every section in its place (the run without events
// does); any other lists only the sections with hits.
bool ShowsTheWholeReport(const fs::path& fixture) {
  const std::string expected = FromFixtureText(ReadBytes(fixture / "expected.txt"));
  for (const tSection* section : Sections())
    if (expected.find(EmptySection(*section)) != std::string::npos) return true;
  return false;
}

bool Regenerating() {
  const char* value = std::getenv("EVCHECK_REGENERATE");
  return value != nullptr && std::string_view(value) == "1";
}

// Writes a fixture's expectations from what the program did.
void Regenerate(const fs::path& fixture, const RunResult& run, const std::string& output) {
  bool whole = ShowsTheWholeReport(fixture);
  WriteBytes(fixture / "expected.txt", ExpectedFileText(output, whole));
  WriteBytes(fixture / "exit_code", std::to_string(run.ExitCode) + "\n");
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
  const std::string output = Masked(run.Output, dir.Path());
  if (Regenerating()) Regenerate(Source(), run, output);
  ExpectOutput(ExpectedOutput(Source()), output);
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

// An expected file is as the regenerate mode writes it: the sections with
// hits alone, or every section when it shows the whole report.
TEST_P(Fixture, ExpectedFileIsAsRegenerated) {
  if (Regenerating()) GTEST_SKIP() << "the files are being written";
  EXPECT_EQ(ReadBytes(Source() / "expected.txt"),
            ExpectedFileText(ExpectedOutput(Source()), ShowsTheWholeReport(Source())));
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

}  // namespace

TEST(EventSetCapacity, HoldsTheMostEventsItCan) {
  constexpr int kMost = 16380;
  TempDir dir;
  std::vector<std::string> names = WriteCleanMod(dir.Path(), kMost);
  std::string expected = CleanModHead();
  for (std::size_t i = 0; i < names.size(); ++i)
    expected += FileLine(names[i], std::min(200, kMost - static_cast<int>(i) * 200));
  expected += FromFixtureText("Всего событий - 16380\n\nМогут случиться - 16380\n");
  expected = WithEmptySections(expected);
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
