// A "not" of the trigger whose only condition is an "or".
#include "check/rules/Sections.h"

namespace {

bool IsNotOverOr(const tTrigger& node) {
  // The count is tested before ItemAt(0), so an empty "not" is never indexed. A "not" holding an
  // "or" and one more condition is no hit either.
  return node.Kind == TriggerKind::Not && node.Conditions.Count() == 1 &&
         node.Conditions.ItemAt(0)->Kind == TriggerKind::Or;
}

tFound RedundantOrUnderNot(const tEvent& event, const tRuleContext&, std::string&) {
  // The node found is the "not", not the "or" inside it.
  return FoundAt(FindNode(event, IsNotOverOr));
}

}  // namespace

const tSection sections::kRedundantOrUnderNot{
    .Text = {"EVC022", "redundant-or-under-not", Ru<"Содержит лишний OR под NOT-ом">(),
             "Holds a redundant OR under a NOT"},
    .Help = "Drop the OR: NOT over a single OR is the same as NOT over its conditions.",
    .Rule = RedundantOrUnderNot,
    .PointsAt = "the trigger condition",
};
