// Baselines of the built program: a baseline written by one run hides the
// same findings in the next, whatever lines moved and whatever language
// either run speaks, so that only the findings a change brought are
// reported; and the command-line errors of a baseline that cannot be used.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ProgramRun.h"

namespace fs = std::filesystem;
using program_run::CopyExampleMod;
using program_run::ReadBytes;
using program_run::RunProgramWith;
using program_run::RunResult;
using program_run::TempDir;
using program_run::WriteBytes;

namespace {

const fs::path kCorpus = fs::path(EVCHECK_SOURCE_DIR) / ".." / "shared" / "corpus" / "corpus1";

// An event that no mod here has, with findings of its own: unknown text
// keys, a test of an event nobody defines, no "random".
constexpr int kNewEvent = 987654321;
const std::string kNewEventText =
    "\nevent = {\n  id = 987654321\n  name = \"EVCHECK_NO_SUCH_KEY\"\n"
    "  desc = \"EVCHECK_NO_SUCH_KEY\"\n  trigger = { event = 987654320 }\n}\n";

// The event files of a mod, sorted.
std::vector<fs::path> EventFiles(const fs::path& mod) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(mod / "Events"))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// 50 blank lines at the top of the first event file, and the new event at
// the end of the last; the name of the latter, as findings name it.
std::string ChangeMod(const fs::path& mod) {
  const std::vector<fs::path> files = EventFiles(mod);
  WriteBytes(files.front(), std::string(50, '\n') + ReadBytes(files.front()));
  WriteBytes(files.back(), ReadBytes(files.back()) + kNewEventText);
  return "Events/" + files.back().filename().string();
}

// The event ids that an English text report lists: in its sections, one
// a line, and in the groups of events that cannot happen.
std::vector<long> TextEventIds(const std::string& text) {
  const std::regex sectionLine(R"(^(-?[0-9]+)( \(.*\))?,$)");
  const std::regex groupLine(
      R"(^(Never triggered|Triggered only by events that cannot happen): (.*)$)");
  std::vector<long> ids;
  std::istringstream lines(text);
  std::smatch match;
  for (std::string line; std::getline(lines, line);) {
    if (std::regex_match(line, match, sectionLine)) {
      ids.push_back(std::stol(match[1].str()));
    } else if (std::regex_match(line, match, groupLine)) {
      std::istringstream group(match[2].str());
      for (std::string id; std::getline(group, id, ',');)
        if (id.find_first_not_of(' ') != std::string::npos) ids.push_back(std::stol(id));
    }
  }
  return ids;
}

nlohmann::json Parsed(const RunResult& run) {
  return nlohmann::json::parse(run.Output, nullptr, false);
}

// Writes a baseline of the mod, changes the mod, and checks that each
// format reports exactly the new event's findings against it.
void ExpectOnlyTheNewEventReported(const fs::path& mod) {
  const RunResult written =
      RunProgramWith(mod, {"-f", "json", "--write-baseline=baseline.json", "-o", "all.json"});
  ASSERT_EQ(written.ExitCode, 0) << written.Errors;
  const nlohmann::json all = nlohmann::json::parse(ReadBytes(mod / "all.json"));
  const nlohmann::json baseline = nlohmann::json::parse(ReadBytes(mod / "baseline.json"));
  ASSERT_GT(all["findings"].size(), 0u);
  EXPECT_EQ(baseline["findings"].size(), all["findings"].size());

  const std::string added = ChangeMod(mod);
  const nlohmann::json json =
      Parsed(RunProgramWith(mod, {"-f", "json", "--baseline=baseline.json"}));
  ASSERT_TRUE(json.is_object());
  const nlohmann::json& findings = json["findings"];
  ASSERT_GT(findings.size(), 0u);
  for (const nlohmann::json& finding : findings) {
    EXPECT_EQ(finding["event"], kNewEvent) << finding.dump();
    EXPECT_EQ(finding["file"], added) << finding.dump();
  }
  // Each of the other formats says the same.
  const RunResult gcc = RunProgramWith(mod, {"-f", "gcc", "--lang=en", "--baseline=baseline.json"});
  EXPECT_EQ(static_cast<std::size_t>(std::count(gcc.Output.begin(), gcc.Output.end(), '\n')),
            findings.size())
      << gcc.Output;
  const nlohmann::json sarif =
      Parsed(RunProgramWith(mod, {"-f", "sarif", "--baseline=baseline.json"}));
  ASSERT_TRUE(sarif.is_object());
  const nlohmann::json& results = sarif["runs"][0]["results"];
  EXPECT_EQ(results.size(), findings.size());
  for (const nlohmann::json& result : results) EXPECT_EQ(result["baselineState"], "new");
  // The text lists the new event alone, and no error or country of the old mod.
  const RunResult text =
      RunProgramWith(mod, {"-f", "text", "--lang=en", "--baseline=baseline.json"});
  EXPECT_EQ(text.ExitCode, 0) << text.Errors;
  const std::vector<long> listed = TextEventIds(text.Output);
  EXPECT_FALSE(listed.empty()) << text.Output;
  for (long id : listed) EXPECT_EQ(id, kNewEvent) << text.Output;
  EXPECT_EQ(text.Output.find("File \""), std::string::npos) << text.Output;
  EXPECT_EQ(text.Output.find("Country without a name"), std::string::npos);
  // Without the baseline it lists the others too.
  const RunResult whole = RunProgramWith(mod, {"-f", "text", "--lang=en"});
  EXPECT_GT(TextEventIds(whole.Output).size(), listed.size());
}

// The text is told the findings otherwise than the documents are, and
// writes the same baseline; so does the page.
TEST(Baseline, EveryFormatWritesTheSameBaseline) {
  TempDir dir;
  CopyExampleMod(dir.Path());
  for (const char* format : {"text", "gcc", "json", "sarif", "html"}) {
    const RunResult run = RunProgramWith(
        dir.Path(), {"-f", format, "--write-baseline=" + std::string(format) + ".json"});
    EXPECT_EQ(run.ExitCode, 0) << format << run.Errors;
  }
  const std::string json = ReadBytes(dir.Path() / "json.json");
  EXPECT_NE(json.find("\"fingerprint\""), std::string::npos);
  for (const char* format : {"text", "gcc", "sarif", "html"})
    EXPECT_EQ(ReadBytes(dir.Path() / (std::string(format) + ".json")), json) << format;
}

TEST(Baseline, OnlyANewEventsFindingsAreReportedAfterLinesMoved) {
  TempDir dir;
  CopyExampleMod(dir.Path());
  ExpectOnlyTheNewEventReported(dir.Path());
}

// A real mod, copied for the test and never kept.
TEST(Baseline, OnlyANewEventsFindingsAreReportedInARealMod) {
  if (!fs::is_directory(kCorpus)) GTEST_SKIP() << "no corpus at " << kCorpus;
  TempDir dir;
  fs::copy(kCorpus, dir.Path(), fs::copy_options::recursive);
  ExpectOnlyTheNewEventReported(dir.Path());
}

TEST(Baseline, TheLanguageOfEitherRunChangesNothing) {
  TempDir dir;
  CopyExampleMod(dir.Path());
  ASSERT_EQ(
      RunProgramWith(dir.Path(), {"-f", "gcc", "--lang=ru", "--write-baseline=ru.json"}).ExitCode,
      0);
  const RunResult gcc =
      RunProgramWith(dir.Path(), {"-f", "gcc", "--lang=en", "--baseline=ru.json"});
  EXPECT_EQ(gcc.ExitCode, 0) << gcc.Errors;
  EXPECT_EQ(gcc.Output, "");
  const nlohmann::json json =
      Parsed(RunProgramWith(dir.Path(), {"-f", "json", "--lang=en", "--baseline=ru.json"}));
  EXPECT_EQ(json["findings"], nlohmann::json::array()) << json.dump();
  EXPECT_EQ(json["completed"], true);
  const nlohmann::json sarif =
      Parsed(RunProgramWith(dir.Path(), {"-f", "sarif", "--lang=en", "--baseline=ru.json"}));
  EXPECT_EQ(sarif["runs"][0]["results"], nlohmann::json::array()) << sarif.dump();
  const RunResult html =
      RunProgramWith(dir.Path(), {"-f", "html", "--lang=en", "--baseline=ru.json"});
  EXPECT_EQ(html.ExitCode, 0) << html.Errors;
  EXPECT_NE(html.Output.find("\"findings\":[]"), std::string::npos);
}

// What --fail-on weighs is what is reported: the findings the baseline
// holds fail no run.
TEST(Baseline, FailOnWeighsOnlyTheNewFindings) {
  TempDir dir;
  CopyExampleMod(dir.Path());
  ASSERT_EQ(RunProgramWith(dir.Path(), {"-f", "gcc", "--write-baseline=b.json"}).ExitCode, 0);
  for (const char* format : {"text", "gcc"}) {
    EXPECT_EQ(RunProgramWith(dir.Path(), {"-f", format, "--fail-on=warning"}).ExitCode, 3);
    EXPECT_EQ(RunProgramWith(dir.Path(), {"-f", format, "--fail-on=warning", "--baseline=b.json"})
                  .ExitCode,
              0)
        << format;
  }
}

// The baseline written holds what the policy reports, the baseline read not
// applied, so a baseline may be brought up to date in the run that reads it.
TEST(Baseline, WrittenAfterTheRulesChosenAndBeforeTheBaselineRead) {
  TempDir dir;
  CopyExampleMod(dir.Path());
  const fs::path mod = dir.Path();
  ASSERT_EQ(
      RunProgramWith(mod, {"-f", "gcc", "--select=EVC132", "--write-baseline=b.json"}).ExitCode, 0);
  nlohmann::json written = nlohmann::json::parse(ReadBytes(mod / "b.json"));
  ASSERT_EQ(written["findings"].size(), 1u);
  EXPECT_EQ(written["findings"][0]["id"], "EVC132");
  const RunResult updated =
      RunProgramWith(mod, {"-f", "gcc", "--baseline=b.json", "--write-baseline=b.json"});
  EXPECT_EQ(updated.ExitCode, 0) << updated.Errors;
  EXPECT_EQ(updated.Output.find("[EVC132]"), std::string::npos);
  EXPECT_NE(updated.Output.find("[EVC134]"), std::string::npos);
  written = nlohmann::json::parse(ReadBytes(mod / "b.json"));
  EXPECT_GT(written["findings"].size(), 1u);
  EXPECT_TRUE(RunProgramWith(mod, {"-f", "gcc", "--baseline=b.json"}).Output.empty());
}

// A run that an error ended has not seen every finding: its baseline would
// report the rest as new, so the file asked for stays as it was.
TEST(Baseline, ARunThatAnErrorEndedWritesNoBaseline) {
  TempDir dir;
  const fs::path mod = dir.Path();
  WriteBytes(mod / "country.csv", "SWE;\r\n");
  WriteBytes(mod / "text.csv", "SWE;Sweden;\r\n");
  WriteBytes(mod / "Events" / "a.txt", "event = {\r\n  id = 1\r\n  name = \"EVT\r\n}\r\n");
  WriteBytes(mod / "b.json", "old");
  const RunResult run = RunProgramWith(mod, {"-f", "gcc", "--lang=en", "--write-baseline=b.json"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Output.find("[EVC201]"), std::string::npos) << run.Output;
  EXPECT_NE(run.Errors.find("evcheck: no baseline written to "), std::string::npos) << run.Errors;
  EXPECT_EQ(ReadBytes(mod / "b.json"), "old");
  EXPECT_EQ(program_run::Entries(mod), (std::vector<std::string>{"Events", "b.json", "country.csv",
                                                                 "evcheck.log", "text.csv"}));
}

#ifndef _WIN32
// A run whose log cannot be opened reads no event: it writes no baseline
// either, and says so, in every format.
TEST(Baseline, ARunWithoutItsLogWritesNoBaseline) {
  TempDir dir;
  CopyExampleMod(dir.Path());
  WriteBytes(dir.Path() / "elsewhere", "mine\n");
  fs::create_symlink(dir.Path() / "elsewhere", dir.Path() / "evcheck.log");
  for (const char* format : {"text", "gcc", "json"}) {
    const RunResult run =
        RunProgramWith(dir.Path(), {"-f", format, "--lang=en", "--write-baseline=b.json"});
    EXPECT_EQ(run.ExitCode, 1) << format;
    EXPECT_NE(run.Errors.find("evcheck: no baseline written to "), std::string::npos)
        << format << run.Errors;
    EXPECT_FALSE(fs::exists(dir.Path() / "b.json")) << format;
  }
}
#endif

TEST(Baseline, ABaselineThatCannotBeUsedIsAUsageError) {
  TempDir dir;
  CopyExampleMod(dir.Path());
  const fs::path mod = dir.Path();
  WriteBytes(mod / "text.json", "{\"version\": 1, \"findings\": [");
  WriteBytes(mod / "v2.json", R"({"version": 2, "findings": []})");
  WriteBytes(mod / "short.json", R"({"version": 1, "findings": [{"fingerprint": "12ab"}]})");
  WriteBytes(mod / "good.json", R"({"version": 1, "findings": []})");
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"-f", "gcc", "--baseline=none.json"}, "cannot read the baseline 'none.json': "},
      {{"-f", "json", "--baseline=text.json"},
       "'text.json' is not an evcheck baseline: it is not JSON"},
      {{"-f", "json", "--baseline=v2.json"}, "its \"version\" is not 1"},
      {{"-f", "json", "--baseline=short.json"},
       "finding 1 has no \"fingerprint\" of 16 hexadecimal digits"},
      {{"--baseline=good.json"}, "need --format text, gcc, json, sarif or html"},
      {{"--write-baseline=new.json"}, "need --format text, gcc, json, sarif or html"},
      {{"-f", "gcc", "--baseline="}, "needs a file name"},
      {{"-f", "gcc", "--baseline=good.json", "-o", "good.json"},
       "good.json': it is the baseline read '"},
      {{"-f", "gcc", "--write-baseline=country.csv"}, "it is the input"},
  };
  for (const auto& [args, problem] : cases) {
    const RunResult run = RunProgramWith(mod, args);
    const std::string shown = ::testing::PrintToString(args);
    EXPECT_EQ(run.ExitCode, 2) << shown;
    EXPECT_NE(run.Errors.find(problem), std::string::npos) << shown << run.Errors;
    EXPECT_TRUE(run.Output.empty()) << shown;
    // Nothing was read: not even the run log was opened.
    EXPECT_FALSE(fs::exists(mod / "evcheck.log")) << shown;
    EXPECT_FALSE(fs::exists(mod / "new.json")) << shown;
  }
}

}  // namespace
