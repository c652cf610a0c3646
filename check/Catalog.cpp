#include "check/Catalog.h"

#include <algorithm>
#include <vector>

#include "check/CheckMessages.h"
#include "model/ModelMessages.h"
#include "reference/ReferenceMessages.h"
#include "script/ScriptMessages.h"

namespace {

using tSeverity::Error;
using tSeverity::Warning;
namespace cm = check_messages;
namespace mm = model_messages;
namespace sm = script_messages;
namespace rm = reference_messages;

// The help of a repeated parameter, where the first value is the one kept.
constexpr std::string_view kRepeated =
    "Only the first value counts: delete the later one, or merge them if both were meant.";

const tRule kRules[] = {
    {&cm::kSections[0], Warning,
     "Give the event a country or a province, or make it random; otherwise only a trigger can "
     "fire it."},
    {&cm::kSections[1], Warning, "Add \"random = yes\" or \"random = no\"."},
    {&cm::kSections[2], Warning,
     "Fix the id in the \"event\" condition, or add the event it names."},
    {&cm::kSections[3], Warning,
     "Fix the id of the \"trigger\" command, or add the event it names."},
    {&cm::kSections[4], Warning, kRepeated},
    {&cm::kSections[5], Warning, kRepeated},
    {&cm::kSections[6], Warning, kRepeated},
    {&cm::kSections[7], Warning, kRepeated},
    {&cm::kSections[8], Warning, kRepeated},
    {&cm::kSections[9], Warning, kRepeated},
    {&cm::kSections[10], Warning, kRepeated},
    {&cm::kSections[11], Warning,
     "The conditions of all \"trigger\" blocks are joined; write them in one block."},
    {&cm::kSections[12], Warning,
     "A revolt against the religion the same choice sets is rarely meant: split the choice or "
     "drop one command."},
    {&cm::kSections[13], Warning,
     "The command names the event's own country: use the other country's tag."},
    {&cm::kSections[14], Warning,
     "A country always exists when its own event fires: test another tag or drop the "
     "condition."},
    {&cm::kSections[15], Warning,
     "The event tests whether it has happened itself: use another event's id."},
    {&cm::kSections[16], Warning,
     "The event fires itself again: check the id of the \"trigger\" or \"sleepevent\" command."},
    {&cm::kSections[17], Warning,
     "The country made independent does not exist yet when the choice runs: move these "
     "commands to an event of the new country."},
    {&cm::kSections[18], Warning, "Add the tag to country.csv, or fix its spelling."},
    {&cm::kSections[19], Warning, "Add the key to text.csv, or fix its spelling."},
    {&cm::kSections[20], Warning, "Drop the bracket: a single condition needs no AND or OR."},
    {&cm::kSections[21], Warning,
     "Drop the OR: NOT over a single OR is the same as NOT over its conditions."},
    {&cm::kSections[22], Warning,
     "Drop the inner bracket: its conditions can stand in the outer one."},
    {&cm::kNeverTriggered, Warning,
     "Give the event a date, make it random, or trigger it from an event that can happen."},
    {&cm::kTriggeredOnlyByImpossible, Warning,
     "Every event that triggers it cannot happen either: fix the start of the chain."},
    {&cm::kCountryWithoutName, Warning, "Add a line \"TAG;name;\" for the tag to text.csv."},
    {&mm::kNotAnEvent, Error, "Every top-level block of an event file must be \"event = {...}\"."},
    {&mm::kEventNotCompound, Error, "Write the event as \"event = { ... }\"."},
    {&mm::kEventNumber, Error, "Write a whole number, without quotes."},
    {&mm::kEventYesNo, Error, "Write \"yes\" or \"no\"."},
    {&mm::kEventRepeated, Error,
     "An event has one id, one scope and one of each choice: delete the repeated key."},
    {&mm::kDateNotCompound, Error,
     "Write the date as \"{ day = 1 month = january year = 1500 }\"."},
    {&mm::kDateEmpty, Error, "Give the date a day, a month or a year, or delete it."},
    {&mm::kDateKey, Error, "A date holds only \"day\", \"month\" and \"year\"."},
    {&mm::kDayTwice, Error, "Delete one of the two days."},
    {&mm::kBadDay, Error, "Write the day as a number."},
    {&mm::kMonthTwice, Error, "Delete one of the two months."},
    {&mm::kBadMonth, Error, "Write the month's English name, such as \"january\"."},
    {&mm::kYearTwice, Error, "Delete one of the two years."},
    {&mm::kBadYear, Error, "Write the year as a number."},
    {&mm::kTriggerNumber, Error, "Write a whole number, without quotes."},
    {&mm::kTriggerYesNo, Error, "Write \"yes\" or \"no\"."},
    {&mm::kTriggerNotCompound, Error, "This condition takes its parameters in braces."},
    {&mm::kTriggerNotSimple, Error, "This condition takes one value: write \"key = value\"."},
    {&mm::kTriggerParamCount, Error, "Give the condition the parameters it takes, no more."},
    {&mm::kTriggerParamCountOneOrTwo, Error, "Give the condition one or two parameters."},
    {&mm::kTriggerParamKey, Error, "Use the parameter names of this condition, in their order."},
    {&mm::kUnknownTrigger, Error, "Check the spelling of the condition."},
    {&mm::kUnknownContinent, Error, "Use one of the game's continents."},
    {&mm::kUnknownPolicy, Error, "Use one of the game's domestic policy sliders."},
    {&mm::kUnknownReligion, Error, "Use one of the game's religions."},
    {&mm::kUnknownTechGroup, Error, "Use one of the game's technology groups, in lower case."},
    {&mm::kUnknownCommand, Error, "Check the spelling of the command's \"type\"."},
    {&mm::kCommandNotCompound, Error, "Write the command as \"command = { type = ... }\"."},
    {&mm::kCommandParamKey, Error, "A command holds only \"type\", \"which\" and \"value\"."},
    {&mm::kCommandParamTwice, Error, "Delete one of the two."},
    {&mm::kCommandParamMissing, Error, "Add the parameter this command type needs."},
    {&mm::kCommandParamForbidden, Error, "Delete the parameter: this command type ignores it."},
    {&mm::kCommandNumber, Error, "Write a whole number, without quotes."},
    {&mm::kChoiceNotCompound, Error, "Write the choice as \"action_a = { name = ... }\"."},
    {&mm::kChoiceKey, Error, "A choice holds only \"name\" and \"command\" blocks."},
    {&mm::kChoiceNameTwice, Error, "Delete one of the two names."},
    {&mm::kChoiceNameCompound, Error, "Write the name as \"name = KEY\"."},
    {&sm::kUnclosedString, Error, "Close the quote on the same line."},
    {&sm::kExpectedWord, Error,
     "A block begins with a key: look for a stray \"=\", \"{\" or \"}\" here."},
    {&sm::kExpectedWordOrClose, Error,
     "A list holds keys until its \"}\": look for a missing or stray brace."},
    {&sm::kExpectedEquals, Error, "Write \"key = value\" or \"key = { ... }\"."},
    {&rm::kTextLineWithoutSemicolon, Error, "Write the line as \"KEY;text;\", or start it with #."},
    {&rm::kTextLineWithOneSemicolon, Error, "Write the line of a tag as \"TAG;name;\"."},
    {&cm::kFileAccess, Error, "Check that the file can be read."},
    {&cm::kFileOpen, Error, "Check that the file is there and can be read."},
    {&cm::kReadPastEnd, Error, "The file changed or is damaged: check it and run again."},
    {&cm::kStreamError, Error, "Check that the file can be read."},
    {&cm::kCollectionOverflow, Error, "Split the list: no list holds more than 16380 items."},
    {&cm::kCollectionIndex, Error, "Please report this, with the mod, as a bug of evcheck."},
    {&cm::kInternalError, Error, "Please report this, with the mod, as a bug of evcheck."},
};

std::vector<const tMessage*> GatherTexts() {
  std::vector<const tMessage*> texts;
  for (const tRule& rule : kRules) texts.push_back(rule.Text);
  texts.insert(texts.end(), std::begin(cm::kWords), std::end(cm::kWords));
  return texts;
}

}  // namespace

std::span<const tRule> Rules() {
  return kRules;
}

const tRule* RuleOf(const tMessage& text) {
  for (const tRule& rule : kRules)
    if (rule.Text == &text) return &rule;
  return nullptr;
}

std::span<const tMessage* const> AllTexts() {
  static const std::vector<const tMessage*> texts = GatherTexts();
  return texts;
}

std::string_view SeverityName(tSeverity severity) {
  return severity == Error ? "error" : "warning";
}
