// Where a section's hit points: the element its rule found.
#include <gtest/gtest.h>

#include <string>

#include "check/RulesTestSupport.h"
#include "check/rules/Sections.h"

namespace {

using namespace rules_test;
using namespace sections;

// A finding points at the element that breaks its rule, not at the first
// one of its kind: in each script here an element of the same kind that
// keeps the rule comes first. The event's block starts on line 1, its id is
// line 2, the body lines follow.
TEST(FindingPlaces, AHitPointsAtTheElementThatBreaksTheRule) {
  // One script and the place its hit must have. The body is the inside of event 1, so body line n
  // stands on file line n + 2.
  struct Case {
    const char* name;
    const tSection& section;
    std::string body;
    int32_t line;
  };
  const std::string newNor = Command("independence", "NOR");
  const std::string religion = Command("religion", "pagan");
  const Case cases[] = {
      {"a new country given commands", kOperatesOnNewCountry,
       Choice("action_a", newNor) + "\n" + Choice("action_b", newNor + " " + Command("war", "NOR")),
       4},
      {"a revolt beside a change of religion", kRevoltWithReligionChange,
       Choice("action_a", religion) + "\n" +
           Choice("action_b", religion + " " + Command("religiousrevolt", "1")),
       4},
      {"an or under a not", kRedundantOrUnderNot,
       "trigger = {\n  not = { ai = yes }\n  not = { or = { ai = no } }\n}", 5},
      {"a bracket with one operand", kSingleOperandAndOr,
       "trigger = {\n  and = { ai = yes ai = no }\n  or = { ai = no }\n}", 5},
      {"the same bracket inside", kNestedSameBrackets,
       "trigger = {\n  or = { ai = yes ai = no }\n  or = { or = { ai = no } }\n}", 5},
      {"an unknown event tested", kTestsUnknownEvent,
       "trigger = {\n  event = 2\n  event = 3\n  event = 4\n}", 5},
      {"an unknown event triggered", kTriggersUnknownEvent,
       "action_a = {\n  command = { type = trigger which = 2 }\n"
       "  command = { type = trigger which = 9 }\n}",
       5},
      {"the own event tested", kTestsOwnEvent, "trigger = {\n  event = 2\n  event = 1\n}", 5},
      {"the own country tested", kTestsOwnExistence,
       "country = SWE\ntrigger = {\n  exists = NOR\n  exists = SWE\n}", 6},
      {"a command on the own country", kCountryWithItself,
       "country = SWE\naction_a = {\n  command = { type = war which = NOR }\n"
       "  command = { type = alliance which = SWE }\n}",
       6},
      {"the event triggered by itself", kTriggersItself,
       "country = SWE\naction_a = {\n  command = { type = trigger which = 2 }\n"
       "  command = { type = sleepevent which = 1 }\n}",
       6},
      {"an unknown tag of the event", kUnknownCountry, "country = XXX\ntrigger = { exists = YYY }",
       3},
      {"an unknown tag of a condition", kUnknownCountry,
       "country = SWE\ntrigger = {\n  exists = NOR\n  exists = YYY\n}\n" +
           Choice("action_a", Command("war", "ZZZ")),
       6},
      {"an unknown tag of a command", kUnknownCountry,
       "country = SWE\naction_a = {\n  command = { type = war which = NOR }\n"
       "  command = { type = war which = ZZZ }\n}",
       6},
      {"a missing text", kTextMissing, "name = K\ndesc = K\n" + Choice("action_a", "name = X"), 5},
      {"a missing description", kTextMissing,
       "name = K\ndesc = X\n" + Choice("action_a", "name = Y"), 4},
  };
  // SWE and NOR are the known tags and K the only known text key; XXX, YYY, ZZZ, X and Y in the
  // scripts are unknown for that reason.
  const auto countries = CountriesOf({"SWE", "NOR"});
  const tTagSet knownTags(*countries);
  const auto textKeys = TextKeysOf({"K"});
  for (const Case& c : cases) {
    // Event 2 follows event 1 in each script, so a reference to id 2 is a known one and only 3, 4
    // and 9 are unknown. Being last, it does not shift the lines of event 1.
    auto events = EventsOf(Event(1, c.body) + Event(2, ""));
    // Built anew for each script, because the ids come from its own events.
    const tKnownIds knownIds(*events);
    tRuleContext context{
        .KnownIds = &knownIds, .KnownTags = &knownTags, .TextKeys = textKeys.get()};
    // A rule expects an empty detail when it is called, so each case gets its own. What the rule
    // writes there is not compared in this test.
    std::string detail;
    const tFound found = c.section.Rule(EventWithId(*events, 1), context, detail);
    // A rule that finds nothing fails here and on the line below as well, where LineOf gives 0.
    // Neither check stops the loop, so the other cases still run.
    EXPECT_TRUE(IsHit(found)) << c.name;
    EXPECT_EQ(LineOf(found), c.line) << c.name;
  }
}

}  // namespace
