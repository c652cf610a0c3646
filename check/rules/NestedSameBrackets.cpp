// An "and" directly inside an "and" or the trigger itself, or an "or"
// directly inside an "or".
#include "check/rules/Sections.h"

namespace {

// Looks at direct children only; deeper brackets get their turn when FindNode reaches their own
// parent.
bool HasConditionOfKind(const tTrigger& node, TriggerKind kind) {
  for (const tTrigger& condition : node.Conditions)
    if (condition.Kind == kind) return true;
  return false;
}

bool NestsSameBracket(const tTrigger& node) {
  switch (node.Kind) {
    // The trigger itself joins its conditions as an "and" does, so an "and" directly in it is
    // already a hit.
    case TriggerKind::Trigger:
    case TriggerKind::And:
      return HasConditionOfKind(node, TriggerKind::And);
    case TriggerKind::Or:
      return HasConditionOfKind(node, TriggerKind::Or);
    // A "not" directly inside a "not" is no hit.
    default:
      return false;
  }
}

tFound NestedSameBrackets(const tEvent& event, const tRuleContext&, std::string&) {
  // The hit is the outer bracket, which holds the inner one.
  return FoundAt(FindNode(event, NestsSameBracket));
}

}  // namespace

const tSection sections::kNestedSameBrackets{
    .Text = {"EVC023", "nested-same-brackets", Ru<"Содержит вложенные одноимённые скобки">(),
             "Holds brackets nested in brackets of the same kind"},
    .Help = "Drop the inner bracket: its conditions can stand in the outer one.",
    .Rule = NestedSameBrackets,
    .PointsAt = "the trigger condition",
};
