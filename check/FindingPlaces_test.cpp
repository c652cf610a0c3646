#include "check/FindingPlaces.h"

#include <gtest/gtest.h>

#include <string>

#include "check/RulesTestSupport.h"
#include "check/Sections.h"
#include "check/StructureRules.h"

namespace {

using rules_test::Choice;
using rules_test::Command;
using rules_test::Event;
using rules_test::EventsOf;
using rules_test::EventWithId;

std::size_t SectionOf(SectionRule rule) {
  for (std::size_t i = 0; i < Sections().size(); ++i)
    if (Sections()[i].Rule == rule) return i;
  ADD_FAILURE() << "no section has the rule";
  return 0;
}

// A finding points at the element that breaks its rule, not at the first
// one of its kind: in each script here an element of the same kind that
// keeps the rule comes first. The event's block starts on line 1, its id is
// line 2, the body lines follow.
TEST(FindingPlaces, AHitPointsAtTheElementThatBreaksTheRule) {
  struct Case {
    const char* name;
    SectionRule rule;
    std::string body;
    int32_t line;
  };
  const std::string newNor = Command("independence", "NOR");
  const Case cases[] = {
      {"a new country given commands", OperationsWithNewCountry,
       Choice("action_a", newNor) + "\n" +
           Choice("action_b", newNor + " " + Command("war", "NOR")),
       4},
      {"an or under a not", RedundantOrUnderNot,
       "trigger = {\n  not = { ai = yes }\n  not = { or = { ai = no } }\n}", 5},
      {"a bracket with one operand", SingleOperandAndOr,
       "trigger = {\n  and = { ai = yes ai = no }\n  or = { ai = no }\n}", 5},
      {"the same bracket inside", NestedSameBrackets,
       "trigger = {\n  or = { ai = yes ai = no }\n  or = { or = { ai = no } }\n}", 5},
  };
  for (const Case& c : cases) {
    auto events = EventsOf(Event(1, c.body));
    const tEvent& event = EventWithId(*events, 1);
    EXPECT_EQ(HitLine(SectionOf(c.rule), event, ""), c.line) << c.name;
  }
}

}  // namespace
