// The trigger tests the event's own id.
#include "check/rules/Sections.h"

namespace {

tFound TestsOwnEvent(const tEvent& event, const tRuleContext&, std::string&) {
  // Number is compared only on nodes that test an event: a condition of another kind whose number
  // happens to equal the id, say 12 in event 12, is no hit.
  return FoundAt(FindNode(
      event, [&](const tTrigger& node) { return TestsEvent(node) && node.Number == event.Id; }));
}

}  // namespace

const tSection sections::kTestsOwnEvent{
    .Text = {"EVC016", "tests-own-event", Ru<"В триггере проверяется сам евент">(),
             "The trigger tests the event itself"},
    .Help = "The event tests whether it has happened itself: use another event's id.",
    .Rule = TestsOwnEvent,
    .PointsAt = "the trigger condition",
};
