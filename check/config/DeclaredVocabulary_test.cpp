/*
 * Runs DeclaredVocabulary over tables of declarations and compares the exact problem text, then
 * looks up the words it made in the resulting vocabulary. The declarations are built directly,
 * with line numbers chosen by hand, so no TOML is parsed here.
 */
#include "check/config/DeclaredVocabulary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The number that ends each declaration is its line, which must come back after "evcheck.toml:" in
// Problem.
struct tDeclarationsCase {
  std::vector<tDeclaredCommand> Commands;
  std::vector<tDeclaredCondition> Conditions;
  std::string Problem;  // empty when every declaration is taken
};

// The second case uses, among its five commands, the nine type names that commands may have; yesno
// is covered by the merchant condition of the first case. Where a refused case has two
// declarations of the same kind, the first is good, so the expected line is that of the second.
TEST(DeclaredVocabulary, TakesEveryTypeNameAndNamesTheFirstFaultyKey) {
  const std::string types =
      "(types: any, number, province, event, tag, religion, policy, techgroup, continent, "
      "yesno)";
  const tDeclarationsCase cases[] = {
      {{{"cedeprovince", "tag", "province", 1}, {"delay", "event", "", 5}, {"note", "", "", 9}},
       {{"happened", "event", 12}, {"merchant", "yesno", 15}},
       ""},
      {{{"a", "any", "number", 1},
        {"b", "province", "event", 2},
        {"c", "tag", "religion", 3},
        {"d", "policy", "techgroup", 4},
        {"e", "continent", "", 5}},
       {},
       ""},
      {{{"cedeprovince", "numbr", "", 3}},
       {},
       "evcheck.toml:3: key 'command.which': unknown type 'numbr' " + types},
      {{{"cedeprovince", "tag", "Tag", 3}},
       {},
       "evcheck.toml:3: key 'command.value': unknown type 'Tag' " + types},
      {{},
       {{"x", "eventid", 7}},
       "evcheck.toml:7: key 'condition.value': unknown type 'eventid' " + types},
      {{{"cedeprovince", "tag", "province", 1}, {"SecedeProvince", "tag", "province", 4}},
       {},
       "evcheck.toml:4: key 'command.type': 'SecedeProvince' is a command type that the checker "
       "knows already"},
      {{},
       {{"Exists", "tag", 2}},
       "evcheck.toml:2: key 'condition.name': 'Exists' is a condition that the checker knows "
       "already"},
      {{{"cedeprovince", "tag", "province", 1}, {"CedeProvince", "tag", "province", 4}},
       {},
       "evcheck.toml:4: key 'command.type': 'CedeProvince' is declared twice"},
      {{},
       {{"happened", "event", 2}, {"happened", "number", 5}},
       "evcheck.toml:5: key 'condition.name': 'happened' is declared twice"},
      {{{"cede province", "tag", "province", 1}},
       {},
       "evcheck.toml:1: key 'command.type': 'cede province' is not a word that an event script "
       "can hold"},
      {{{"swap", "event", "event", 6}},
       {},
       "evcheck.toml:6: key 'command.value': a command names one event and one tag at most, "
       "'which' and 'value' cannot both be of that type"},
      {{{"ask", "yesno", "", 6}},
       {},
       "evcheck.toml:6: key 'command.which': 'yesno' is a type of conditions, not of commands"},
      {{{"ask", "number", "yesno", 6}},
       {},
       "evcheck.toml:6: key 'command.value': 'yesno' is a type of conditions, not of commands"},
      {{},
       {{"bare", "", 8}},
       "evcheck.toml:8: key 'condition.value' is missing: the type of the condition's value"},
      // Commands are taken before conditions, each in the file's order.
      {{{"a", "bad", "", 9}},
       {{"b", "bad", 2}},
       "evcheck.toml:9: key 'command.which': unknown type 'bad' " + types},
  };
  for (const tDeclarationsCase& c : cases) {
    const tVocabularyReading reading = DeclaredVocabulary(c.Commands, c.Conditions, "evcheck.toml");
    EXPECT_EQ(reading.Problem, c.Problem);
    // A refusal must leave the vocabulary empty even when an earlier word was taken, as
    // cedeprovince is before SecedeProvince. The comparison holds for the accepted cases because
    // each of them declares at least one word; a case with no declarations would fail here.
    EXPECT_EQ(reading.Vocabulary.Empty(), !c.Problem.empty()) << c.Problem;
  }
}

TEST(DeclaredVocabulary, MakesTheWordsOfTheModel) {
  const tDeclaredCommand commands[] = {{"CedeProvince", "tag", "province", 1},
                                       {"delay", "event", "", 5}};
  const tDeclaredCondition conditions[] = {{"happened", "event", 9}};
  const tVocabularyReading reading = DeclaredVocabulary(commands, conditions, "evcheck.toml");
  ASSERT_EQ(reading.Problem, "");
  // A reference into reading, which has to stay alive for the lookups below.
  const tModVocabulary& words = reading.Vocabulary;
  // Commands and conditions are numbered apart, each from 0 in the order declared, so delay is
  // command 1 while happened is condition 0. ASSERT ends the test on a failed lookup, before the
  // word at that index is read.
  ASSERT_EQ(words.FindCommand("cedeprovince"), 0);
  EXPECT_EQ(words.Command(0), (tCommandWord{"cedeprovince", tArgType::Tag, tArgType::Province}));
  ASSERT_EQ(words.FindCommand("DELAY"), 1);
  // The Value that delay leaves empty has become NotTaken.
  EXPECT_EQ(words.Command(1), (tCommandWord{"delay", tArgType::Event, tArgType::NotTaken}));
  ASSERT_EQ(words.FindCondition("happened"), 0);
  EXPECT_EQ(words.Condition(0), (tConditionWord{"happened", tArgType::Event}));
}

}  // namespace
