// One choice both changes the religion and raises a religious revolt.
#include "check/rules/Sections.h"

namespace {

// Each call scans the whole choice, so two calls find both kinds whichever command comes first.
bool Holds(const tAction& choice, CommandKind kind) {
  for (const tCommand& command : choice.Commands)
    if (command.Kind == kind) return true;
  return false;
}

tFound RevoltWithReligionChange(const tEvent& event, const tRuleContext&, std::string&) {
  // Both kinds must stand in the same choice: a religion command in action_a and a revolt in
  // action_b are no hit, since only one choice of an event runs.
  return FoundAt(FindChoice(event, [](const tAction& choice) {
    return Holds(choice, CommandKind::Religion) && Holds(choice, CommandKind::ReligiousRevolt);
  }));
}

}  // namespace

// The hit covers the whole choice, because neither command alone breaks the rule.
const tSection sections::kRevoltWithReligionChange{
    .Text = {"EVC013", "revolt-with-religion-change",
             Ru<"Религиозное восстание одновременно со сменой религии">(),
             "A choice starts a religious revolt and changes the religion"},
    .Help =
        "A revolt against the religion the same choice sets is rarely meant: split the choice "
        "or drop one command.",
    .Rule = RevoltWithReligionChange,
    .PointsAt = "the choice",
};
