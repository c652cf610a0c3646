#pragma once
// What a report section is: one descriptor, defined beside its rule in the
// rule's own file and registered by one line of SectionList.def. The report,
// the machine formats, the catalog and docs/rules.md all take the section's
// texts from it.
//
// A rule is a pure question about one event: it never raises and never
// changes data. It answers with the element it found (no element: no hit),
// and may leave a short text in detail (which is empty when it is called)
// for the report to show after the event's id.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "check/EventSet.h"
#include "check/Severity.h"
#include "library/Messages.h"
#include "library/Strings.h"
#include "library/TextRange.h"
#include "model/Event.h"
#include "model/TriggerWalk.h"
#include "reference/TagSet.h"

// Everything a rule may consult besides the event itself. The caller owns
// what it points at, for as long as the rules run.
struct tRuleContext {
  const tKnownIds* KnownIds = nullptr;
  const tTagSet* KnownTags = nullptr;
  const tStrings* TextKeys = nullptr;
};

// The element of an event that a rule found: the event as a whole, one node
// of its trigger, one command, or one choice; or, for what the model keeps
// no element of, the spot of the text in the event's file (a repeated key,
// the event's country, name or description); monostate when there is none.
// The pointers are into the event, and live as long as it does.
using tFound = std::variant<std::monostate, const tEvent*, const tTrigger*, const tCommand*,
                            const tAction*, tTextSpot>;

// An element that may be missing (nullptr) as an answer: missing is no hit.
template <class Element>
tFound FoundAt(const Element* element) {
  return element != nullptr ? tFound(element) : tFound();
}

inline bool IsHit(const tFound& found) {
  return !std::holds_alternative<std::monostate>(found);
}

// The line of the script where the element found starts; 0 for none.
int32_t LineOf(const tFound& found);
// The text a hit points at: the event's key, a node's, a command's or a
// choice's text (see their Line), or the spot; no place for none.
tTextRange RangeOf(const tFound& found);

// What a rule consults besides the event: the hits of a rule that reads
// only its event hold as long as the event does.
enum class tRuleInput { Event, KnownIds, Reference };

using SectionRule = tFound (*)(const tEvent& event, const tRuleContext& context,
                               std::string& detail);

struct tSection {
  tMessage Text;  // id, name, the report's title (also the Russian message), the English message
  tSeverity Severity = tSeverity::Warning;
  std::string_view Help;  // one line on what to do about it
  SectionRule Rule = nullptr;
  tRuleInput Consults = tRuleInput::Event;  // what of the context the rule reads
  std::string_view PointsAt;                // what its hits point at, in a few words: "the command"
  // The detail is text in the game's ANSI code page (1251), which the report
  // shows converted to code page 866; other details are shown as they are.
  bool DetailIsAnsi = false;
};

// The first command, action A to D and file order within an action, for
// which test is true; nullptr when there is none.
template <class Test>
const tCommand* FindCommand(const tEvent& event, Test test) {
  for (const tAction* action : event.Actions()) {
    if (action == nullptr) continue;
    for (const tCommand& command : action->Commands)
      if (test(command)) return &command;
  }
  return nullptr;
}

template <class Visit>
void ForEachCommand(const tEvent& event, Visit visit) {
  FindCommand(event, [&](const tCommand& command) {
    visit(command);
    return false;
  });
}

// The first choice given, from A to D, for which test is true.
template <class Test>
const tAction* FindChoice(const tEvent& event, Test test) {
  for (const tAction* action : event.Actions())
    if (action != nullptr && test(*action)) return action;
  return nullptr;
}

// The first trigger node, in pre-order from the root, for which test is
// true; nullptr for an event without a trigger.
template <class Test>
const tTrigger* FindNode(const tEvent& event, Test test) {
  return FindTriggerNode(event.Trigger.get(), test);
}

template <class Visit>
void ForEachTriggerNode(const tEvent& event, Visit visit) {
  FindNode(event, [&](const tTrigger& node) {
    visit(node);
    return false;
  });
}

// Detail lists its items joined by ", ".
void ListItem(std::string& detail, std::string_view item);
void ListId(std::string& detail, int32_t id);
