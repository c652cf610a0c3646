/*
 * Checks how the text of an evcheck.toml becomes a tModConfig or a one-line problem. Most tests
 * hand ParseModConfig a literal text and a file name; the last one puts files into a tMemorySource
 * and lets ReadModConfig find the right one. What comes back is a tConfigReading, whose Problem is
 * empty on success. On failure the problem cases expect a Config whose File is empty, so a caller
 * can't take a half-read config for a good one.
 */
#include "check/config/ModConfig.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ModConfig, ReadsEveryKey) {
  const tConfigReading reading = ParseModConfig(R"(# the mod's settings
select = ["EVC031", "unknown-religion"]
ignore = [
  "EVC020",
]
encoding = 1251

[[override]]
paths = ["Events/old/**", "Events/x?.txt"]
ignore = ["never-triggered"]

[[command]]
type = "cedeprovince"
which = "tag"
value = "number"

[[command]]
type = "setmark"

[[condition]]
name = "hasmark"
value = "any"
)",
                                                "evcheck.toml");
  // An assertion rather than an expectation: after a problem the lists are not filled, and
  // indexing them below would be out of range.
  ASSERT_EQ(reading.Problem, "");
  const tModConfig& config = reading.Config;
  EXPECT_EQ(config.File, "evcheck.toml");
  ASSERT_EQ(config.Select.size(), 2u);
  EXPECT_EQ(config.Select[0].Rule->Text->Id, "EVC031");
  EXPECT_EQ(config.Select[1].Rule->Text->Name, "unknown-religion");
  EXPECT_EQ(config.Select[1].Line, 2);
  ASSERT_EQ(config.Ignore.size(), 1u);
  EXPECT_EQ(config.Ignore[0].Rule->Text->Id, "EVC020");
  EXPECT_EQ(config.Ignore[0].Line, 4);
  EXPECT_EQ(config.Encoding, tScriptEncoding::Cp1251);
  ASSERT_EQ(config.Overrides.size(), 1u);
  EXPECT_EQ(config.Overrides[0].Line, 8);
  EXPECT_EQ(config.Overrides[0].Paths,
            (std::vector<std::string>{"Events/old/**", "Events/x?.txt"}));
  ASSERT_EQ(config.Overrides[0].Ignore.size(), 1u);
  // "never-triggered" is the name of the rule that select gives by id above, so both spellings
  // must lead to EVC031.
  EXPECT_EQ(config.Overrides[0].Ignore[0].Rule->Text->Id, "EVC031");
  EXPECT_EQ(config.Overrides[0].Ignore[0].Line, 10);
  ASSERT_EQ(config.Commands.size(), 2u);
  EXPECT_EQ(config.Commands[0].Type, "cedeprovince");
  EXPECT_EQ(config.Commands[0].Which, "tag");
  EXPECT_EQ(config.Commands[0].Value, "number");
  EXPECT_EQ(config.Commands[0].Line, 12);
  EXPECT_EQ(config.Commands[1].Type, "setmark");
  // Keys left out of a command are no problem: they read as empty strings here and as
  // tArgType::NotTaken in the vocabulary below.
  EXPECT_EQ(config.Commands[1].Which, "");
  EXPECT_EQ(config.Commands[1].Value, "");
  EXPECT_EQ(config.Commands[1].Line, 17);
  ASSERT_EQ(config.Conditions.size(), 1u);
  EXPECT_EQ(config.Conditions[0].Name, "hasmark");
  EXPECT_EQ(config.Conditions[0].Value, "any");
  EXPECT_EQ(config.Conditions[0].Line, 20);
  // The vocabulary numbers the declared words from 0 in the order of their tables: cedeprovince is
  // 0 and setmark is 1.
  EXPECT_EQ(config.Vocabulary.FindCommand("cedeprovince"), 0);
  EXPECT_EQ(config.Vocabulary.Command(1),
            (tCommandWord{"setmark", tArgType::NotTaken, tArgType::NotTaken}));
  EXPECT_EQ(config.Vocabulary.Condition(0), (tConditionWord{"hasmark", tArgType::Any}));
}

// A code page may be a bare integer or a string. With no encoding key the value stays nullopt,
// which keeps "not set" apart from an explicit 1252.
TEST(ModConfig, EncodingTakesTheWordsOfTheCommandLine) {
  const struct {
    const char* Text;
    std::optional<tScriptEncoding> Encoding;
  } cases[] = {
      {"encoding = 1252", tScriptEncoding::Cp1252},
      {"encoding = '1251'", tScriptEncoding::Cp1251},
      {"encoding = \"utf-8\"", tScriptEncoding::Utf8},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const tConfigReading reading = ParseModConfig(c.Text, "evcheck.toml");
    EXPECT_EQ(reading.Problem, "") << c.Text;
    EXPECT_EQ(reading.Config.Encoding, c.Encoding) << c.Text;
  }
}

// Each problem names the file, the line and the key.
TEST(ModConfig, ProblemsNameTheFileLineAndKey) {
  const struct {
    const char* Text;
    const char* Problem;
  } cases[] = {
      {"selct = []",
       "evcheck.toml:1: unknown key 'selct' (keys: select, ignore, encoding, "
       "override, command, condition)"},
      {"ignore = [\n 'EVC020',\n 'EVC999']",
       "evcheck.toml:3: key 'ignore': unknown rule 'EVC999' (see --list-rules)"},
      {"ignore = 'EVC020'", "evcheck.toml:1: key 'ignore' must be an array of rule ids or names"},
      {"select = [20]", "evcheck.toml:1: key 'select' must be an array of rule ids or names"},
      {"encoding = 866", "evcheck.toml:1: key 'encoding' must be 1252, 1251 or utf-8"},
      {"encoding = [1252]", "evcheck.toml:1: key 'encoding' must be 1252, 1251 or utf-8"},
      {"\n\n[override]\npaths = ['a']",
       "evcheck.toml:3: key 'override' must be tables ([[override]])"},
      {"[[override]]\npaths = ['Events/*.txt']\nignores = ['EVC020']",
       "evcheck.toml:3: unknown key 'override.ignores' (keys: paths, ignore)"},
      {"[[override]]\nignore = ['EVC020']", "evcheck.toml:1: key 'override.paths' is missing"},
      {"[[override]]\npaths = ['Events/*.txt']",
       "evcheck.toml:1: key 'override.ignore' is missing"},
      {"[[override]]\npaths = []\nignore = []",
       "evcheck.toml:2: key 'override.paths' names no glob"},
      {"[[override]]\npaths = ['Events\\a.txt']\nignore = []",
       "evcheck.toml:2: key 'override.paths': the glob 'Events\\a.txt' must have '/' between "
       "folders"},
      {"[[command]]\nwhich = 'tag'", "evcheck.toml:1: key 'command.type' is missing"},
      {"[[command]]\ntype = 'x'\nvalue = 3",
       "evcheck.toml:3: key 'command.value' must be a string"},
      {"[[command]]\ntype = ''", "evcheck.toml:2: key 'command.type' is empty"},
      {"[[condition]]\nname = 'x'\ntype = 'number'",
       "evcheck.toml:3: unknown key 'condition.type' (keys: name, value)"},
      {"[[condition]]\nvalue = 'number'", "evcheck.toml:1: key 'condition.name' is missing"},
      // The words declared are checked as they become words of the model.
      {"[[command]]\ntype = 'trigger'\nwhich = 'event'",
       "evcheck.toml:1: key 'command.type': 'trigger' is a command type that the checker knows "
       "already"},
      {"\n[[condition]]\nname = 'x'\nvalue = 'numbr'",
       "evcheck.toml:2: key 'condition.value': unknown type 'numbr' (types: any, number, "
       "province, event, tag, religion, policy, techgroup, continent, yesno)"},
  };
  for (const auto& c : cases) {
    const tConfigReading reading = ParseModConfig(c.Text, "evcheck.toml");
    EXPECT_EQ(reading.Problem, c.Problem) << c.Text;
    // A file name was passed in, yet the config must not carry it once there is a problem.
    EXPECT_TRUE(reading.Config.File.empty()) << c.Text;
  }
}

// The texts are an array left open, a second value after a complete one, a key given twice and a
// byte that is not valid UTF-8. The detail after "not valid TOML: " is left unchecked, so its
// wording may change without breaking the test.
TEST(ModConfig, MalformedTomlIsAProblemAtItsLine) {
  for (const char* text :
       {"ignore = [\n'EVC020'\n", "\nselect = [] = 3", "a = 1\na = 2", "ignore = ['\xff']"}) {
    const tConfigReading reading = ParseModConfig(text, "evcheck.toml");
    EXPECT_TRUE(reading.Problem.starts_with("evcheck.toml:")) << reading.Problem;
    EXPECT_NE(reading.Problem.find(": not valid TOML: "), std::string::npos) << reading.Problem;
  }
  EXPECT_TRUE(
      ParseModConfig("\nselect = [] = 3", "evcheck.toml").Problem.starts_with("evcheck.toml:2:"));
}

TEST(ModConfig, TheFileIsFoundInAnyLetterCase) {
  tMemorySource none;
  // A mod without the file is the normal case: no problem, and an empty File tells that nothing
  // was read.
  none.Put("country.csv", "");
  const tConfigReading nothing = ReadModConfig(none);
  EXPECT_EQ(nothing.Problem, "");
  EXPECT_EQ(nothing.Config.File, "");

  // With a root given to the source, the problem shows the full path and the name as the mod
  // spells it, not the lower-case name looked for.
  tMemorySource upper("/mods/a");
  upper.Put("EvCheck.TOML", "ignore = ['EVC999']");
  upper.Put("Events/a.txt", "");
  EXPECT_EQ(ReadModConfig(upper).Problem,
            std::string("/mods/a") + platform::PathSeparator() +
                "EvCheck.TOML:1: key 'ignore': unknown rule 'EVC999' (see --list-rules)");

  // The exact spelling wins over another letter case, and a file in a subfolder is not considered.
  // The two others name an unknown rule, so reading either of them would show up as a problem.
  tMemorySource both;
  both.Put("EVCHECK.toml", "ignore = ['EVC999']");
  both.Put("evcheck.toml", "ignore = ['EVC020']");
  both.Put("Events/evcheck.toml", "ignore = ['EVC999']");
  const tConfigReading exact = ReadModConfig(both);
  EXPECT_EQ(exact.Problem, "");
  EXPECT_EQ(exact.Config.File, "evcheck.toml");
  EXPECT_EQ(exact.Config.Ignore.size(), 1u);
  // ConfigProblem takes the file name from the config, so later checks can report in the same form
  // as the parser.
  EXPECT_EQ(ConfigProblem(exact.Config, 3, "what"), "evcheck.toml:3: what");
}

}  // namespace
