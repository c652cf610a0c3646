// A command that fires an event ("trigger", a declared one) names an event id that no event of the
// mod has; the detail lists those ids.
#include "check/rules/Sections.h"

namespace {

tFound TriggersUnknownEvent(const tEvent& event, const tRuleContext& context, std::string& detail) {
  const tCommand* first = nullptr;
  ForEachCommand(event, [&](const tCommand& command) {
    if (!FiresEvent(command) || context.KnownIds->Contains(command.Number)) return;
    if (first == nullptr) first = &command;
    ListId(detail, command.Number);
  });
  return FoundAt(first);
}

}  // namespace

const tSection sections::kTriggersUnknownEvent{
    .Text = {"EVC004", "triggers-unknown-event", Ru<"Триггерят несуществующее событие">(),
             "Triggers an event that does not exist"},
    .Help = "Fix the id of the \"trigger\" command, or add the event it names.",
    .Rule = TriggersUnknownEvent,
    .Consults = tRuleInput::KnownIds,
    .PointsAt = "the first \"trigger\" command naming an unknown id",
};
