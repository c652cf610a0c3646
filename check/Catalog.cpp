/*
 * Joins the report sections and a fixed table of other findings into one list of rules, and
 * answers lookups on it. Rules builds the list on its first call; RuleOf searches it, and AllTexts
 * extends its texts with the report's plain words. Messages are held by pointer throughout, and a
 * message's address is its identity. RuleSentence stands apart: it turns a format text into a
 * readable sentence without consulting the list.
 */
#include "check/Catalog.h"

#include <vector>

#include "check/CheckMessages.h"
#include "check/rules/Sections.h"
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

// The findings that are no report section, in the order of their ids.
const tRule kOthers[] = {
    {&cm::kNeverTriggered, Warning,
     "Give the event a date, make it random, or trigger it from an event that can happen."},
    {&cm::kTriggeredOnlyByImpossible, Warning,
     "Every event that triggers it cannot happen either: fix the start of the chain."},
    {&cm::kTestsRejectedEvent, Warning,
     "Fix the error of the event it names, which is skipped until then, or fix the id."},
    {&cm::kTriggersRejectedEvent, Warning,
     "Fix the error of the event it names, which is skipped until then, or fix the id."},
    {&cm::kCountryWithoutName, Warning, "Add a line \"TAG;name;\" for the tag to text.csv."},
    {&cm::kUnusedSuppression, Warning,
     "Delete the comment or the entry, or the ids in it that silence nothing."},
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

// The sections first, as their ids come first, then the other findings.
std::vector<tRule> GatherRules() {
  // Nothing sorts the list afterwards, so its order is that of Sections() followed by that of the
  // table. A new entry has to be put at the place its id calls for, or the order by id is lost.
  std::vector<tRule> rules;
  // The address of the section's own text is stored, not a copy, so that RuleOf finds the rule
  // when given that same text.
  for (const tSection* section : Sections())
    rules.push_back({&section->Text, section->Severity, section->Help});
  rules.insert(rules.end(), std::begin(kOthers), std::end(kOthers));
  return rules;
}

std::vector<const tMessage*> GatherTexts() {
  std::vector<const tMessage*> texts;
  // Going through Rules() builds the rule list first if nobody has asked for it yet.
  for (const tRule& rule : Rules()) texts.push_back(rule.Text);
  // The words have empty ids and belong to no rule, so RuleOf gives nullptr for them.
  texts.insert(texts.end(), std::begin(cm::kWords), std::end(cm::kWords));
  return texts;
}

}  // namespace

std::span<const tRule> Rules() {
  // Built once, on the first call, and never changed afterwards. The returned span and the
  // pointers RuleOf gives out therefore stay valid; adding to the vector later could move its
  // elements and break them.
  static const std::vector<tRule> rules = GatherRules();
  return rules;
}

const tRule* RuleOf(const tMessage& text) {
  // Compares addresses, not contents: a copy of a message with the same id and wording is not
  // found. The messages are inline constexpr variables, so each has one address in every source
  // file that includes its header. The search is linear over all rules.
  for (const tRule& rule : Rules())
    if (rule.Text == &text) return &rule;
  return nullptr;
}

// Works in one pass and then tidies the end. "The country %s has no display name in text.csv"
// becomes "The country … has no display name in text.csv." with the value replaced and a full stop
// added.
std::string RuleSentence(std::string_view text) {
  std::string sentence;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The length test comes before the look at the next character, so a "%" at the very end is
    // simply copied. Only a bare %s or %d is replaced; a form such as "%5d" or "%%" passes through
    // as it stands.
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 's' || text[i + 1] == 'd')) {
      // The increment steps onto the letter and the loop's own increment steps past it, so neither
      // character of the specifier reaches the output.
      sentence += text[++i] == 's' ? "\u2026" : "N";
      continue;
    }
    // Copying byte by byte keeps UTF-8 text whole, since no byte of a multi-byte character equals
    // "%".
    sentence += text[i];
  }
  while (!sentence.empty() && sentence.back() == ' ') sentence.pop_back();
  // Trailing spaces are gone by now, so the last visible character decides: "Internal error: "
  // ends as "Internal error:" and gets no full stop. An empty text stays empty, and the emptiness
  // test also guards the call to back().
  if (!sentence.empty() && std::string_view(".?!:").find(sentence.back()) == std::string_view::npos)
    sentence += '.';
  return sentence;
}

std::span<const tMessage* const> AllTexts() {
  // Holds pointers to the messages themselves, not into the rule list, and like that list is built
  // once and then left alone.
  static const std::vector<const tMessage*> texts = GatherTexts();
  return texts;
}
