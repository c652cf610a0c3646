// A mod's own vocabulary in the built program: the command types and
// conditions that its evcheck.toml declares are taken by the formats for
// editors and scripts, as references where they name events, and refused
// with exit 2 when the file declares what cannot be; the report never reads
// the file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ProgramRun.h"

using program_run::RunProgramWith;
using program_run::RunResult;
using program_run::TempDir;
using program_run::WriteBytes;

namespace {

// Event 1 starts by itself and gives provinces away, which its game does
// by a command the checker does not know, naming events; event 2 tests an
// event by a condition of the game's own.
constexpr std::string_view kEvents =
    "event = {\r\n"
    "  id = 1\r\n"
    "  random = yes\r\n"
    "  action_a = {\r\n"
    "    command = { type = cedeprovince which = 2 }\r\n"
    "    command = { type = cedeprovince which = 99 }\r\n"
    "  }\r\n"
    "}\r\n"
    "event = {\r\n"
    "  id = 2\r\n"
    "  trigger = { happened = 1 }\r\n"
    "}\r\n";

constexpr std::string_view kDeclarations =
    "[[command]]\n"
    "type = \"cedeprovince\"\n"
    "which = \"event\"\n"
    "\n"
    "[[condition]]\n"
    "name = \"happened\"\n"
    "value = \"event\"\n";

class OwnVocabulary : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(dir_.Path() / "country.csv", "SWE;\r\n");
    WriteBytes(dir_.Path() / "text.csv", "SWE;Sweden;\r\n");
    std::filesystem::create_directory(dir_.Path() / "Events");
    WriteBytes(dir_.Path() / "Events" / "gifts.txt", kEvents);
  }
  void Declare(std::string_view toml) { WriteBytes(dir_.Path() / "evcheck.toml", toml); }
  RunResult Run(std::vector<std::string> args) { return RunProgramWith(dir_.Path(), args); }
  TempDir dir_;
};

bool Has(const std::string& output, std::string_view line) {
  return output.find(line) != std::string::npos;
}

TEST_F(OwnVocabulary, UndeclaredWordsRejectTheirEvents) {
  const RunResult run = Run({"-f", "gcc", "--lang=en"});
  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_TRUE(Has(run.Output,
                  "Events/gifts.txt:5:24: error: \"cedeprovince\" is not a command "
                  "type."))
      << run.Output;
  EXPECT_TRUE(Has(run.Output,
                  "Events/gifts.txt:11:15: error: \"happened\" is not a trigger "
                  "condition."))
      << run.Output;
}

TEST_F(OwnVocabulary, DeclaredWordsAreTakenAndTheirEventsAreReferences) {
  Declare(kDeclarations);
  const RunResult run = Run({"-f", "gcc", "--lang=en"});
  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_EQ(run.Errors, "");
  EXPECT_FALSE(Has(run.Output, ": error: ")) << run.Output;
  // 99 is no event's; event 2 happens, triggered by event 1.
  EXPECT_TRUE(Has(run.Output,
                  "Events/gifts.txt:6:45: warning: Triggers an event that does not "
                  "exist (99) [EVC004]"))
      << run.Output;
  EXPECT_FALSE(Has(run.Output, "Cannot happen")) << run.Output;
  const RunResult text = Run({"-f", "text", "--lang=en"});
  EXPECT_TRUE(Has(text.Output, "Events that can happen: 2\n")) << text.Output;
  EXPECT_TRUE(Has(text.Output, "Triggers an event that does not exist:\n1 (99),\n")) << text.Output;
  for (const char* format : {"json", "sarif"})
    EXPECT_TRUE(Has(Run({"-f", format, "--lang=en"}).Output, "EVC004")) << format;
}

TEST_F(OwnVocabulary, TheReportNeverReadsTheDeclarations) {
  const RunResult before = Run({});
  Declare(kDeclarations);
  const RunResult after = Run({});
  EXPECT_EQ(after.Output, before.Output);
  EXPECT_EQ(after.ExitCode, before.ExitCode);
  // Nor does it stop at declarations that cannot be taken.
  Declare("[[command]]\ntype = \"trigger\"\n");
  EXPECT_EQ(Run({}).Output, before.Output);
}

TEST_F(OwnVocabulary, DeclarationsThatCannotBeTakenStopTheRun) {
  const struct {
    std::string Toml;
    std::string Problem;
  } cases[] = {
      {"\n[[command]]\ntype = \"Trigger\"\nwhich = \"event\"\n",
       "evcheck.toml:2: key 'command.type': 'Trigger' is a command type that the checker knows "
       "already"},
      {"[[condition]]\nname = \"event\"\nvalue = \"event\"\n",
       "evcheck.toml:1: key 'condition.name': 'event' is a condition that the checker knows "
       "already"},
      {"[[command]]\ntype = \"cedeprovince\"\nwhich = \"eventid\"\n",
       "evcheck.toml:1: key 'command.which': unknown type 'eventid' (types: any, number, "
       "province, event, tag, religion, policy, techgroup, continent, yesno)"},
  };
  for (const auto& c : cases) {
    Declare(c.Toml);
    const RunResult run = Run({"-f", "gcc", "--lang=en"});
    EXPECT_EQ(run.ExitCode, 2) << c.Toml;
    EXPECT_EQ(run.Output, "") << c.Toml;
    EXPECT_TRUE(Has(run.Errors, c.Problem)) << run.Errors;
  }
}

}  // namespace
