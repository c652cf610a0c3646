// The trigger tests an event id that no event of the mod has; the detail
// lists those ids in the order of the trigger's walk.
#include "check/rules/Sections.h"

namespace {

tFound TestsUnknownEvent(const tEvent& event, const tRuleContext& context, std::string& detail) {
  const tTrigger* first = nullptr;
  ForEachTriggerNode(event, [&](const tTrigger& node) {
    if (!TestsEvent(node) || context.KnownIds->Contains(node.Number)) return;
    if (first == nullptr) first = &node;
    ListId(detail, node.Number);
  });
  return FoundAt(first);
}

}  // namespace

const tSection sections::kTestsUnknownEvent{
    .Text = {"EVC003", "tests-unknown-event", Ru<"Проверяют в триггере несуществующее событие">(),
             "Tests an event that does not exist"},
    .Help = "Fix the id in the \"event\" condition, or add the event it names.",
    .Rule = TestsUnknownEvent,
    .Consults = tRuleInput::KnownIds,
    .PointsAt = "the first \"event\" condition naming an unknown id",
};
