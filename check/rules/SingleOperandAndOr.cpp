// An "and" or "or" of the trigger with fewer than two conditions.
#include "check/rules/Sections.h"

namespace {

// An empty bracket matches too: 0 or 1 conditions give a hit, 2 do not. The kind is tested first,
// so a not or a nested trigger holding one condition, or a trigger root holding none, never
// matches.
bool HasSingleOperand(const tTrigger& node) {
  bool andOr = node.Kind == TriggerKind::And || node.Kind == TriggerKind::Or;
  return andOr && node.Conditions.Count() < 2;
}

tFound SingleOperandAndOr(const tEvent& event, const tRuleContext&, std::string&) {
  return FoundAt(FindNode(event, HasSingleOperand));
}

}  // namespace

const tSection sections::kSingleOperandAndOr{
    .Text = {"EVC021", "single-operand-and-or", Ru<"Содержит AND или OR с 1 вложенным условием">(),
             "Holds an AND or OR with a single condition"},
    .Help = "Drop the bracket: a single condition needs no AND or OR.",
    .Rule = SingleOperandAndOr,
    .PointsAt = "the trigger condition",
};
