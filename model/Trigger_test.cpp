/*
 * Checks how tTrigger turns a script block into a condition tree or into the message of its first
 * fault. Most tests are tables of rows that go through Check to the shared ExpectBuilt with a
 * script, the expected description and the expected message. The accepted rows cover nesting and
 * leaf parameters; the rejected ones cover the message texts, their positions and which fault is
 * reported first. The last test calls the constructor itself on a generated block file and catches
 * the EError, as its tree is a million levels deep. No state passes from one test to another.
 */
#include "model/Trigger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/ModelTestSupport.h"

namespace {

using model_test::At;
using model_test::ExpectMessage;

struct TriggerCase {
  std::string Script;  // one trigger block; lines end "\n"
  std::string Tree;    // Describe of the built node, or empty when Error is expected
  // Left out by rows that expect a tree; a row for a fault gives the complete message, position
  // included.
  std::string Error = {};
};

// Fixes the built type to tTrigger, so that a row needs nothing but its texts.
void Check(const TriggerCase& c) {
  model_test::ExpectBuilt<tTrigger>(c.Script, c.Tree, c.Error);
}

// BuildConditions finishes a child's whole subtree before it starts the next sibling. In the last
// row the or is therefore complete before elector joins the and, and the outer not and year come
// after the whole and. The same row shows that a trigger may stand below another condition.
TEST(Trigger, BuildsLogicalNodesInFileOrder) {
  // An empty logical block is valid: its child count is 0, so the work list is popped at once.
  // "no" is stored as 1 and "yes" as 2, because 0 means that the field was not set.
  const TriggerCase cases[] = {
      {"trigger = { }", "trigger()"},
      {"and = { }", "and()"},
      {"not = { }", "not()"},
      {"or = { ai = yes }", "or(ai[yesno=2])"},
      {"not = { ai = yes atwar = no }", "not(ai[yesno=2] atwar[yesno=1])"},
      {"TRIGGER = { AND = { AI = yes } }", "trigger(and(ai[yesno=2]))"},
      {"trigger = {\n  and = { ai = yes or = { atwar = no } elector = yes }\n"
       "  not = { trigger = { } }\n  year = 1500\n}",
       "trigger(and(ai[yesno=2] or(atwar[yesno=1]) elector[yesno=2]) not(trigger()) "
       "year[number=1500])"},
  };
  for (const TriggerCase& c : cases) Check(c);
}

// The descriptions leave out a field that is empty or 0, so a row shows just what its leaf filled
// in. Europe gives the bare "continent" for that reason, and a control without data shows its
// province alone.
TEST(Trigger, ReadsTheParametersOfEachLeafKind) {
  // Both $ and 0x start a hexadecimal number: $10 is 16, 0x1F is 31 and $5DC is 1500. 2147483647
  // is the largest value an int32_t holds. The digits of 0xFFFFFFFF fill 32 bits and stand for -1,
  // so the minus sign gives 1. Quotes stay part of a text, so "fra" becomes "FRA" with its quotes.
  // A braced value has an empty text, which leaves Country2 empty in the vassal row. Country tags
  // are upper-cased, Cyrillic ones too, while a culture is lower-cased and a flag keeps its case.
  const TriggerCase cases[] = {
      {"ai = YES", "ai[yesno=2]"},
      {"atwar = No", "atwar[yesno=1]"},
      {"elector = yes", "elector[yesno=2]"},
      {"emperor = nO", "emperor[yesno=1]"},
      {"badboy = 25", "badboy[number=25]"},
      {"continent = Asia", "continent[continent=2]"},
      {"continent = OCEANIA", "continent[continent=4]"},
      {"continent = Europe", "continent"},
      {"control = { province = 12 }", "control[province=12]"},
      {"control = { province = 12 data = eng }", "control[country=ENG province=12]"},
      {"core = { PROVINCE = $10 Data = fra }", "core[country=FRA province=16]"},
      {"owned = { province = -1 data = Абв }", "owned[country=АБВ province=-1]"},
      {"cot = 300", "cot[province=300]"},
      {"countrysize = 3", "countrysize[number=3]"},
      {"discovered = 0x1F", "discovered[province=31]"},
      {"domestic = { type = Serfdom value = 3 }", "domestic[number=3 policy=7]"},
      {"domestic = { type = LAND value = -2 }", "domestic[number=-2 policy=4]"},
      {"dynastic = { country = fra country = eng }", "dynastic[country=FRA country2=ENG]"},
      {"alliance = { country = fra country = eng }", "alliance[country=FRA country2=ENG]"},
      {"vassal = { country = \"fra\" country = { } }", "vassal[country=\"FRA\"]"},
      {"war = { country = tur country = pol }", "war[country=TUR country2=POL]"},
      {"event = -1", "event[number=-1]"},
      {"event = 2147483647", "event[number=2147483647]"},
      {"exists = fra", "exists[country=FRA]"},
      {"neighbour = \"swe\"", "neighbour[country=\"SWE\"]"},
      {"flag = MyFlag", "flag[ident=MyFlag]"},
      {"flag = \"My Flag\"", "flag[ident=\"My Flag\"]"},
      {"infra = 2", "infra[number=2]"},
      {"land = 4", "land[number=4]"},
      {"leader = 1001", "leader[number=1001]"},
      {"monarch = 1002", "monarch[number=1002]"},
      {"naval = 3", "naval[number=3]"},
      {"provinceculture = { prov = 7 data = Russian }",
       "provinceculture[province=7 ident=russian]"},
      {"provincereligion = { province = 7 data = Sunni }",
       "provincereligion[province=7 religion=5]"},
      {"relation = { country = fra value = 100 }", "relation[country=FRA number=100]"},
      {"religion = Protestant", "religion[religion=2]"},
      {"stability = -3", "stability[number=-3]"},
      {"trade = 5", "trade[number=5]"},
      {"year = $5DC", "year[number=1500]"},
      {"year = -0xFFFFFFFF", "year[number=1]"},
  };
  for (const TriggerCase& c : cases) Check(c);
}

// Every message of a node ends with the position of the node's own key, also
// when the fault is in a parameter on a later line.
TEST(Trigger, RejectsFaultsAtTheNodesKey) {
  // Follows the rejected text, which the number message quotes as written; the position comes
  // after it.
  const std::string number = "Ожидается число. ";
  // The yes/no message quotes its text lower-cased, so MAYBE and maybe give the same message.
  // Quotes count as part of the text, so a quoted "yes" is refused.
  const std::string yesNo = "Ожидается \"yes\" или \"no\". ";
  const TriggerCase cases[] = {
      {"trigger = {\n  country = fra\n}", "", "Некорректный триггер - \"country\". " + At(2)},
      {"trigger = {\n  and = {\n    not = {\n      years = 5\n    }\n  }\n}", "",
       "Некорректный триггер - \"years\". " + At(4)},
      {"trigger = yes", "", "Блок триггера должен быть составным. " + At(1)},
      {"not = ", "", "Блок триггера должен быть составным. " + At(1)},
      {"alliance = fra", "", "Блок триггера должен быть составным. " + At(1)},
      {"war = fra", "", "Блок триггера должен быть составным. " + At(1)},
      {"year = { }", "", "Блок триггера должен быть простым. " + At(1)},
      {"flag = { a = b }", "", "Блок триггера должен быть простым. " + At(1)},
      {"ai = maybe", "", "Некорректное значение триггера - \"maybe\". " + yesNo + At(1)},
      {"ai = MAYBE", "", "Некорректное значение триггера - \"maybe\". " + yesNo + At(1)},
      {"atwar = \"yes\"", "", "Некорректное значение триггера - \"\"yes\"\". " + yesNo + At(1)},
      {"elector = ДА", "", "Некорректное значение триггера - \"да\". " + yesNo + At(1)},
      {"year = 15x", "", "Некорректное значение параметра в триггере - \"15x\". " + number + At(1)},
      {"year = \"\"", "",
       "Некорректное значение параметра в триггере - \"\"\"\". " + number + At(1)},
      {"year = \"  \"", "",
       "Некорректное значение параметра в триггере - \"\"  \"\". " + number + At(1)},
      {"event = 2147483648", "",
       "Некорректное значение параметра в триггере - \"2147483648\". " + number + At(1)},
      {"control = { province = { } }", "",
       "Некорректное значение параметра в триггере - \"\". " + number + At(1)},
      {"\nrelation = {\n  country = fra\n  value = lots\n}", "",
       "Некорректное значение параметра в триггере - \"lots\". " + number + At(2)},
      {"alliance = {\n  country = fra\n}", "",
       "Некорректное число параметров в триггере - 1. Ожидается 2. " + At(1)},
      {"war = { country = a country = b country = c }", "",
       "Некорректное число параметров в триггере - 3. Ожидается 2. " + At(1)},
      {"domestic = { }", "", "Некорректное число параметров в триггере - 0. Ожидается 2. " + At(1)},
      {"control = { }", "",
       "Некорректное число параметров в триггере - 0. Ожидается 1 или 2. " + At(1)},
      {"owned = { province = 1 data = a data = b }", "",
       "Некорректное число параметров в триггере - 3. Ожидается 1 или 2. " + At(1)},
      {"relation = {\n  value = 1\n  country = fra\n}", "",
       "Некорректный параметр в триггере - \"value\". Ожидается \"country\". " + At(1)},
      {"control = { data = eng province = 12 }", "",
       "Некорректный параметр в триггере - \"data\". Ожидается \"province\". " + At(1)},
      {"core = { province = 1 province = 2 }", "",
       "Некорректный параметр в триггере - \"province\". Ожидается \"data\". " + At(1)},
      {"provinceculture = { province = 1 data = x }", "",
       "Некорректный параметр в триггере - \"province\". Ожидается \"prov\". " + At(1)},
      {"dynastic = { country = fra Countries = eng }", "",
       "Некорректный параметр в триггере - \"countries\". Ожидается \"country\". " + At(1)},
      {"continent = Eurasia", "", "Некорректный континент - \"eurasia\". " + At(1)},
      {"continent = \"europe\"", "", "Некорректный континент - \"\"europe\"\". " + At(1)},
      {"domestic = {\n  type = SerfDomm\n  value = 1\n}", "",
       "Некорректная ВП - \"serfdomm\". " + At(1)},
      {"provincereligion = { province = 1 data = Islam }", "",
       "Некорректная религия - \"islam\". " + At(1)},
      {"religion = catholics", "", "Некорректная религия - \"catholics\". " + At(1)},
  };
  for (const TriggerCase& c : cases) Check(c);
}

// The checks of a node run in a fixed order, and the first fault in file
// order ends the whole tree.
TEST(Trigger, ReportsTheFirstFault) {
  const TriggerCase cases[] = {
      // The kind before the form.
      {"years = { }", "", "Некорректный триггер - \"years\". " + At(1)},
      // The form before the parameters.
      {"alliance = maybe", "", "Блок триггера должен быть составным. " + At(1)},
      // The count before any key.
      {"alliance = { value = 1 }", "",
       "Некорректное число параметров в триггере - 1. Ожидается 2. " + At(1)},
      // Each parameter's key, then its value, before the next parameter.
      {"domestic = { type = bad vale = 1 }", "", "Некорректная ВП - \"bad\". " + At(1)},
      {"relation = { country = fra vale = x }", "",
       "Некорректный параметр в триггере - \"vale\". Ожидается \"value\". " + At(1)},
      // Siblings in file order; a deeper fault of an earlier sibling first.
      {"trigger = {\n  ai = maybe\n  year = x\n}", "",
       "Некорректное значение триггера - \"maybe\". Ожидается \"yes\" или \"no\". " + At(2)},
      {"trigger = {\n  and = {\n    or = { year = x }\n  }\n  ai = maybe\n}", "",
       "Некорректное значение параметра в триггере - \"x\". Ожидается число. " + At(3)},
      {"trigger = {\n  and = { ai = yes }\n  not = { neighbour = { } }\n}", "",
       "Блок триггера должен быть простым. " + At(3)},
  };
  for (const TriggerCase& c : cases) Check(c);
}

// A fault at the bottom of a tree deeper than the call stack allows is
// reported like any other, and what was built above it is freed.
TEST(Trigger, ReportsAFaultAMillionLevelsDown) {
  const int depth = 1000000;
  // "soon" is no number, so the fault lies in the value of the innermost leaf and is met after all
  // the levels above it are built.
  std::unique_ptr<tBlockFile> file = model_test::DeepEvent(depth, "year", "soon");
  // The trigger is the second child of the event's block. This is a reference into file, which
  // must live until the constructor has ended.
  const tBlock& trigger = *file->ItemAt(0)->Children->ItemAt(1);
  try {
    // The public constructor delegates to the one that makes a single node. Once that one has
    // returned, the object counts as constructed, so a throw from BuildConditions runs ~tTrigger
    // on the partly built tree, and its work list frees the levels without recursion.
    tTrigger built(trigger);
    // Reached only if the constructor did not throw.
    ADD_FAILURE() << "the tree was built";
  } catch (const EError& error) {
    // The leaf's key is on line depth + 4, here 1000004, so the position must come from the leaf
    // and not from the root.
    ExpectMessage(
        error.Message,
        "Некорректное значение параметра в триггере - \"soon\". Ожидается число. " + At(depth + 4),
        "deep fault");
  }
}

}  // namespace
