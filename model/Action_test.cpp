/*
 * Builds tAction from short script texts and checks either the finished choice or the exact error
 * message. Both tests are tables whose rows go through Check, which lets Build produce an object
 * or an error text and then compares the side the row expects. Commands are flattened to one
 * string by CommandsOf, so a row covers their kinds, fields and order at once.
 */
#include "model/Action.h"

#include <gtest/gtest.h>

#include <string>

#include "model/ModelTestSupport.h"

namespace {

using model_test::At;
using model_test::Build;
using model_test::Describe;
using model_test::ExpectMessage;

// Starts the messages tAction raises itself; rows for faults raised by tCommand spell out the
// whole text without it.
const std::string kPrefix = "Некорректный вариант выбоора в событии: ";

struct ActionCase {
  std::string Script;    // one choice block; lines end "\n"
  std::string Name;      // UTF-8
  std::string Commands;  // code:fields of each command, separated by "; "
  // Empty means the build must succeed; otherwise Name and Commands are not compared.
  std::string Error = {};
};

// The code is the numeric value of CommandKind, so renumbering that enum changes the expected
// strings: cash with value 1 gives "12:number=1", and an empty command gives "0:" with no fields.
std::string CommandsOf(const tAction& action) {
  std::string out;
  for (const tCommand& command : action.Commands) {
    if (!out.empty()) out += "; ";
    out += std::to_string(int(command.Kind)) + ":" + Describe(command);
  }
  return out;
}

void Check(const ActionCase& c) {
  auto outcome = Build<tAction>(c.Script);
  if (!c.Error.empty()) {
    EXPECT_EQ(outcome.Built, nullptr) << c.Script;
    ExpectMessage(outcome.Error, c.Error, c.Script);
    // Built is null here, so the checks below must not be reached.
    return;
  }
  // ASSERT leaves Check before the null pointer is dereferenced, yet the caller's loop still runs
  // the remaining rows.
  ASSERT_NE(outcome.Built, nullptr) << c.Script << ": " << Cp866ToUtf8(outcome.Error);
  EXPECT_EQ(Cp866ToUtf8(outcome.Built->Name), c.Name) << c.Script;
  EXPECT_EQ(CommandsOf(*outcome.Built), c.Commands) << c.Script;
}

TEST(Action, ReadsNameAndCommands) {
  const ActionCase cases[] = {
      {"action_a = { name = ACTIONNAME1 }", "ACTIONNAME1", ""},
      {"action_a = { Name = \"Уйти в Монастырь\" }", "\"Уйти в Монастырь\"", ""},
      {"action_c = { }", "", ""},
      // The block's own key is the event's business.
      {"whatever = { name = x }", "x", ""},
      {"action_b = {\n  command = { type = cash value = 1 }\n"
       "  command = { type = trigger which = 5 }\n  command = { }\n}",
       "", "12:number=1; 78:number=5; 0:"},
      {"action_d = {\n  command = { type = stability value = -1 }\n  name = late\n}", "late",
       "73:number=-1"},
  };
  for (const ActionCase& c : cases) Check(c);
}

TEST(Action, RejectsFaultsWhereTheyStand) {
  // Rows with two faults pin the order of checks: parts are read as written and the first fault
  // ends the build, and a second name is refused as a repeat before its braces are looked at.
  const ActionCase cases[] = {
      {"action_a = yes", "", "", kPrefix + "Блок варианта - не составной. " + At(1)},
      {"\naction_a =", "", "", kPrefix + "Блок варианта - не составной. " + At(2)},
      {"action_a = {\n  name = a\n  name = b\n}", "", "", kPrefix + "Имя указано дважды. " + At(3)},
      {"action_a = {\n  name = { }\n}", "", "", kPrefix + "Блок имени - составной. " + At(2)},
      // A braced name leaves none behind, so the first one fails as braced.
      {"action_a = {\n  name = { }\n  name = b\n}", "", "",
       kPrefix + "Блок имени - составной. " + At(2)},
      {"action_a = {\n  name = a\n  name = { }\n}", "", "",
       kPrefix + "Имя указано дважды. " + At(3)},
      {"action_a = {\n  picture = x\n}", "", "",
       kPrefix + "Неизвестный вложенный блок - \"picture\"." + At(2)},
      {"action_a = {\n  Commands = { type = cash }\n}", "", "",
       kPrefix + "Неизвестный вложенный блок - \"commands\"." + At(2)},
      // A command's own fault passes through unchanged.
      {"action_a = {\n  name = a\n  command = {\n    type = cash\n  }\n}", "", "",
       "Некорректная команда: параметр \"value\" должен присутствовать. " + At(3)},
      {"action_a = {\n  command = { type = cash }\n  picture = x\n}", "", "",
       "Некорректная команда: параметр \"value\" должен присутствовать. " + At(2)},
      {"action_a = {\n  command = { type = cash value = 1 }\n  command = yes\n}", "", "",
       "Блок команды должен быть составным. " + At(3)},
  };
  for (const ActionCase& c : cases) Check(c);
}

}  // namespace
