// A country event whose "trigger" or "sleepevent" command names its own id.
#include "check/rules/Sections.h"

namespace {

tFound TriggersItself(const tEvent& event, const tRuleContext&, std::string&) {
  // An event without a country is never reported, even when one of its commands names its own id.
  if (event.Country.empty()) return {};
  return FoundAt(FindCommand(event, [&](const tCommand& command) {
    // The kind is settled before the number is compared, so another kind of command whose Number
    // equals the id is no hit.
    bool namesAnEvent = FiresEvent(command) || command.Kind == CommandKind::SleepEvent;
    return namesAnEvent && command.Number == event.Id;
  }));
}

}  // namespace

const tSection sections::kTriggersItself{
    .Text = {"EVC017", "triggers-itself", Ru<"Триггерят себя">(), "Triggers itself"},
    .Help =
        "The event fires itself again: check the id of the \"trigger\" or \"sleepevent\" "
        "command.",
    .Rule = TriggersItself,
    .PointsAt = "the command",
};
