/*
 * Declares words in a tModVocabulary and checks how commands, conditions and whole events are
 * built with them, and which words the vocabulary refuses. Declared makes the common vocabulary;
 * the tests hand it to the builders through Build or Check and compare descriptions, messages and
 * lines. Words must be added before anything is built, since the builders only read the
 * vocabulary. The last test works on a vocabulary of its own, where the order of the calls decides
 * the outcome.
 */
#include "model/ModVocabulary.h"

#include <gtest/gtest.h>

#include <string>

#include "model/Command.h"
#include "model/Event.h"
#include "model/ModelTestSupport.h"
#include "model/Trigger.h"

namespace {

using model_test::At;
using model_test::Build;
using model_test::ExpectMessage;
using tRefusal = tModVocabulary::tRefusal;

// A vocabulary of a command for each type and pair of types that keep
// their fields apart, and a condition for each type.
tModVocabulary Declared() {
  // Every call makes a new vocabulary and returns it by value, so the tests share none.
  tModVocabulary words;
  // CedeProvince is declared in mixed case while the scripts write it in lower case or capitals,
  // which shows that the spelling of the declaration does not matter. The last two words take the
  // same type twice, so their second number has to go to another field than the first.
  const struct {
    const char* Word;
    tArgType Which, Value;
  } commands[] = {
      {"CedeProvince", tArgType::Tag, tArgType::Province},
      {"fireafter", tArgType::Number, tArgType::Event},
      {"paytribute", tArgType::Number, tArgType::Tag},
      {"delayevent", tArgType::Event, tArgType::NotTaken},
      {"setreligions", tArgType::Religion, tArgType::Religion},
      {"pickpolicy", tArgType::Policy, tArgType::Any},
      {"setgroup", tArgType::TechGroup, tArgType::Continent},
      {"note", tArgType::NotTaken, tArgType::Any},
      {"twonumbers", tArgType::Number, tArgType::Number},
      {"twoprovinces", tArgType::Province, tArgType::Province},
  };
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand in a
  // function that returns one. A refused word is reported here by name, and the loop goes on.
  for (const auto& command : commands)
    EXPECT_EQ(words.AddCommand(command.Word, command.Which, command.Value), tRefusal::None)
        << command.Word;
  // One word for each type except NotTaken, which AddCondition refuses.
  const struct {
    const char* Word;
    tArgType Value;
  } conditions[] = {
      {"happened", tArgType::Event},
      {"hasfort", tArgType::Province},
      {"ismerchant", tArgType::YesNo},
      {"friendof", tArgType::Tag},
      {"onreligion", tArgType::Religion},
      {"onpolicy", tArgType::Policy},
      {"oncontinent", tArgType::Continent},
      {"ingroup", tArgType::TechGroup},
      {"remark", tArgType::Any},
      {"amount", tArgType::Number},
  };
  for (const auto& condition : conditions)
    EXPECT_EQ(words.AddCondition(condition.Word, condition.Value), tRefusal::None)
        << condition.Word;
  return words;
}

struct tDeclaredCase {
  std::string Script;  // one block; lines end "\n"
  std::string Fields;  // Describe of what it builds, when Error is empty
  std::string Error = {};
};

// T is the model type to build straight from the block, such as tCommand or tTrigger, so a case
// needs no event around it. The same vocabulary serves all cases of a test.
template <class T>
void Check(const tDeclaredCase& c, const tModVocabulary& words) {
  model_test::ExpectBuilt<T>(c.Script, c.Fields, c.Error, words);
}

std::string Presence(const char* param, const char* must) {
  return std::string("Некорректная команда: параметр \"") + param + "\" должен " + must + ". " +
         At(1);
}

// Follows each argument type from the script to the field of the command that keeps it, then
// through its faults.
TEST(ModVocabulary, DeclaredCommandsReadTheirParametersAsTheirTypesSay) {
  const std::string number = "Ожидается число. ";
  // An event id takes the field number whichever parameter brings it: for fireafter the value 1234
  // goes there and the plain 3 moves to number2. With two plain numbers "which" stays in number
  // and "value" goes to number2. Of the two religions only that of "which" is kept, 5 for Sunni;
  // the second is still checked, as the case with Islam shows. Tech groups are matched in their
  // exact letter case, so "Latin" fails where "latin" passes. Quotes belong to the value, so a
  // quoted type names no declared word.
  const tDeclaredCase cases[] = {
      {"command = { type = cedeprovince which = fra value = 12 }", "country=FRA province=12"},
      {"command = { type = CEDEPROVINCE which = fra value = $C }", "country=FRA province=12"},
      {"command = { type = fireafter which = 3 value = 1234 }", "number2=3 number=1234"},
      {"command = { type = delayevent which = -7 }", "number=-7"},
      {"command = { type = paytribute which = 5 value = swe }", "country=SWE number=5"},
      {"command = { type = setreligions which = Sunni value = Shiite }", "religion=5"},
      {"command = { type = pickpolicy which = LAND value = \"any text\" }", "policy=4"},
      {"command = { type = setgroup which = muslim value = Asia }", "techgroup=2"},
      {"command = { type = note value = \"whatever\" }", ""},
      {"command = { type = twonumbers which = 3 value = 4 }", "number2=4 number=3"},
      {"command = { type = twoprovinces which = 1 value = 2 }", "province=1 number2=2"},
      // The built-in words stay as they are.
      {"command = { type = trigger which = 5 }", "number=5"},
      {"command = { type = secedeprovince which = fra value = 12 }", "country=FRA province=12"},
      // A declared parameter must be given; one that is not taken must not.
      {"command = { type = cedeprovince which = fra }", "", Presence("value", "присутствовать")},
      {"command = { type = delayevent which = 1 value = 2 }", "",
       Presence("value", "отсутствовать")},
      {"command = { type = note which = 1 value = 2 }", "", Presence("which", "отсутствовать")},
      {"command = { type = fireafter which = 1 value = soon }", "",
       "Некорректное значение параметра команды - \"soon\". " + number + At(1)},
      {"command = { type = twoprovinces which = 1 value = 2y }", "",
       "Некорректное значение параметра команды - \"2y\". " + number + At(1)},
      {"command = { type = setgroup which = Latin value = asia }", "",
       "Некорректная техгруппа - \"Latin\". " + At(1)},
      {"command = { type = setgroup which = latin value = Eurasia }", "",
       "Некорректный континент - \"eurasia\". " + At(1)},
      {"command = { type = setreligions which = sunni value = Islam }", "",
       "Некорректная религия - \"islam\". " + At(1)},
      {"command = { type = pickpolicy which = Serf value = 1 }", "",
       "Некорректная ВП - \"serf\". " + At(1)},
      {"command = { type = \"cedeprovince\" which = fra value = 1 }", "",
       "Некорректная команда - \"\"cedeprovince\"\". " + At(1)},
      {"command = { type = cedeprovinces which = fra value = 1 }", "",
       "Некорректная команда - \"cedeprovinces\". " + At(1)},
  };
  const tModVocabulary words = Declared();
  for (const tDeclaredCase& c : cases) Check<tCommand>(c, words);
}

// Ties the type Event to FiresEvent and to the line that findings about the command will use.
TEST(ModVocabulary, ADeclaredCommandThatNamesAnEventFiresItAndPointsAtIt) {
  const tModVocabulary words = Declared();
  const struct {
    std::string Script;
    bool Fires;
    int32_t Line;
  } cases[] = {
      {"command = {\n  type = fireafter\n  which = 3\n  value = 1234\n}", true, 4},
      {"command = {\n  type = delayevent\n  which = 1234\n}", true, 3},
      {"command = {\n  type = cedeprovince\n  which = fra\n  value = 12\n}", false, 3},
      {"command = {\n  type = twonumbers\n  which = 1\n  value = 2\n}", false, 3},
      {"command = {\n  type = paytribute\n  which = 1\n  value = swe\n}", false, 4},
      {"command = {\n  type = note\n  value = 1234\n}", false, 1},
      {"command = {\n  type = trigger\n  which = 1234\n}", true, 3},
  };
  for (const auto& c : cases) {
    auto outcome = Build<tCommand>(c.Script, words);
    // FiresEvent and Line need a built command; a failure here ends the test with the script and
    // the message.
    ASSERT_NE(outcome.Built, nullptr) << c.Script << ": " << Cp866ToUtf8(outcome.Error);
    EXPECT_EQ(FiresEvent(*outcome.Built), c.Fires) << c.Script;
    EXPECT_EQ(outcome.Built->Line, c.Line) << c.Script;
  }
}

TEST(ModVocabulary, DeclaredConditionsArePlainLeavesOfTheirType) {
  // Only the type Event gives the kind declaredevent; the others give declared. A tech group and a
  // text of type Any are not shown in the description, so "ingroup = china" and "remark" end as a
  // bare "declared", though a wrong tech group is still refused below. The nested case shows that
  // declared words are also found inside and/not groups.
  const tDeclaredCase cases[] = {
      {"happened = 12", "declaredevent[number=12]"},
      {"HasFort = 7", "declared[province=7]"},
      {"ismerchant = YES", "declared[yesno=2]"},
      {"friendof = fra", "declared[country=FRA]"},
      {"onreligion = Shiite", "declared[religion=6]"},
      {"onpolicy = Serfdom", "declared[policy=7]"},
      {"oncontinent = Asia", "declared[continent=2]"},
      {"ingroup = china", "declared"},
      {"remark = \"anything at all\"", "declared"},
      {"trigger = { and = { happened = 1 year = 1500 } not = { amount = -3 } }",
       "trigger(and(declaredevent[number=1] year[number=1500]) not(declared[number=-3]))"},
      {"happened = { id = 1 }", "", "Блок триггера должен быть простым. " + At(1)},
      {"ismerchant = maybe", "",
       "Некорректное значение триггера - \"maybe\". Ожидается \"yes\" или \"no\". " + At(1)},
      {"amount = lots", "",
       "Некорректное значение параметра в триггере - \"lots\". Ожидается число. " + At(1)},
      {"oncontinent = Eurasia", "", "Некорректный континент - \"eurasia\". " + At(1)},
      {"ingroup = Latin", "", "Некорректная техгруппа - \"Latin\". " + At(1)},
      {"trigger = {\n  happenedd = 1\n}", "", "Некорректный триггер - \"happenedd\". " + At(2)},
  };
  const tModVocabulary words = Declared();
  for (const tDeclaredCase& c : cases) Check<tTrigger>(c, words);
  // Both conditions hold the number 12, so only the declared type can make the difference. The
  // built trigger is a temporary that lives until the end of the statement, long enough for the
  // call.
  EXPECT_TRUE(TestsEvent(*Build<tTrigger>("happened = 12", words).Built));
  EXPECT_FALSE(TestsEvent(*Build<tTrigger>("amount = 12", words).Built));
}

// An event hands the vocabulary to its trigger and its choices; without it
// the same words are faults.
TEST(ModVocabulary, AnEventIsBuiltWithTheWordsItIsGiven) {
  const std::string script =
      "event = {\n  id = 1\n  trigger = { happened = 2 }\n"
      "  action_a = { command = { type = delayevent which = 3 } }\n}";
  // The vocabulary is a temporary that is gone after this statement, while the event is used
  // below. That works because what is built keeps nothing of the vocabulary.
  auto built = Build<tEvent>(script, Declared());
  ASSERT_NE(built.Built, nullptr) << Cp866ToUtf8(built.Error);
  EXPECT_TRUE(TestsEvent(*built.Built->Trigger->Conditions.ItemAt(0)));
  EXPECT_TRUE(FiresEvent(*built.Built->ActionA->Commands.ItemAt(0)));
  ExpectMessage(Build<tEvent>(script).Error, "Некорректный триггер - \"happened\". " + At(3),
                script);
  // The trigger is left out here, as its fault would hide that of the command. The command has no
  // "which" either, yet the message is about the type, so the type is looked up before the
  // parameters are checked.
  ExpectMessage(
      Build<tEvent>("event = { id = 1 action_a = { command = { type = delayevent } } }").Error,
      "Некорректная команда - \"delayevent\". " + At(1), "without the words");
}

// Goes through the reasons for a refusal, then checks that refused words left no trace.
TEST(ModVocabulary, RefusesWordsItCannotTake) {
  tModVocabulary words;
  // These two words are what the Twice cases run into, and they hold index 0 in their lists.
  // Nothing after them would mean much if they were refused, hence ASSERT.
  ASSERT_EQ(words.AddCommand("cedeprovince", tArgType::Tag, tArgType::Province), tRefusal::None);
  ASSERT_EQ(words.AddCondition("happened", tArgType::Event), tRefusal::None);
  // The calls run while the table is being initialized, in the order written, because a braced
  // list is evaluated from left to right. All of them act on the same vocabulary, so a word
  // accepted in one row would count as declared in the rows after it.
  const struct {
    tRefusal Got, Expected;
    const char* What;
  } cases[] = {
      {words.AddCommand("Trigger", tArgType::Event, tArgType::NotTaken), tRefusal::BuiltIn,
       "a built-in command in capitals"},
      {words.AddCommand("add_countryculture", tArgType::Any, tArgType::NotTaken), tRefusal::BuiltIn,
       "a built-in command"},
      {words.AddCondition("exists", tArgType::Tag), tRefusal::BuiltIn, "a built-in condition"},
      {words.AddCommand("CedeProvince", tArgType::Any, tArgType::Any), tRefusal::Twice,
       "a command twice"},
      {words.AddCondition("happened", tArgType::Number), tRefusal::Twice, "a condition twice"},
      {words.AddCommand("", tArgType::Any, tArgType::Any), tRefusal::NotAWord, "empty"},
      {words.AddCommand("cede province", tArgType::Any, tArgType::Any), tRefusal::NotAWord,
       "a blank"},
      {words.AddCondition("a=b", tArgType::Any), tRefusal::NotAWord, "an equals sign"},
      {words.AddCondition("\"quoted\"", tArgType::Any), tRefusal::NotAWord, "a quote"},
      {words.AddCondition("провинция", tArgType::Any), tRefusal::NotAWord, "not ASCII"},
      {words.AddCommand("twoevents", tArgType::Event, tArgType::Event), tRefusal::TwoOfAKind,
       "two events"},
      {words.AddCommand("twotags", tArgType::Tag, tArgType::Tag), tRefusal::TwoOfAKind, "two tags"},
      {words.AddCommand("askyes", tArgType::YesNo, tArgType::NotTaken), tRefusal::NotForCommands,
       "yesno in a command"},
      {words.AddCondition("bare", tArgType::NotTaken), tRefusal::NotTaken, "a bare condition"},
      // A word of the other table is no clash.
      {words.AddCommand("continent", tArgType::Continent, tArgType::NotTaken), tRefusal::None,
       "a condition's word as a command"},
      {words.AddCondition("cash", tArgType::Number), tRefusal::None,
       "a command's word as a condition"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Got, c.Expected) << c.What;
  // Of the calls in the table only the last two add a word. Commands and conditions are numbered
  // apart: cedeprovince stays at 0 among the commands, and cash follows happened as condition 1.
  // The -1 for twoevents shows that a refused word is not stored.
  EXPECT_EQ(words.FindCommand("cedeprovince"), 0);
  EXPECT_EQ(words.FindCommand("twoevents"), -1);
  EXPECT_EQ(words.FindCondition("cash"), 1);
}

}  // namespace
