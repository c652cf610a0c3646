/*
 * Builds tCommand objects from short scripts and checks the parameters each kind demands or
 * refuses, the fields it fills and the message a faulty block gives. One table drives the rules:
 * for every listed kind a valid block is built and described, then "which" and "value" are in turn
 * left out or added to provoke the presence rule. The other tables hold whole scripts, with the
 * expected fields or the expected message beside them. Build yields a command or an error text, so
 * a case looks at Built before it reads any field.
 */
#include "model/Command.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/ModelTestSupport.h"
#include "script/ScriptValues.h"

namespace {

using model_test::At;
using model_test::Build;
using model_test::Describe;
using model_test::ExpectMessage;
using model_test::Words;

// A command block with the given parameters; an empty text leaves one out.
std::string CommandBlock(const std::string& type, const std::string& which,
                         const std::string& value) {
  std::string text = "command = {";
  if (!type.empty()) text += " type = " + type;
  if (!which.empty()) text += " which = " + which;
  if (!value.empty()) text += " value = " + value;
  return text + " }";
}

// The message for a parameter that is missing or not allowed: must is the Russian verb for "be
// present" or "be absent". At(1) is fixed, so this fits only scripts whose "command" key stands on
// the first line.
std::string Presence(const char* param, const char* must) {
  return std::string("Некорректная команда: параметр \"") + param + "\" должен " + must + ". " +
         At(1);
}

// The kinds that share their rules for "which" and "value". Rule: R required,
// F forbidden, A either. The samples are valid for the row; Fields is what
// a command with both samples holds.
struct KindRow {
  // Type words separated by spaces; each is tested on its own with the samples and rules of the
  // row.
  const char* Kinds;
  char WhichRule;
  // Empty where the rule is F, so that CommandBlock leaves the parameter out and the block is
  // valid. The same holds for Value.
  const char* Which;
  char ValueRule;
  const char* Value;
  // In the form Describe gives, after conversion: "fra" is expected as FRA and "Fort" as fort,
  // while "MyFlag" keeps its case.
  const char* Fields;
};

// The same parameter lands in different fields by kind: "which" is Province for addcore, Number2
// for adm and Number for trigger, and "value" is Number2 for casusbelli but Number for relation.
// Religions, policies and tech groups are expected as numeric codes, such as policy=7 for Serfdom,
// so renumbering one of these enums makes its row fail.
const KindRow kRows[] = {
    {"addcore capital colonialrevolt conquistador conversion cot explorer heretic "
     "losemanufactory religiousrevolt removecore removecot revolt",
     'R', "12", 'F', "", "province=12"},
    {"add_countryculture ai clrflag remove_countryculture setflag", 'R', "MyFlag", 'F', "",
     "ident=MyFlag"},
    {"adm dip mil", 'R', "3", 'R', "1", "number2=1 number=3"},
    {"alliance breakdynastic breakvassal country dynastic independence inherit vassal war", 'R',
     "fra", 'F', "", "country=FRA"},
    {"art artillery cav cavalry desertion fortress galleys inf infantry mine natives population "
     "provincemanpower provincetax province_revoltrisk transports warships",
     'R', "12", 'R', "3", "province=12 number=3"},
    {"badboy cash colonists diplomats inflation infra land manpower merchants missionaries naval "
     "stability trade treasury vp",
     'F', "", 'R', "3", "number=3"},
    {"casusbelli", 'R', "fra", 'R', "3", "country=FRA number2=3"},
    {"domestic", 'R', "Serfdom", 'R', "3", "number=3 policy=7"},
    {"flag leader loansize monarch sleepevent sleepleader sleepmonarch trigger wakeleader "
     "wakemonarch",
     'R', "1234", 'F', "", "number=1234"},
    {"gainbuilding gainmanufactory losebuilding provinceculture", 'R', "12", 'R', "Fort",
     "province=12 ident=fort"},
    {"provincereligion", 'R', "12", 'R', "Shiite", "province=12 religion=6"},
    {"relation", 'R', "fra", 'R', "3", "country=FRA number=3"},
    {"religion", 'R', "Sunni", 'F', "", "religion=5"},
    {"revoltrisk", 'A', "2", 'R', "3", "number2=2 number=3"},
    {"secedeprovince", 'R', "fra", 'R', "12", "country=FRA province=12"},
    {"technology", 'R', "muslim", 'F', "", "techgroup=2"},
};

// A command that leaves out a required or optional parameter, or gives a
// forbidden one.
void ExpectPresence(char rule, const char* param, const std::string& script) {
  // The script already carries the deviation, a required parameter left out or a forbidden one
  // given; the rule only selects which outcome is expected.
  std::string error = Build<tCommand>(script).Error;
  if (rule == 'R') {
    ExpectMessage(error, Presence(param, "присутствовать"), script);
  } else if (rule == 'F') {
    ExpectMessage(error, Presence(param, "отсутствовать"), script);
  } else {
    // An optional parameter may be missing, so the block has to build without any message.
    EXPECT_EQ(error, "") << script;
  }
}

// Each kind is built three times: valid, with "which" changed, and with "value" changed. For adm
// that is "which = 3 value = 1", then "value = 1" alone, then "which = 3" alone. Only one
// parameter departs from the valid block at a time, so the expected message can be about that one
// only.
TEST(Command, EveryKindHasItsRowsRules) {
  std::set<std::string> listed;
  for (const KindRow& row : kRows) {
    for (const std::string& kind : Words(row.Kinds)) {
      // insert reports false for a word already in the set. The size check at the end cannot see a
      // duplicate, since a set holds the word once.
      EXPECT_TRUE(listed.insert(kind).second) << kind << " is in two rows";
      auto outcome = Build<tCommand>(CommandBlock(kind, row.Which, row.Value));
      // The lines below dereference Built, so a null one must end the test here; the remaining
      // kinds are then not tried.
      ASSERT_NE(outcome.Built, nullptr) << kind << ": " << Cp866ToUtf8(outcome.Error);
      // Compared with the lookup of the word itself, so that the table needs no enum constant for
      // each kind.
      EXPECT_EQ(outcome.Built->Kind, LookupCommandKind(kind, ""));
      EXPECT_EQ(Describe(*outcome.Built), row.Fields) << kind;

      // The change that breaks the rule: a forbidden parameter is given as 5, a required or
      // optional one is left out. For cash this makes "which = 5 value = 3", for trigger a block
      // with its type alone.
      const char* sample = row.WhichRule == 'F' ? "5" : "";
      ExpectPresence(row.WhichRule, "which", CommandBlock(kind, sample, row.Value));
      sample = row.ValueRule == 'F' ? "5" : "";
      ExpectPresence(row.ValueRule, "value", CommandBlock(kind, row.Which, sample));
    }
  }
  // Every command word is in exactly one row.
  EXPECT_EQ(listed.size(), 84u);
}

// A case uses Fields or Error, not both: ReadsItsArguments compares Fields, the two tests of
// faults compare Error and leave Fields empty.
struct CommandCase {
  std::string Script;  // one command block; lines end "\n"
  std::string Fields;  // Describe of the command when it builds
  std::string Error = {};
};

TEST(Command, ReadsItsArguments) {
  // Keys and type words are accepted in any case, and numbers also in hexadecimal: $10 is 16 and
  // 0x0C is 12. Quotes stay part of a text, so "fra" in quotes becomes "FRA" with them. Fields
  // left at 0 do not show in the description, which is why cash gives number=5 alone.
  const CommandCase cases[] = {
      {"command = { }", ""},
      {"Command = { TYPE = Cash VALUE = 5 }", "number=5"},
      {"command = { type = trigger which = $10 }", "number=16"},
      {"command = { type = sleepevent which = -7 }", "number=-7"},
      {"command = { type = revoltrisk value = 3 }", "number=3"},
      {"command = { type = religion which = Catholic }", ""},
      {"command = { type = religion which = PROTESTANT }", "religion=2"},
      {"command = { type = setflag which = \"My Flag\" }", "ident=\"My Flag\""},
      {"command = { type = gainbuilding which = 3 value = \"Fort\" }", "province=3 ident=\"fort\""},
      {"command = { type = provinceculture which = 3 value = РУССКИЕ }",
       "province=3 ident=русские"},
      {"command = { type = war which = абв }", "country=АБВ"},
      {"command = { type = alliance which = \"fra\" }", "country=\"FRA\""},
      {"command = { type = secedeprovince which = fra value = 0x0C }", "country=FRA province=12"},
      {"command = { type = domestic which = LAND value = -1 }", "number=-1 policy=4"},
      {"command = { type = technology which = exotic }", "techgroup=4"},
      // A braced parameter leaves its text empty, so it counts as not given.
      {"command = {\n  type = { }\n  type = cash\n  value = 5\n}", "number=5"},
      {"command = { type = cash value = { } value = 2 }", "number=2"},
  };
  for (const CommandCase& c : cases) {
    auto outcome = Build<tCommand>(c.Script);
    ASSERT_NE(outcome.Built, nullptr) << c.Script << ": " << Cp866ToUtf8(outcome.Error);
    EXPECT_EQ(Describe(*outcome.Built), c.Fields) << c.Script;
  }
  // The description says nothing of the kind, so the kind of a block without a type is checked
  // separately.
  EXPECT_EQ(Build<tCommand>("command = { }").Built->Kind, CommandKind::None);
}

// The faults of a parameter block name that block; every later message names
// the command block.
TEST(Command, RejectsFaults) {
  // "A number is expected": the part of the message between the bad value and the position.
  const std::string number = "Ожидается число. ";
  // The messages differ in how they quote a word: a command type or tech group appears as written
  // ("AddKore", "Latin"), but a parameter key, policy or religion in lower case ("Serf" as
  // "serf"). Quotes count as part of the value, so a quoted "cash" is no known type and a quoted
  // "12" no number.
  const CommandCase cases[] = {
      {"command = yes", "", "Блок команды должен быть составным. " + At(1)},
      {"\ncommand = {\n  type = cash\n  type = cash\n}", "",
       "Некорректная команда: параметр \"type\" указан дважды. " + At(4)},
      {"command = {\n  type = trigger\n  which = 1\n  which = 2\n}", "",
       "Некорректная команда: параметр \"which\" указан дважды. " + At(4)},
      {"command = {\n  type = cash\n  Amount = 5\n}", "",
       "Некорректный параметр команды - \"amount\". " + At(3)},
      {"command = {\n  type = cash\n  name = { }\n}", "",
       "Некорректный параметр команды - \"name\". " + At(3)},
      {"\ncommand = {\n  type = AddKore\n}", "", "Некорректная команда - \"AddKore\". " + At(2)},
      {"command = { type = \"cash\" value = 1 }", "",
       "Некорректная команда - \"\"cash\"\". " + At(1)},
      {"command = {\n  which = 5\n}", "",
       "Некорректная команда: параметр \"which\" должен отсутствовать. " + At(1)},
      {"command = {\n  type = Cash\n  which = 1\n  value = 2\n}", "",
       "Некорректная команда: параметр \"which\" должен отсутствовать. " + At(1)},
      {"command = { type = trigger which = { } }", "",
       "Некорректная команда: параметр \"which\" должен присутствовать. " + At(1)},
      {"command = {\n  type = relation\n  which = fra\n  value = lots\n}", "",
       "Некорректное значение параметра команды - \"lots\". " + number + At(1)},
      {"command = { type = trigger which = \"12\" }", "",
       "Некорректное значение параметра команды - \"\"12\"\". " + number + At(1)},
      {"command = { type = adm which = 3 value = 1x }", "",
       "Некорректное значение параметра команды - \"1x\". " + number + At(1)},
      {"command = { type = technology which = Latin }", "",
       "Некорректная техгруппа - \"Latin\". " + At(1)},
      {"command = {\n  type = domestic\n  which = Serf\n  value = 1\n}", "",
       "Некорректная ВП - \"serf\". " + At(1)},
      {"command = { type = provincereligion which = 1 value = Islam }", "",
       "Некорректная религия - \"islam\". " + At(1)},
      {"command = { type = religion which = \"catholic\" }", "",
       "Некорректная религия - \"\"catholic\"\". " + At(1)},
  };
  for (const CommandCase& c : cases) {
    auto outcome = Build<tCommand>(c.Script);
    // A fault must leave no command behind, besides giving the right text.
    EXPECT_EQ(outcome.Built, nullptr) << c.Script;
    ExpectMessage(outcome.Error, c.Error, c.Script);
  }
}

// Parameters are collected before the type is looked up, presence comes
// before conversion, and "which" comes before "value".
TEST(Command, ReportsTheFirstFault) {
  const std::string number = "Ожидается число. ";
  // Several scripts hold two faults, and the expected message shows which check runs first. With
  // adm, "which = x" and no "value", the missing value is told and x is not yet converted. With
  // religion, the forbidden "value" is told before the unknown name "bad".
  const CommandCase cases[] = {
      {"command = { type = bogus amount = 1 }", "",
       "Некорректный параметр команды - \"amount\". " + At(1)},
      {"command = { type = bogus type = cash }", "",
       "Некорректная команда: параметр \"type\" указан дважды. " + At(1)},
      {"command = { type = bogus which = 1 }", "", "Некорректная команда - \"bogus\". " + At(1)},
      {"command = { type = adm }", "", Presence("which", "присутствовать")},
      {"command = { type = adm which = x }", "", Presence("value", "присутствовать")},
      {"command = { type = adm which = 3x value = 1x }", "",
       "Некорректное значение параметра команды - \"3x\". " + number + At(1)},
      {"command = { type = religion which = bad value = 1 }", "",
       Presence("value", "отсутствовать")},
  };
  for (const CommandCase& c : cases) {
    auto outcome = Build<tCommand>(c.Script);
    EXPECT_EQ(outcome.Built, nullptr) << c.Script;
    ExpectMessage(outcome.Error, c.Error, c.Script);
  }
}

}  // namespace
