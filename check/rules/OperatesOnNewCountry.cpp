// A choice makes a country independent and gives that new country further
// commands, though it does not exist yet while the choice runs.
#include "check/rules/Sections.h"

namespace {

// The tag of the choice's first "independence" command; nullptr when it has none.
const tCompactText* NewCountryOf(const tAction& choice) {
  for (const tCommand& command : choice.Commands)
    if (command.Kind == CommandKind::Independence) return &command.Country;
  return nullptr;
}

bool OperatesOn(const tAction& choice, const tCompactText& tag) {
  for (const tCommand& command : choice.Commands)
    if (command.Kind != CommandKind::Independence && command.Country == tag) return true;
  return false;
}

bool CommandsNewCountry(const tAction& choice) {
  const tCompactText* tag = NewCountryOf(choice);
  return tag != nullptr && !tag->empty() && OperatesOn(choice, *tag);
}

// A choice that creates no country says nothing about the later choices,
// so it is passed over rather than ending the search.
tFound OperatesOnNewCountry(const tEvent& event, const tRuleContext&, std::string&) {
  return FoundAt(FindChoice(event, CommandsNewCountry));
}

}  // namespace

const tSection sections::kOperatesOnNewCountry{
    .Text = {"EVC018", "operates-on-new-country", Ru<"Операции с новой страной">(),
             "A choice gives commands to the country it has just made independent"},
    .Help =
        "The country made independent does not exist yet when the choice runs: move these "
        "commands to an event of the new country.",
    .Rule = OperatesOnNewCountry,
    .PointsAt = "the choice",
};
