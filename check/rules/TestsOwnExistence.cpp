// The trigger of a country event tests whether that country exists.
#include "check/rules/Sections.h"

namespace {

tFound TestsOwnExistence(const tEvent& event, const tRuleContext&, std::string&) {
  // Without this return an exists node with an empty tag would equal the empty Country and be
  // reported. The default tFound is no hit, so an event without a country never reaches the walk
  // of the trigger.
  if (event.Country.empty()) return {};
  return FoundAt(FindNode(event, [&](const tTrigger& node) {
    return node.Kind == TriggerKind::Exists && node.Country == event.Country;
  }));
}

}  // namespace

const tSection sections::kTestsOwnExistence{
    .Text = {"EVC015", "tests-own-existence", Ru<"Страна проверяет существование себя">(),
             "The country tests whether it exists itself"},
    .Help =
        "A country always exists when its own event fires: test another tag or drop the "
        "condition.",
    .Rule = TestsOwnExistence,
    .PointsAt = "the trigger condition",
};
