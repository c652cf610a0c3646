/*
 * Checks the structure rules on events built from short script texts. Most tests are tables of a
 * description, an event and the expected answer, run through one helper; the repeated-parameter
 * test has its own loop, because its answer also depends on the mask in the context. Near misses
 * stand beside the hits, so a rule that grows too broad fails as surely as one that grows too
 * narrow.
 */
#include "check/StructureRules.h"

#include <gtest/gtest.h>

#include <set>

#include "check/RulesTestSupport.h"

using namespace rules_test;

namespace {

// An empty context is enough here: the rules passed in leave that parameter unnamed and cannot
// read it.
void Expect(SectionRule rule, const std::vector<RuleCase>& cases) {
  ExpectRuleCases(rule, cases, RuleContext{});
}

// The conditions land directly in the event's root trigger block, which is itself a node of kind
// Trigger. An "and" given here is therefore already nested in a trigger.
std::string WithTrigger(std::string_view conditions) {
  return Event(1, "trigger = { " + std::string(conditions) + " }");
}

}  // namespace

// Every body is tried under each mask, so a bit set for the wrong parameter fails twice: once
// where it is missing and once where it turns up.
TEST(StructureRulesTest, ParameterRepeatedAsksAboutItsMaskOnly) {
  struct Case {
    const char* What;
    std::string Body;
    std::set<uint16_t> Masks;  // the masks under which the event is listed
  };
  // The masks are written as numbers, not as RepeatBit names, so renumbering the bits shows up
  // here. "style and offset" interleaves two repeated parameters and expects both bits, 8 and 64,
  // from one event. In the zero case the second value is the first to count, so neither parameter
  // is repeated.
  const Case cases[] = {
      {"random", "random = no\nrandom = yes", {1}},
      {"name", "name = A\nname = B", {2}},
      {"desc", "desc = A\ndesc = B", {4}},
      {"style and offset", "style = 3\noffset = 2\nstyle = 4\noffset = 5", {8, 64}},
      {"date", "date = { year = 1500 }\ndate = { year = 1600 }", {16}},
      {"deathdate", "deathdate = { year = 1500 }\ndeathdate = { year = 1600 }", {32}},
      {"trigger", "trigger = { ai = yes }\ntrigger = { ai = no }", {128}},
      {"a value of 0 is no value", "style = 0\nstyle = 3\noffset = 0\noffset = 1", {}},
      {"nothing repeated", "random = yes\nname = A\ndesc = B\ntrigger = { ai = yes }", {}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<tEventCollection> events = EventsOf(Event(1, c.Body));
    // Doubling from 1 to 128 gives the eight single-bit masks; the next value, 256, ends the loop
    // and still fits in 16 bits.
    for (uint16_t mask = 1; mask <= 128; mask <<= 1) {
      RuleContext context;
      context.RepeatMask = mask;
      std::string detail;
      EXPECT_EQ(ParameterRepeated(EventWithId(*events, 1), context, detail),
                c.Masks.count(mask) > 0)
          << c.What << ", mask " << mask;
      // The rule must leave detail empty on a hit as well as on a miss.
      EXPECT_EQ(detail, "");
    }
  }
}

TEST(StructureRulesTest, ChoicesThatContradictThemselves) {
  const std::string religion = Command("religion", "catholic");
  const std::string revolt = Command("religiousrevolt", "12");
  // The first case puts the revolt before the religion with another command between them, so
  // neither order nor adjacency may matter. The "in two choices" case has both commands in the
  // event but not in one choice, which must not count.
  Expect(
      RevoltWithReligionChange,
      {
          {"revolt, then religion",
           Event(1, Choice("action_a", revolt + " " + Command("cash", "", "5") + " " + religion)),
           true},
          {"in a later choice",
           Event(1,
                 Choice("action_a", religion) + "\n" + Choice("action_c", religion + " " + revolt)),
           true},
          {"in two choices",
           Event(1, Choice("action_a", religion) + "\n" + Choice("action_b", revolt)), false},
          {"religion only", Event(1, Choice("action_a", religion + " " + religion)), false},
          {"revolt only", Event(1, Choice("action_d", revolt)), false},
      });
  // Tags match in either letter case, whichever side is in lower case. The condition case names
  // the own country only in the trigger, and the last case has a command with a tag but no event
  // country to compare it with.
  Expect(CountryWithItself,
         {
             {"own tag",
              Event(1, "country = swe\n" + Choice("action_a", Command("alliance", "SWE"))), true},
             {"own tag in lower case",
              Event(1, "country = SWE\n" + Choice("action_a", Command("alliance", "swe"))), true},
             {"any kind with a tag, any choice",
              Event(1, "country = SWE\n" + Choice("action_a", Command("war", "NOR")) + "\n" +
                           Choice("action_b", Command("secedeprovince", "swe", "12"))),
              true},
             {"another tag",
              Event(1, "country = SWE\n" + Choice("action_a", Command("war", "NOR"))), false},
             {"a condition does not count", Event(1, "country = SWE\ntrigger = { exists = SWE }"),
              false},
             {"no country", Event(1, Choice("action_a", Command("alliance", "SWE"))), false},
         });
}

TEST(StructureRulesTest, OperationsWithNewCountry) {
  const std::string newNor = Command("independence", "NOR");
  // The tag is that of the first independence command in the choice. With NOR, then DAN, then a
  // war on DAN, the rule looks for operations on NOR and finds none. A war on NOR in another
  // choice is no hit either, since each choice is judged alone.
  Expect(
      OperationsWithNewCountry,
      {
          {"war on the new country",
           Event(1, Choice("action_a", newNor + " " + Command("war", "nor"))), true},
          {"operation before the independence",
           Event(1, Choice("action_a", Command("relation", "NOR", "50") + " " + newNor)), true},
          {"no action_a", Event(1, Choice("action_b", newNor + " " + Command("alliance", "NOR"))),
           true},
          // A choice without "independence" does not stop the search.
          {"after a choice without independence",
           Event(1, Choice("action_a", Command("alliance", "NOR")) + "\n" +
                        Choice("action_b", newNor + " " + Command("alliance", "NOR"))),
           true},
          {"two independence commands", Event(1, Choice("action_a", newNor + " " + newNor)), false},
          {"another country", Event(1, Choice("action_a", newNor + " " + Command("war", "SWE"))),
           false},
          {"only the first independence counts",
           Event(1, Choice("action_a", newNor + " " + Command("independence", "DAN") + " " +
                                           Command("war", "DAN"))),
           false},
          {"operation in another choice",
           Event(1, Choice("action_a", newNor) + "\n" + Choice("action_b", Command("war", "NOR"))),
           false},
          {"no choice", Event(1, "country = NOR"), false},
      });
}

TEST(StructureRulesTest, RedundantBrackets) {
  // Both zero and one condition are too few for an "and" or "or". A "not" or a trigger block with
  // one condition is normal, and so is an empty root. The deep case hides its "or" under an "and",
  // a "not" and a trigger, so the rule must visit nodes at every level.
  Expect(SingleOperandAndOr,
         {
             {"empty and", WithTrigger("and = { }"), true},
             {"or with one condition", WithTrigger("or = { ai = yes }"), true},
             {"deep", WithTrigger("and = { ai = yes not = { trigger = { or = { ai = no } } } }"),
              true},
             {"and with two", WithTrigger("and = { ai = yes atwar = no }"), false},
             {"not with one", WithTrigger("not = { ai = yes }"), false},
             {"trigger with one", WithTrigger("trigger = { ai = yes }"), false},
             {"empty root", WithTrigger(""), false},
             {"no trigger", Event(1, ""), false},
         });
  // The deep case holds an "or" with a single condition: the rule looks at the kind of the only
  // child, not at how much that child holds. A second condition beside the "or" makes the answer
  // no.
  Expect(
      RedundantOrUnderNot,
      {
          {"not holding only an or", WithTrigger("not = { or = { ai = yes atwar = no } }"), true},
          {"deep", WithTrigger("and = { ai = yes not = { or = { ai = no } } }"), true},
          {"not holding an or and more", WithTrigger("not = { or = { ai = yes } ai = no }"), false},
          {"not holding only an and", WithTrigger("not = { and = { ai = yes ai = no } }"), false},
          {"or under the root", WithTrigger("or = { ai = yes ai = no }"), false},
          {"no trigger", Event(1, ""), false},
      });
  // Only a bracket and its direct parent are compared, so an "or" in an "and" in an "or" is no
  // hit. In the "and in and" case the outer "and" sits under an "or" and passes; the inner one
  // makes the hit.
  Expect(
      NestedSameBrackets,
      {
          {"and in the root", WithTrigger("and = { ai = yes atwar = no }"), true},
          {"and in and", WithTrigger("or = { and = { ai = no and = { ai = yes } } ai = no }"),
           true},
          {"or in or", WithTrigger("ai = no or = { ai = yes or = { ai = yes ai = no } }"), true},
          {"and in a nested trigger", WithTrigger("not = { trigger = { and = { ai = yes } } }"),
           true},
          {"or in the root", WithTrigger("or = { ai = yes atwar = no }"), false},
          {"not in not", WithTrigger("not = { not = { ai = yes } }"), false},
          {"and in or", WithTrigger("or = { and = { ai = yes } ai = no }"), false},
          {"or in and in or", WithTrigger("or = { and = { or = { ai = yes ai = no } } }"), false},
          {"no trigger", Event(1, ""), false},
      });
}
