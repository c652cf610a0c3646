// A command of a country event names the event's own country.
#include "check/rules/Sections.h"

namespace {

tFound CountryWithItself(const tEvent& event, const tRuleContext&, std::string&) {
  // An event of no country is passed over first, since its empty tag would equal the empty Country
  // of a command that names none.
  if (event.Country.empty()) return {};
  return FoundAt(FindCommand(
      event, [&](const tCommand& command) { return command.Country == event.Country; }));
}

}  // namespace

// Consults keeps its default, Event, as the rule reads nothing of its context.
const tSection sections::kCountryWithItself{
    .Text = {"EVC014", "country-with-itself", Ru<"Страна сама с собой">(),
             "A command aims at the event's own country"},
    .Help = "The command names the event's own country: use the other country's tag.",
    .Rule = CountryWithItself,
    .PointsAt = "the command",
};
