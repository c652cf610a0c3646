#include "check/FindingPlaces.h"

#include <charconv>

#include "model/TriggerWalk.h"

namespace {

// The sections whose element can be found again, by index of Sections().
enum Section : std::size_t {
  TestsUnknownEvent = 2,
  TriggersUnknownEvent = 3,
  RevoltWithReligionChange = 12,
  CountryWithItself = 13,
  TestsOwnExistence = 14,
  TestsOwnEvent = 15,
  TriggersItself = 16,
  OperatesOnNewCountry = 17,
  UnknownCountry = 18,
  SingleOperandAndOr = 20,
  RedundantOrUnderNot = 21,
  NestedSameBrackets = 22,
};

// The first item a detail lists ("ABC, DEF" gives "ABC").
std::string_view FirstItem(std::string_view detail) {
  return detail.substr(0, detail.find(", "));
}

// The first id a detail lists ("5, 77, 5" gives 5).
int32_t FirstId(std::string_view detail) {
  int32_t id = 0;
  std::from_chars(detail.data(), detail.data() + detail.size(), id);
  return id;
}

template <class Test>
int32_t NodeLine(const tEvent& event, Test test) {
  const tTrigger* node = FindTriggerNode(event.Trigger.get(), test);
  return node != nullptr ? node->Line : event.Line;
}

template <class Test>
int32_t CommandLine(const tEvent& event, Test test) {
  for (const tAction* action : event.Actions())
    if (action != nullptr)
      for (const tCommand& command : action->Commands)
        if (test(command)) return command.Line;
  return event.Line;
}

template <class Test>
int32_t ChoiceLine(const tEvent& event, Test test) {
  for (const tAction* action : event.Actions())
    if (action != nullptr && test(*action)) return action->Line;
  return event.Line;
}

bool HasCommand(const tAction& action, CommandKind kind) {
  for (const tCommand& command : action.Commands)
    if (command.Kind == kind) return true;
  return false;
}

bool HasCondition(const tTrigger& node, TriggerKind kind) {
  for (const tTrigger& condition : node.Conditions)
    if (condition.Kind == kind) return true;
  return false;
}

bool IsEventTest(const tTrigger& node, int32_t id) {
  return node.Kind == TriggerKind::Event && node.Number == id;
}

}  // namespace

int32_t HitLine(std::size_t section, const tEvent& event, std::string_view detail) {
  switch (section) {
    case TestsUnknownEvent:
      return NodeLine(event,
                      [id = FirstId(detail)](const tTrigger& n) { return IsEventTest(n, id); });
    case TriggersUnknownEvent:
      return CommandLine(event, [id = FirstId(detail)](const tCommand& c) {
        return c.Kind == CommandKind::Trigger && c.Number == id;
      });
    case RevoltWithReligionChange:
      return ChoiceLine(event, [](const tAction& a) {
        return HasCommand(a, CommandKind::Religion) && HasCommand(a, CommandKind::ReligiousRevolt);
      });
    case CountryWithItself:
      return CommandLine(event, [&](const tCommand& c) { return c.Country == event.Country; });
    case TestsOwnExistence:
      return NodeLine(event, [&](const tTrigger& n) {
        return n.Kind == TriggerKind::Exists && n.Country == event.Country;
      });
    case TestsOwnEvent:
      return NodeLine(event, [&](const tTrigger& n) { return IsEventTest(n, event.Id); });
    case TriggersItself:
      return CommandLine(event, [&](const tCommand& c) {
        return (c.Kind == CommandKind::Trigger || c.Kind == CommandKind::SleepEvent) &&
               c.Number == event.Id;
      });
    case OperatesOnNewCountry:
      return ChoiceLine(event,
                        [](const tAction& a) { return HasCommand(a, CommandKind::Independence); });
    case UnknownCountry: {
      // The tags are listed in the order the rule looks at them: the
      // event's own, those of the trigger, those of the commands.
      std::string_view tag = FirstItem(detail);
      if (event.Country == tag) return event.Line;
      const auto namesTag = [&](const tTrigger& n) { return n.Country == tag; };
      if (const tTrigger* node = FindTriggerNode(event.Trigger.get(), namesTag)) return node->Line;
      return CommandLine(event, [&](const tCommand& c) { return c.Country == tag; });
    }
    case SingleOperandAndOr:
      return NodeLine(event, [](const tTrigger& n) {
        return (n.Kind == TriggerKind::And || n.Kind == TriggerKind::Or) &&
               n.Conditions.Count() < 2;
      });
    case RedundantOrUnderNot:
      return NodeLine(event, [](const tTrigger& n) {
        return n.Kind == TriggerKind::Not && n.Conditions.Count() == 1 &&
               n.Conditions.ItemAt(0)->Kind == TriggerKind::Or;
      });
    case NestedSameBrackets:
      return NodeLine(event, [](const tTrigger& n) {
        if (n.Kind == TriggerKind::Trigger || n.Kind == TriggerKind::And)
          return HasCondition(n, TriggerKind::And);
        return n.Kind == TriggerKind::Or && HasCondition(n, TriggerKind::Or);
      });
    default:
      return event.Line;
  }
}
