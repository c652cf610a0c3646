/*
 * Judges an event by its own choices and trigger alone. Small predicates look at one choice or one
 * trigger node, and the section rules ask them about the whole event, stopping a choice search at
 * the first hit. The predicates are callable by themselves, so a finding and its section rest on
 * the same test.
 */
#include "check/StructureRules.h"

namespace {

bool Holds(const tAction& action, CommandKind kind) {
  for (const tCommand& command : action.Commands)
    if (command.Kind == kind) return true;
  return false;
}

// The tag of the first "independence" command of the choice; nullptr when it has none.
const tCompactText* NewCountryOf(const tAction& action) {
  for (const tCommand& command : action.Commands)
    if (command.Kind == CommandKind::Independence) return &command.Country;
  return nullptr;
}

bool OperatesOn(const tAction& action, const tCompactText& tag) {
  // Independence commands are passed over, so creating the same country twice in a choice is no
  // hit.
  for (const tCommand& command : action.Commands)
    if (command.Kind != CommandKind::Independence && command.Country == tag) return true;
  return false;
}

bool HasConditionOfKind(const tTrigger& node, TriggerKind kind) {
  // Looks at direct conditions only; deeper ones are met when their own parent is the node asked
  // about.
  for (const tTrigger& condition : node.Conditions)
    if (condition.Kind == kind) return true;
  return false;
}

}  // namespace

bool ChangesReligionWithRevolt(const tAction& choice) {
  return Holds(choice, CommandKind::Religion) && Holds(choice, CommandKind::ReligiousRevolt);
}

bool CommandsNewCountry(const tAction& choice) {
  const tCompactText* tag = NewCountryOf(choice);
  // An empty tag would equal the empty Country of commands that name none.
  return tag != nullptr && !tag->empty() && OperatesOn(choice, *tag);
}

bool HasSingleOperand(const tTrigger& node) {
  bool andOr = node.Kind == TriggerKind::And || node.Kind == TriggerKind::Or;
  return andOr && node.Conditions.Count() < 2;
}

bool IsNotOverOr(const tTrigger& node) {
  // The count is tested first, so ItemAt(0) is asked for only when there is a condition.
  return node.Kind == TriggerKind::Not && node.Conditions.Count() == 1 &&
         node.Conditions.ItemAt(0)->Kind == TriggerKind::Or;
}

bool NestsSameBracket(const tTrigger& node) {
  switch (node.Kind) {
    case TriggerKind::Trigger:
    case TriggerKind::And:
      // A trigger block is treated like an "and", so an "and" directly inside it adds nothing.
      return HasConditionOfKind(node, TriggerKind::And);
    case TriggerKind::Or:
      return HasConditionOfKind(node, TriggerKind::Or);
    default:
      return false;
  }
}

bool ParameterRepeated(const tEvent& event, const RuleContext& context, std::string&) {
  // Flags of 72 (8 and 64) answer yes to mask 8 or 64 and no to mask 16.
  return (event.RepeatFlags & context.RepeatMask) != 0;
}

bool RevoltWithReligionChange(const tEvent& event, const RuleContext&, std::string&) {
  for (const tAction* action : event.Actions())
    if (action != nullptr && ChangesReligionWithRevolt(*action)) return true;
  return false;
}

bool CountryWithItself(const tEvent& event, const RuleContext&, std::string&) {
  // Without this, an event with no country would match each command that has no country.
  if (event.Country.empty()) return false;
  return AnyCommand(event,
                    [&](const tCommand& command) { return command.Country == event.Country; });
}

bool OperationsWithNewCountry(const tEvent& event, const RuleContext&, std::string&) {
  // A choice that creates no country says nothing about the later choices,
  // so it is passed over rather than ending the search.
  for (const tAction* action : event.Actions())
    if (action != nullptr && CommandsNewCountry(*action)) return true;
  return false;
}

bool SingleOperandAndOr(const tEvent& event, const RuleContext&, std::string&) {
  return AnyTriggerNode(event, HasSingleOperand);
}

bool RedundantOrUnderNot(const tEvent& event, const RuleContext&, std::string&) {
  return AnyTriggerNode(event, IsNotOverOr);
}

bool NestedSameBrackets(const tEvent& event, const RuleContext&, std::string&) {
  return AnyTriggerNode(event, NestsSameBracket);
}
