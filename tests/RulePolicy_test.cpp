// Rule selection and the exit code policy of the built program, on the
// example mod: which findings each format keeps, what the exact report
// keeps whatever is asked, and when a complete run exits 3.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/ProgramRun.h"

using program_run::CopyExampleMod;
using program_run::RunProgramWith;
using program_run::RunResult;
using program_run::TempDir;
using program_run::WriteBytes;

namespace {

// The ids of a gcc document's lines, in order.
std::vector<std::string> GccIds(const std::string& output) {
  std::vector<std::string> ids;
  for (std::size_t at = 0; (at = output.find(" [EVC", at)) != std::string::npos;) {
    at += 2;
    ids.push_back(output.substr(at, output.find(']', at) - at));
  }
  return ids;
}

bool Has(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

class RulePolicy : public ::testing::Test {
 protected:
  void SetUp() override { CopyExampleMod(dir_.Path()); }
  RunResult Run(std::vector<std::string> args) { return RunProgramWith(dir_.Path(), args); }
  TempDir dir_;
};

// The example mod has two event errors (EVC132 unknown-continent, EVC134
// unknown-religion) and warnings of several rules, EVC031 among them.
TEST_F(RulePolicy, SelectionAndFailOnInGcc) {
  struct tCase {
    std::vector<std::string> Args;
    int ExitCode;
    std::vector<std::string> Kept, Dropped;
  } cases[] = {
      {{}, 0, {"EVC132", "EVC134", "EVC031"}, {}},
      {{"--fail-on=never"}, 0, {"EVC132"}, {}},
      {{"--fail-on=error"}, 3, {"EVC132"}, {}},
      {{"--fail-on=warning"}, 3, {"EVC031"}, {}},
      // Ids and names, comma-separated, the option given twice.
      {{"--ignore=EVC132,unknown-religion", "--fail-on=error"},
       0,
       {"EVC031"},
       {"EVC132", "EVC134"}},
      {{"--ignore=EVC132", "--ignore", "EVC134", "--fail-on=error"}, 0, {}, {"EVC132", "EVC134"}},
      {{"--select=never-triggered", "--fail-on=error"}, 0, {"EVC031"}, {"EVC132", "EVC032"}},
      {{"--select=EVC031", "--fail-on=warning"}, 3, {"EVC031"}, {"EVC132"}},
      // Ignore wins over select.
      {{"--select=EVC132,EVC134", "--ignore=EVC134"}, 0, {"EVC132"}, {"EVC134", "EVC031"}},
  };
  for (const tCase& c : cases) {
    std::vector<std::string> args = {"-f", "gcc"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const RunResult run = Run(args);
    const std::string shown = ::testing::PrintToString(c.Args);
    EXPECT_EQ(run.ExitCode, c.ExitCode) << shown << run.Errors;
    const std::vector<std::string> ids = GccIds(run.Output);
    for (const std::string& id : c.Kept) EXPECT_TRUE(Has(ids, id)) << shown << " keeps " << id;
    for (const std::string& id : c.Dropped) EXPECT_FALSE(Has(ids, id)) << shown << " drops " << id;
  }
}

TEST_F(RulePolicy, JsonAndSarifKeepOnlyTheSelected) {
  for (const char* format : {"json", "sarif"}) {
    const RunResult all = Run({"-f", format});
    const RunResult some = Run({"-f", format, "--select=EVC132"});
    EXPECT_EQ(some.ExitCode, 0);
    EXPECT_NE(all.Output.find("EVC134"), std::string::npos) << format;
    EXPECT_NE(some.Output.find("EVC132"), std::string::npos) << format;
    // SARIF lists every rule in its driver; only the results are filtered.
    if (std::string(format) == "json")
      EXPECT_EQ(some.Output.find("EVC134"), std::string::npos);
    else
      EXPECT_EQ(some.Output.find("\"ruleId\": \"EVC134\""), std::string::npos);
  }
}

TEST_F(RulePolicy, TextDropsIgnoredFindingsAndIsUnchangedWithoutThem) {
  const RunResult text = Run({"-f", "text"});
  const RunResult ignored = Run({"-f", "text", "--ignore=EVC132,EVC041"});
  ASSERT_EQ(ignored.ExitCode, 0) << ignored.Errors;
  EXPECT_NE(text.Output.find("eurasia"), std::string::npos);
  EXPECT_EQ(ignored.Output.find("eurasia"), std::string::npos);
  EXPECT_EQ(ignored.Output.find("LIT"), std::string::npos);
  EXPECT_NE(ignored.Output.find("lutheran"), std::string::npos);
  EXPECT_EQ(Run({"-f", "text", "--fail-on=never"}).Output, text.Output);
}

TEST_F(RulePolicy, ReportStaysExactAndOnlyItsExitCodeFollowsFailOn) {
  const RunResult report = Run({});
  const RunResult failing = Run({"--fail-on=error"});
  EXPECT_EQ(report.ExitCode, 0);
  EXPECT_EQ(failing.ExitCode, 3);
  EXPECT_EQ(failing.Output, report.Output);
  const RunResult refused = Run({"--select=EVC132"});
  EXPECT_EQ(refused.ExitCode, 2);
  EXPECT_NE(refused.Errors.find("--format text, gcc, json, sarif or html"), std::string::npos);
  EXPECT_TRUE(refused.Output.empty());
}

// A run that did not complete keeps its exit code 1, and the error that
// ended it is written even when its rule is ignored.
TEST(RulePolicyEnded, TheErrorThatEndsTheRunIsAlwaysTold) {
  TempDir dir;
  WriteBytes(dir.Path() / "country.csv", "SWE;\r\n");
  WriteBytes(dir.Path() / "text.csv", "SWE;Sweden;\r\n");
  WriteBytes(dir.Path() / "Events" / "a.txt", "event = {\r\n  id = 1\r\n  name = \"EVT\r\n}\r\n");
  const RunResult run =
      RunProgramWith(dir.Path(), {"-f", "gcc", "--ignore=unclosed-string", "--fail-on=warning"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(Has(GccIds(run.Output), "EVC201")) << run.Output;
}

TEST(RulePolicyUsage, BadValuesAreUsageErrors) {
  TempDir dir;
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"-f", "gcc", "--select=EVC999"}, "unknown rule 'EVC999'"},
      {{"-f", "gcc", "--ignore=EVC132,nonsense"}, "unknown rule 'nonsense'"},
      {{"-f", "gcc", "--ignore=,"}, "needs rule ids or names"},
      {{"--fail-on=sometimes"}, "invalid severity 'sometimes' (choose error, warning or never)"},
      {{"--explain=EVC999"}, "unknown rule 'EVC999'"},
      {{"--list-rules=all"}, "doesn't allow an argument"},
  };
  for (const auto& [args, problem] : cases) {
    const RunResult run = RunProgramWith(dir.Path(), args);
    EXPECT_EQ(run.ExitCode, 2) << problem;
    EXPECT_NE(run.Errors.find(problem), std::string::npos) << run.Errors;
  }
}

TEST(RulePolicyDocs, ListRulesAndExplainInTheLanguageAsked) {
  TempDir dir;
  const RunResult en = RunProgramWith(dir.Path(), {"--list-rules", "--lang=en"});
  const RunResult ru = RunProgramWith(dir.Path(), {"--list-rules"});
  EXPECT_EQ(en.ExitCode, 0);
  EXPECT_NE(en.Output.find("EVC132  unknown-continent"), std::string::npos) << en.Output;
  EXPECT_NE(en.Output.find("error    "), std::string::npos);
  EXPECT_NE(ru.Output.find("\xD0\x9D\xD0\xB5\xD0\xBA"), std::string::npos);  // "Нек", UTF-8
  EXPECT_EQ(std::count(en.Output.begin(), en.Output.end(), '\n'),
            std::count(ru.Output.begin(), ru.Output.end(), '\n'));
  // Explained by name or id alike: its texts and what to do.
  const RunResult byName = RunProgramWith(dir.Path(), {"--explain=revolt-with-religion-change"});
  const RunResult byId = RunProgramWith(dir.Path(), {"--explain", "EVC013", "--lang=en"});
  EXPECT_EQ(byName.ExitCode, 0);
  EXPECT_TRUE(byName.Output.starts_with("EVC013 revolt-with-religion-change (warning)\n"));
  EXPECT_NE(byId.Output.find("split the choice"), std::string::npos) << byId.Output;
  EXPECT_NE(byId.Output.find("Points at: the choice"), std::string::npos);
}

}  // namespace
