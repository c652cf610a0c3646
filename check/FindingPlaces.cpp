/*
 * Finds the line a section hit points at by looking its element up again in the event. HitLine
 * turns the section index into a test, made from the event itself or from the first item of the
 * rule's detail, and NodeLine, CommandLine or ChoiceLine returns the line of a trigger node,
 * command or choice that passes it. Nothing is stored, and a search without a match falls back to
 * the line of the event.
 */
#include "check/FindingPlaces.h"

#include <charconv>

#include "check/StructureRules.h"
#include "model/TriggerWalk.h"

namespace {

// The sections whose element can be found again, by index of Sections().
enum class Section : std::size_t {
  // The numbers must follow the order of Sections(): a section put in before one of these shifts
  // it, and HitLine would then search for the wrong element without any error. Index 19 has no
  // name here, so its hits get the line of the event.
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
  // from_chars stops at the comma, and leaves id at 0 when the detail does not begin with a
  // number.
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
  // Null entries are skipped; the first command that passes wins, in the order of the actions.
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

bool IsEventTest(const tTrigger& node, int32_t id) {
  return node.Kind == TriggerKind::Event && node.Number == id;
}

}  // namespace

int32_t HitLine(std::size_t section, const tEvent& event, std::string_view detail) {
  switch (static_cast<Section>(section)) {
    case Section::TestsUnknownEvent:
      return NodeLine(event,
                      [id = FirstId(detail)](const tTrigger& n) { return IsEventTest(n, id); });
    case Section::TriggersUnknownEvent:
      return CommandLine(event, [id = FirstId(detail)](const tCommand& c) {
        return c.Kind == CommandKind::Trigger && c.Number == id;
      });
    case Section::RevoltWithReligionChange:
      return ChoiceLine(event, ChangesReligionWithRevolt);
    case Section::CountryWithItself:
      return CommandLine(event, [&](const tCommand& c) { return c.Country == event.Country; });
    case Section::TestsOwnExistence:
      return NodeLine(event, [&](const tTrigger& n) {
        return n.Kind == TriggerKind::Exists && n.Country == event.Country;
      });
    case Section::TestsOwnEvent:
      return NodeLine(event, [&](const tTrigger& n) { return IsEventTest(n, event.Id); });
    case Section::TriggersItself:
      return CommandLine(event, [&](const tCommand& c) {
        // Either kind of command can name the event itself, so both are searched.
        return (c.Kind == CommandKind::Trigger || c.Kind == CommandKind::SleepEvent) &&
               c.Number == event.Id;
      });
    case Section::OperatesOnNewCountry:
      return ChoiceLine(event, CommandsNewCountry);
    case Section::UnknownCountry: {
      // The tags are listed in the order the rule looks at them: the
      // event's own, those of the trigger, those of the commands.
      std::string_view tag = FirstItem(detail);
      // Just the first tag is looked for: with "ABC, DEF" an event of country ABC gives its own
      // line, and DEF is not searched.
      if (event.Country == tag) return event.Line;
      const auto namesTag = [&](const tTrigger& n) { return n.Country == tag; };
      if (const tTrigger* node = FindTriggerNode(event.Trigger.get(), namesTag)) return node->Line;
      return CommandLine(event, [&](const tCommand& c) { return c.Country == tag; });
    }
    case Section::SingleOperandAndOr:
      return NodeLine(event, HasSingleOperand);
    case Section::RedundantOrUnderNot:
      return NodeLine(event, IsNotOverOr);
    case Section::NestedSameBrackets:
      return NodeLine(event, NestsSameBracket);
    default:
      return event.Line;
  }
}
