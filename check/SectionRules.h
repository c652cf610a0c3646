#pragma once
// What a report rule is: a pure question about one event. A rule never raises
// and never changes data; when it answers yes it may leave a short text in
// detail (which is empty when it is called) for the printer to show.

#include <cstdint>
#include <string>

#include "check/EventSet.h"
#include "library/Strings.h"
#include "model/Event.h"
#include "model/TriggerWalk.h"
#include "reference/TagSet.h"

// Everything a rule may consult besides the event itself.
struct RuleContext {
  const tKnownIds* KnownIds = nullptr;
  const tTagSet* KnownTags = nullptr;
  const tStrings* TextKeys = nullptr;
  uint16_t RepeatMask = 0;  // the RepeatFlags bit a repeated-parameter section asks about
};

using SectionRule = bool (*)(const tEvent& event, const RuleContext& context, std::string& detail);

// True at the first command, action A to D and file order within an action,
// for which test is true.
template <class Test>
bool AnyCommand(const tEvent& event, Test test) {
  for (const tAction* action : event.Actions()) {
    if (action == nullptr) continue;
    for (const tCommand& command : action->Commands)
      if (test(command)) return true;
  }
  return false;
}

template <class Visit>
void ForEachCommand(const tEvent& event, Visit visit) {
  AnyCommand(event, [&](const tCommand& command) {
    visit(command);
    return false;
  });
}

// True at the first trigger node, in pre-order from the root, for which test
// is true; false for an event without a trigger.
template <class Test>
bool AnyTriggerNode(const tEvent& event, Test test) {
  return event.Trigger != nullptr && FindTriggerNode(*event.Trigger, test) != nullptr;
}

template <class Visit>
void ForEachTriggerNode(const tEvent& event, Visit visit) {
  AnyTriggerNode(event, [&](const tTrigger& node) {
    visit(node);
    return false;
  });
}
