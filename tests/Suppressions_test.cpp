// Suppression comments and the mod's evcheck.toml, as the built program
// applies them: what each format keeps, what the exact report ignores, the
// problems of a bad file, and the suppressions that silence nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/ProgramRun.h"

using program_run::ReadBytes;
using program_run::RunProgramWith;
using program_run::RunResult;
using program_run::TempDir;
using program_run::WriteBytes;

namespace {

namespace fs = std::filesystem;

// Findings of a.txt, by line: 5 EVC020 (name = MISSING1), 8 EVC031 and
// EVC002 (event 2), 12 EVC020 (desc = MISSING2), 20 EVC004 (99); and
// EVC041 at line 2 of country.csv.
const std::vector<std::string> kEventLines = {
    "event = {",
    "  id = 1",
    "  country = SWE",
    "  random = yes",
    "  name = MISSING1",
    "  desc = K",
    "}",
    "event = {",
    "  id = 2",
    "  country = SWE",
    "  name = K",
    "  desc = MISSING2",
    "}",
    "event = {",
    "  id = 3",
    "  country = SWE",
    "  random = yes",
    "  name = K",
    "  desc = K",
    "  action_a = { name = K command = { type = trigger which = 99 } }",
    "}",
};

// An edit of the event file: text added at the end of a line (1-based) of
// kEventLines, or a line of its own put before it.
struct tEdit {
  int Line;
  std::string Text;
  bool OwnLine = false;
};

std::string EventFile(const std::vector<tEdit>& edits) {
  std::string text;
  for (std::size_t i = 0; i < kEventLines.size(); ++i) {
    std::string line = kEventLines[i];
    for (const tEdit& edit : edits)
      if (edit.Line == static_cast<int>(i) + 1) {
        if (edit.OwnLine)
          text += edit.Text + "\r\n";
        else
          line += edit.Text;
      }
    text += line + "\r\n";
  }
  for (const tEdit& edit : edits)
    if (edit.Line > static_cast<int>(kEventLines.size())) text += edit.Text + "\r\n";
  return text;
}

// Each finding of a gcc document as "ID@FILE:LINE", in order.
std::vector<std::string> Placed(const std::string& gcc) {
  std::vector<std::string> placed;
  std::size_t start = 0;
  for (std::size_t end; (end = gcc.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = gcc.substr(start, end - start);
    const std::size_t id = line.rfind(" [EVC");
    if (id == std::string::npos) continue;
    const std::size_t colon = line.find(':', line.find(':') + 1);
    placed.push_back(line.substr(id + 2, 6) + "@" + line.substr(0, colon));
  }
  return placed;
}

std::vector<std::string> Sorted(std::vector<std::string> items) {
  std::sort(items.begin(), items.end());
  return items;
}

const std::vector<std::string> kAll = {"EVC041@country.csv:2",  "EVC031@Events/a.txt:8",
                                       "EVC002@Events/a.txt:8", "EVC004@Events/a.txt:20",
                                       "EVC020@Events/a.txt:5", "EVC020@Events/a.txt:12"};

std::vector<std::string> AllBut(std::vector<std::string> dropped) {
  std::vector<std::string> kept;
  for (const std::string& item : kAll)
    if (std::find(dropped.begin(), dropped.end(), item) == dropped.end()) kept.push_back(item);
  return kept;
}

class Suppressions : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(dir_.Path() / "country.csv", "SWE;\r\nDAN;\r\n");
    WriteBytes(dir_.Path() / "text.csv", "SWE;Sweden;\r\nK;k\r\n");
    Events({});
  }
  void Events(const std::vector<tEdit>& edits) {
    WriteBytes(dir_.Path() / "Events" / "a.txt", EventFile(edits));
  }
  void Config(const std::string& toml) { WriteBytes(dir_.Path() / "evcheck.toml", toml); }
  RunResult Run(std::vector<std::string> args) { return RunProgramWith(dir_.Path(), args); }
  std::vector<std::string> Gcc(std::vector<std::string> args = {}) {
    args.insert(args.begin(), {"--format=gcc", "--lang=en"});
    RunResult run = Run(args);
    EXPECT_EQ(run.Errors, "");
    return Sorted(Placed(run.Output));
  }
  TempDir dir_;
};

TEST_F(Suppressions, ACommentSilencesItsLineAndTheNext) {
  ASSERT_EQ(Gcc(), Sorted(kAll));
  // The lines of the findings move down by one after a comment line before them.
  const struct {
    const char* Name;
    std::vector<tEdit> Edits;
    std::vector<std::string> Kept;
  } cases[] = {
      {"on the line", {{5, " # evcheck: ignore EVC020"}}, AllBut({"EVC020@Events/a.txt:5"})},
      {"by name, on the line above",
       {{5, "  # evcheck: ignore text-missing", true}},
       {"EVC041@country.csv:2", "EVC031@Events/a.txt:9", "EVC002@Events/a.txt:9",
        "EVC004@Events/a.txt:21", "EVC020@Events/a.txt:13"}},
      {"two lines above: not silenced",
       {{4, "  # evcheck: ignore EVC020", true}},
       {"EVC041@country.csv:2", "EVC031@Events/a.txt:9", "EVC002@Events/a.txt:9",
        "EVC004@Events/a.txt:21", "EVC020@Events/a.txt:6", "EVC020@Events/a.txt:13"}},
      {"another rule", {{5, " # evcheck: ignore EVC019"}}, kAll},
      {"no rule named: every rule",
       {{8, "# evcheck: ignore", true}},
       {"EVC041@country.csv:2", "EVC004@Events/a.txt:21", "EVC020@Events/a.txt:5",
        "EVC020@Events/a.txt:13"}},
      {"one of two rules on the line",
       {{8, " # evcheck: ignore never-triggered"}},
       AllBut({"EVC031@Events/a.txt:8"})},
      {"several, with commas and blanks",
       {{8, " # evcheck: ignore EVC031,EVC002   EVC004"}},
       AllBut({"EVC031@Events/a.txt:8", "EVC002@Events/a.txt:8"})},
      {"a word that names no rule silences nothing", {{5, " # evcheck: ignore EVC20"}}, kAll},
      {"the whole file, from its end",
       {{99, "# evcheck: ignore-file EVC020, EVC004"}},
       {"EVC041@country.csv:2", "EVC031@Events/a.txt:8", "EVC002@Events/a.txt:8"}},
  };
  for (const auto& c : cases) {
    Events(c.Edits);
    EXPECT_EQ(Gcc(), Sorted(c.Kept)) << c.Name;
  }
}

// Every format but the report leaves out what a comment or the file's
// override silences; the report, which reads neither, prints what it
// printed without them, byte for byte.
TEST_F(Suppressions, TheFormatsSilenceAndTheReportDoesNot) {
  const RunResult plainReport = Run({});
  ASSERT_NE(plainReport.Output.find("MISSING1"), std::string::npos);
  const struct {
    const char* Name;
    std::vector<tEdit> Edits;
    std::string Toml;
  } ways[] = {
      {"comment", {{5, " # evcheck: ignore EVC020"}, {12, " # evcheck: ignore EVC020"}}, ""},
      {"override", {}, "[[override]]\npaths = ['events/*.TXT']\nignore = ['EVC020']\n"},
  };
  for (const auto& way : ways) {
    Events(way.Edits);
    if (!way.Toml.empty()) Config(way.Toml);
    for (const char* format : {"text", "gcc", "json", "sarif"}) {
      const RunResult run = Run({std::string("--format=") + format});
      EXPECT_EQ(run.ExitCode, 0) << way.Name << " " << format;
      EXPECT_EQ(run.Output.find("MISSING"), std::string::npos) << way.Name << " " << format;
      EXPECT_NE(run.Output.find("99"), std::string::npos) << way.Name << " " << format;
    }
    const RunResult report = Run({});
    EXPECT_NE(report.Output.find("MISSING1"), std::string::npos) << way.Name;
    if (way.Edits.empty()) {
      EXPECT_EQ(report.Output, plainReport.Output) << way.Name;
    }
    fs::remove(dir_.Path() / "evcheck.toml");
  }
}

TEST_F(Suppressions, TheFileChoosesRulesAndTheCommandLineHasTheLastWord) {
  const struct {
    const char* Toml;
    std::vector<std::string> Args;
    std::vector<std::string> Kept;
  } cases[] = {
      {"ignore = ['EVC020', 'country-without-name']",
       {},
       AllBut({"EVC020@Events/a.txt:5", "EVC020@Events/a.txt:12", "EVC041@country.csv:2"})},
      {"select = ['EVC020', 'EVC004']",
       {},
       {"EVC004@Events/a.txt:20", "EVC020@Events/a.txt:5", "EVC020@Events/a.txt:12"}},
      {"select = ['EVC020', 'EVC004']\nignore = ['EVC004']", {"--ignore=EVC020"}, {}},
      // A --select on the command line sets the rules: the file's lists are left.
      {"select = ['EVC020']\nignore = ['EVC004']",
       {"--select=EVC004,EVC041"},
       {"EVC004@Events/a.txt:20", "EVC041@country.csv:2"}},
      // An override applies only to the files its globs match.
      {"[[override]]\npaths = ['Events/b*.txt', 'country.csv']\nignore = ['EVC041', 'EVC020']",
       {},
       AllBut({"EVC041@country.csv:2"})},
      {"[[override]]\npaths = ['**/a.txt']\nignore = ['EVC002']\n"
       "[[override]]\npaths = ['Events']\nignore = ['EVC031']",
       {},
       AllBut({"EVC002@Events/a.txt:8", "EVC031@Events/a.txt:8"})},
  };
  for (const auto& c : cases) {
    Config(c.Toml);
    EXPECT_EQ(Gcc(c.Args), Sorted(c.Kept)) << c.Toml;
  }
}

TEST_F(Suppressions, TheFilesEncodingYieldsToTheCommandLine) {
  WriteBytes(dir_.Path() / "text.csv", "SWE;Sweden;\r\nDAN;Denmark;\r\nK;k\r\n");
  WriteBytes(dir_.Path() / "Events" / "a.txt",
             "event = {\r\n  id = 1\r\n  country = SWE\r\n  random = yes\r\n"
             "  name = KEY\xC0\r\n  desc = K\r\n}\r\n");
  const struct {
    const char* Toml;
    std::vector<std::string> Args;
    const char* Shown;
  } cases[] = {
      {"", {}, "KEY\u00C0"},
      {"encoding = 1251", {}, "KEY\u0410"},
      {"encoding = '1251'", {"--encoding=1252"}, "KEY\u00C0"},
      {"encoding = 'utf-8'", {"--encoding=1251"}, "KEY\u0410"},
  };
  for (const auto& c : cases) {
    Config(c.Toml);
    std::vector<std::string> args = c.Args;
    args.push_back("--format=gcc");
    const RunResult run = Run(args);
    EXPECT_NE(run.Output.find(c.Shown), std::string::npos) << c.Toml << "\n" << run.Output;
  }
}

// A file the program cannot follow ends it before anything is read: no
// output, no run log; only the report, which never reads it, runs.
TEST_F(Suppressions, ABadFileIsAUsageErrorThatNamesItsLineAndKey) {
  // The file by its full name, as the program sees the folder it runs in.
  auto named = [&](const std::string& errors) {
    const std::size_t name = errors.find("evcheck.toml:");
    EXPECT_TRUE(errors.starts_with("evcheck: ") && name != std::string::npos) << errors;
    EXPECT_NE(errors.find(dir_.Path().filename().string()), std::string::npos) << errors;
    return name == std::string::npos ? errors : errors.substr(name);
  };
  const struct {
    const char* Toml;
    std::string Problem;
  } cases[] = {
      {"ignore = ['EVC020']\nselct = ['EVC004']\n",
       "evcheck.toml:2: unknown key 'selct' (keys: select, ignore, encoding, override, command, "
       "condition)"},
      {"\nignore = ['EVC999']",
       "evcheck.toml:2: key 'ignore': unknown rule 'EVC999' (see --list-rules)"},
      {"[[override]]\npaths = 'Events/*.txt'\nignore = []",
       "evcheck.toml:2: key 'override.paths' must be an array of globs"},
  };
  for (const auto& c : cases) {
    Config(c.Toml);
    for (const char* format : {"text", "gcc", "json", "sarif"}) {
      const RunResult run = Run({std::string("--format=") + format});
      EXPECT_EQ(run.ExitCode, 2) << format;
      EXPECT_EQ(run.Output, "") << format;
      EXPECT_EQ(named(run.Errors), c.Problem + "\n") << format;
      EXPECT_FALSE(fs::exists(dir_.Path() / "evcheck.log")) << format;
    }
    EXPECT_EQ(Run({}).ExitCode, 0);
    fs::remove(dir_.Path() / "evcheck.log");
  }
  Config("ignore = [\n");
  const RunResult malformed = Run({"--format=gcc"});
  EXPECT_EQ(malformed.ExitCode, 2);
  EXPECT_TRUE(named(malformed.Errors).starts_with("evcheck.toml:")) << malformed.Errors;
  EXPECT_NE(malformed.Errors.find("not valid TOML"), std::string::npos) << malformed.Errors;
}

// The file is one of the mod's inputs: no output, not even the report's,
// may be written over it.
TEST_F(Suppressions, NoOutputReplacesTheFile) {
  const std::string toml = "ignore = ['EVC020']\n";
  Config(toml);
  const std::vector<std::string> cases[] = {
      {"--format=gcc", "-o", "evcheck.toml"},
      {"-o", "evcheck.toml"},
      {"--format=json", "--write-baseline=evcheck.toml"},
      {"--format=text", "--output=evcheck.toml"},
  };
  for (const std::vector<std::string>& args : cases) {
    const RunResult run = Run(args);
    const std::string shown = ::testing::PrintToString(args);
    EXPECT_EQ(run.ExitCode, 2) << shown;
    EXPECT_NE(run.Errors.find("evcheck.toml': it is the input '"), std::string::npos)
        << shown << run.Errors;
    EXPECT_EQ(ReadBytes(dir_.Path() / "evcheck.toml"), toml) << shown;
    EXPECT_FALSE(fs::exists(dir_.Path() / "evcheck.log")) << shown;
  }
}

TEST_F(Suppressions, UnusedOnesAreWarningsWhenAskedFor) {
  Events({{5, " # evcheck: ignore EVC020, EVC031 EVC19"},
          {14, "# evcheck: ignore", true},
          {20, " # evcheck: ignore"},
          {99, "# evcheck: ignore-file EVC013"}});
  Config(
      "ignore = ['EVC041',\n  'EVC023']\n[[override]]\npaths = ['Events/*']\n"
      "ignore = ['EVC002', 'EVC022']\n");
  const RunResult run = Run({"--format=gcc", "--lang=en", "--report-unused-suppressions"});
  EXPECT_EQ(run.ExitCode, 0);
  const std::string unused =
      R"(Events/a.txt:5: warning: This suppression silences nothing (EVC031, EVC19) [EVC051]
Events/a.txt:14: warning: This suppression silences nothing (every rule) [EVC051]
Events/a.txt:23: warning: This suppression silences nothing (EVC013) [EVC051]
evcheck.toml:2: warning: This suppression silences nothing (EVC023) [EVC051]
evcheck.toml:5: warning: This suppression silences nothing (EVC022) [EVC051]
)";
  EXPECT_TRUE(run.Output.ends_with(unused)) << run.Output;
  EXPECT_EQ(Placed(run.Output).size(), 2u + 5u) << run.Output;

  // Not without the option; a rule like the others for --ignore, --select
  // and --fail-on.
  EXPECT_EQ(Run({"--format=gcc"}).Output.find("EVC051"), std::string::npos);
  EXPECT_EQ(Run({"--format=gcc", "--report-unused-suppressions", "--ignore=EVC051"})
                .Output.find("EVC051"),
            std::string::npos);
  const RunResult failing = Run({"--format=gcc", "--report-unused-suppressions",
                                 "--select=unused-suppression", "--fail-on=warning"});
  EXPECT_EQ(failing.ExitCode, 3);
  EXPECT_EQ(Placed(failing.Output).size(), 4u) << failing.Output;  // the file's lists are left

  // The text lists them after the sections, with their places.
  const RunResult text = Run({"--format=text", "--lang=en", "--report-unused-suppressions"});
  EXPECT_TRUE(
      text.Output.ends_with("This suppression silences nothing:\n"
                            "EVC031, EVC19 - File \"Events\\a.txt\", line 5.\n"
                            "every rule - File \"Events\\a.txt\", line 14.\n"
                            "EVC013 - File \"Events\\a.txt\", line 23.\n"
                            "EVC023 - File \"evcheck.toml\", line 2.\n"
                            "EVC022 - File \"evcheck.toml\", line 5.\n"
                            "Total: 5\n\n"))
      << text.Output;
  const RunResult json = Run({"--format=json", "--report-unused-suppressions"});
  EXPECT_NE(json.Output.find("\"EVC051\""), std::string::npos);

  // The report reads no suppressions: asking it to tell them is a usage error.
  const RunResult report = Run({"--report-unused-suppressions"});
  EXPECT_EQ(report.ExitCode, 2);
  EXPECT_NE(report.Errors.find("'--report-unused-suppressions' needs --format"), std::string::npos);
}

// A run an error ends tells no unused suppression: it did not see every finding.
TEST_F(Suppressions, ARunThatEndsEarlyTellsNoneUnused) {
  Events({{5, " # evcheck: ignore EVC031"}, {99, "event = {"}});
  const RunResult run = Run({"--format=gcc", "--report-unused-suppressions"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Output.find("EVC051"), std::string::npos) << run.Output;
}

}  // namespace
