// The rules about an event's own structure: repeated parameters, choices
// whose commands contradict each other or aim at the wrong country, and
// redundant logical brackets in the trigger.
#include <gtest/gtest.h>

#include <set>

#include "check/RulesTestSupport.h"
#include "check/rules/Sections.h"

using namespace rules_test;
using namespace sections;

namespace {

// The context is empty, so only rules that read nothing but the event can be tested through this
// helper; a rule that consults known ids or reference data needs a filled one.
void Expect(const tSection& section, const std::vector<RuleCase>& cases) {
  ExpectRuleCases(section, cases, tRuleContext{});
}

// The conditions stand directly under the root of the trigger of event 1. An empty string gives a
// trigger whose root holds nothing, which is a different case from Event(1, "") with no trigger at
// all.
std::string WithTrigger(std::string_view conditions) {
  return Event(1, "trigger = { " + std::string(conditions) + " }");
}

}  // namespace

// Each body is put to all the sections of the list, not just the one it is meant for, so a case
// also fails when a section answers for another one's parameter.
TEST(StructureRulesTest, EachRepeatedParameterSectionAsksAboutItsParameterOnly) {
  const tSection* const repeated[] = {&kRandomRepeated, &kNameRepeated,   &kDescRepeated,
                                      &kStyleRepeated,  &kDateRepeated,   &kDeathDateRepeated,
                                      &kOffsetRepeated, &kTriggerRepeated};
  struct Case {
    const char* What;
    std::string Body;
    std::set<const tSection*> Hits;  // the sections that list the event
  };
  const Case cases[] = {
      {"random", "random = no\nrandom = yes", {&kRandomRepeated}},
      {"name", "name = A\nname = B", {&kNameRepeated}},
      {"desc", "desc = A\ndesc = B", {&kDescRepeated}},
      {"style and offset",
       "style = 3\noffset = 2\nstyle = 4\noffset = 5",
       {&kStyleRepeated, &kOffsetRepeated}},
      {"date", "date = { year = 1500 }\ndate = { year = 1600 }", {&kDateRepeated}},
      {"deathdate",
       "deathdate = { year = 1500 }\ndeathdate = { year = 1600 }",
       {&kDeathDateRepeated}},
      {"trigger", "trigger = { ai = yes }\ntrigger = { ai = no }", {&kTriggerRepeated}},
      {"a value of 0 is no value", "style = 0\nstyle = 3\noffset = 0\noffset = 1", {}},
      {"nothing repeated", "random = yes\nname = A\ndesc = B\ntrigger = { ai = yes }", {}},
  };
  for (const Case& c : cases) {
    // The collection has to outlive the checks below, since a hit holds a place inside the event.
    std::unique_ptr<tEventCollection> events = EventsOf(Event(1, c.Body));
    const tEvent& event = EventWithId(*events, 1);
    for (const tSection* section : repeated) {
      std::string detail;
      const tFound found = section->Rule(event, tRuleContext{}, detail);
      EXPECT_EQ(IsHit(found), c.Hits.count(section) > 0) << c.What << ", " << section->Text.Name;
      // A hit points at the key that gives the parameter again: the
      // second of its lines in the body, which starts on line 3.
      if (IsHit(found)) {
        // This relies on the section's name starting with the script key, followed by a hyphen. A
        // new section in the list has to keep to that form, or the search below looks for the
        // wrong key.
        const std::string key(section->Text.Name.substr(0, section->Text.Name.find('-')));
        std::vector<int32_t> lines;
        std::size_t start = 0;
        for (int32_t line = 3; start <= c.Body.size(); ++line) {
          // The comparison is anchored at the start of the line and includes " =", so the key
          // "date" does not match a "deathdate" line, nor a longer key that merely begins with the
          // same letters.
          if (c.Body.compare(start, key.size() + 2, key + " =") == 0) lines.push_back(line);
          start = c.Body.find('\n', start);
          // The break has to come before the increment: npos plus one wraps to 0, and the walk
          // would start again from the top without end.
          if (start == std::string::npos) break;
          ++start;
        }
        // An assertion that stops the test, because lines[1] would otherwise be read past the end
        // of the list.
        ASSERT_GE(lines.size(), 2u) << c.What;
        EXPECT_EQ(LineOf(found), lines[1]) << c.What << ", " << key;
      }
      // These rules say everything by the place they point at and leave the detail empty, with or
      // without a hit.
      EXPECT_EQ(detail, "");
    }
  }
}

TEST(StructureRulesTest, ChoicesThatContradictThemselves) {
  const std::string religion = Command("religion", "catholic");
  const std::string revolt = Command("religiousrevolt", "12");
  // Both commands must stand in one choice, in either order and with others between them. In the
  // second case action_a holds religion alone, so a rule that gave up after the first choice with
  // either command would miss action_c.
  Expect(
      kRevoltWithReligionChange,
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
  // The tags must match whichever side is written in lower case. The case with two choices puts a
  // harmless war on NOR first, so the hit can only come from the second choice.
  Expect(kCountryWithItself,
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
  // The first independence command sets the tag, and the other commands of its choice are held
  // against it, whether they stand before or after. With NOR and then DAN made independent, the
  // tag is NOR, so a war on DAN is no hit. A second independence of the same tag is not an
  // operation on it.
  Expect(
      kOperatesOnNewCountry,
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
  // In the deep case the outer and holds two conditions, so the hit can only come from the or
  // inside the nested trigger. The not and trigger brackets on the way hold one condition each and
  // do not count.
  Expect(kSingleOperandAndOr,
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
  // What matters is that the or is the only condition of the not; how many conditions the or
  // itself holds does not, being 2 in the first case and 1 in the deep one.
  Expect(
      kRedundantOrUnderNot,
      {
          {"not holding only an or", WithTrigger("not = { or = { ai = yes atwar = no } }"), true},
          {"deep", WithTrigger("and = { ai = yes not = { or = { ai = no } } }"), true},
          {"not holding an or and more", WithTrigger("not = { or = { ai = yes } ai = no }"), false},
          {"not holding only an and", WithTrigger("not = { and = { ai = yes ai = no } }"), false},
          {"or under the root", WithTrigger("or = { ai = yes ai = no }"), false},
          {"no trigger", Event(1, ""), false},
      });
  // The root and a nested trigger bracket act as an and here: an and directly inside either is a
  // hit, an or directly inside the root is not. Only the direct parent is compared, so an or
  // inside an and inside an or is no hit.
  Expect(
      kNestedSameBrackets,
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
