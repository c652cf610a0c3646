// The rules about an event's scope and about what it refers to: other
// events, itself, country tags and text keys.
#include <gtest/gtest.h>

#include "check/RulesTestSupport.h"
#include "check/rules/Sections.h"

using namespace rules_test;
using namespace sections;

namespace {

// Holds the tags and text keys that the rules look up. GoogleTest makes a new fixture for each
// test, so no test sees what another one left.
class ReferenceRulesTest : public ::testing::Test {
 protected:
  // Runs one section's rule over its cases. A case gives a name, a script, whether a hit is
  // expected and, where it matters, the detail the rule must leave. KnownIds is not set here,
  // since the ids depend on the events of each script.
  void Expect(const tSection& section, const std::vector<RuleCase>& cases) {
    tRuleContext context;
    context.KnownTags = &knownTags_;
    context.TextKeys = textKeys_.get();
    ExpectRuleCases(section, cases, context);
  }

  // Must stay declared before knownTags_: members are initialized in order of declaration, and the
  // next one dereferences this pointer.
  std::unique_ptr<tCountryCollection> countries_ = CountriesOf({"SWE", "NOR", "FRA", "ENG"});
  tTagSet knownTags_{*countries_};
  // The last key is a Cyrillic word in the game's ANSI code page (1251).
  std::unique_ptr<tStrings> textKeys_ =
      TextKeysOf({"EVT_NAME", "EVT_DESC", "ACT_A", "ACT_B", "\xC8\xCC\xDF"});
};

// Text keys that are all present, for rules that are not about text.
constexpr const char* kTexts = "name = EVT_NAME\ndesc = EVT_DESC";

}  // namespace

TEST_F(ReferenceRulesTest, Scope) {
  // A hit needs all three to be absent: country, province and a "yes" for random. "province = 0"
  // equals no province, and YES counts as yes.
  Expect(kNoScopeNotRandom, {
                                {"random no, no scope", Event(1, "random = no"), true},
                                {"no random key, no scope", Event(1, ""), true},
                                {"random yes", Event(1, "random = yes"), false},
                                {"random YES", Event(1, "random = YES"), false},
                                {"country", Event(1, "country = swe"), false},
                                {"province", Event(1, "province = 12"), false},
                                {"province 0 is none", Event(1, "province = 0\nrandom = no"), true},
                            });
  // Only a missing key is a hit. With "random = no" followed by "random = x" the first value
  // stays, so the event still says whether it is random.
  Expect(kRandomNotGiven,
         {
             {"no random key", Event(1, "country = SWE"), true},
             {"random no", Event(1, "random = no"), false},
             {"random yes", Event(1, "random = yes"), false},
             {"repeated keeps the first", Event(1, "random = no\nrandom = x"), false},
         });
}

TEST_F(ReferenceRulesTest, TestsUnknownEvent) {
  // With event 1 of each script the known ids are 1, 2 and -7.
  const std::string others = Event(2, "") + Event(-7, "");
  // The detail follows the walk through the trigger and drops no repeats: 5, then 77 and 5 inside
  // the "or", give "5, 77, 5". Brackets make no difference, so an id under a "not" counts too. Of
  // -4 and -7 only -4 is listed, as event -7 exists.
  Expect(
      kTestsUnknownEvent,
      {
          {"walk order, repeats kept",
           Event(1, "trigger = { event = 5 or = { event = 77 event = 5 } }") + others, true,
           "5, 77, 5"},
          {"under not", Event(1, "trigger = { not = { event = 9 } }") + others, true, "9"},
          {"negative id", Event(1, "trigger = { event = -4 event = -7 }") + others, true, "-4"},
          {"only the unknown ones", Event(1, "trigger = { event = 2 event = 3 }") + others, true,
           "3"},
          {"known ids and itself", Event(1, "trigger = { event = 2 event = 1 }") + others, false},
          {"commands do not count", Event(1, Choice("action_a", Command("trigger", "9"))) + others,
           false},
          {"no trigger", Event(1, "") + others, false},
      });
}

TEST_F(ReferenceRulesTest, TriggersUnknownEvent) {
  const std::string others = Event(2, "");
  // Choices are read from A to D, and the absent action_b is skipped: 9 from action_a, then -8 and
  // 9 from action_c, while 2 is known and left out. The ids of sleepevent commands and of trigger
  // conditions are not looked at by this rule.
  Expect(
      kTriggersUnknownEvent,
      {
          {"every choice, in order",
           Event(1,
                 Choice("action_a", Command("trigger", "9")) + "\n" +
                     Choice("action_c", Command("trigger", "2") + " " + Command("trigger", "-8") +
                                            " " + Command("trigger", "9"))) +
               others,
           true, "9, -8, 9"},
          {"own id exists", Event(1, Choice("action_a", Command("trigger", "1"))) + others, false},
          {"sleepevent is not examined",
           Event(1, Choice("action_b", Command("sleepevent", "9"))) + others, false},
          {"trigger conditions do not count", Event(1, "trigger = { event = 9 }") + others, false},
      });
}

TEST_F(ReferenceRulesTest, OwnCountryAndOwnEvent) {
  // Tags match whatever their case and at any depth of the tree, but only in an "exists"
  // condition: "neighbour = SWE" names the same tag and is no hit. An event without a country has
  // no own tag to test.
  Expect(
      kTestsOwnExistence,
      {
          {"own tag in other case", Event(1, "country = SWE\ntrigger = { exists = swe }"), true},
          {"deep in the tree",
           Event(1,
                 "country = swe\ntrigger = { exists = NOR or = { ai = yes not = { exists = "
                 "SWE } } }"),
           true},
          {"another tag", Event(1, "country = SWE\ntrigger = { exists = NOR }"), false},
          {"same tag, other kind", Event(1, "country = SWE\ntrigger = { neighbour = SWE }"), false},
          {"no country", Event(1, "trigger = { exists = SWE }"), false},
          {"no trigger", Event(1, "country = SWE"), false},
      });
  // Unlike the rule above, this one needs no country. The kind of the condition matters as well as
  // the number, so "year = 1" in event 1 is no hit.
  Expect(kTestsOwnEvent,
         {
             {"own id", Event(1, "trigger = { and = { event = 1 } }"), true},
             {"own id without a country", Event(1, "trigger = { not = { event = 1 } }"), true},
             {"other id", Event(1, "trigger = { event = 2 }") + Event(2, ""), false},
             {"own id as another number", Event(1, "trigger = { year = 1 }"), false},
             {"no trigger", Event(1, Choice("action_a", Command("trigger", "1"))), false},
         });
}

TEST_F(ReferenceRulesTest, TriggersItself) {
  // Needs a country: the same trigger command in an event without one is no hit. Both trigger and
  // sleepevent count, while "leader" with the number 1 does not. A first choice that triggers
  // event 2 does not end the search, so action_d is still found.
  Expect(kTriggersItself,
         {
             {"trigger command",
              Event(1, "country = SWE\n" + Choice("action_a", Command("trigger", "1"))), true},
             {"sleepevent command",
              Event(1, "country = SWE\n" + Choice("action_b", Command("sleepevent", "1"))), true},
             {"in the last choice",
              Event(1, "country = SWE\n" + Choice("action_a", Command("trigger", "2")) + "\n" +
                           Choice("action_d", Command("trigger", "1"))),
              true},
             {"no country", Event(1, Choice("action_a", Command("trigger", "1"))), false},
             {"another id",
              Event(1, "country = SWE\n" + Choice("action_a", Command("trigger", "2"))), false},
             {"own id as another number",
              Event(1, "country = SWE\n" + Choice("action_a", Command("leader", "1"))), false},
             {"condition only", Event(1, "country = SWE\ntrigger = { event = 1 }"), false},
         });
}

TEST_F(ReferenceRulesTest, UnknownCountry) {
  // Tags are listed in upper case: the event's country first, then the trigger's, then the
  // commands', with XXB twice because it occurs twice. Of the negative values tried, -2 is listed
  // as unknown, while -1, -3 and -6 are passed over. In an "alliance" condition only the first
  // country is examined. Quotes are part of the tag, so a quoted swe does not match the known SWE.
  Expect(kUnknownCountry,
         {
             {"event, trigger, commands, in order, as often as they occur",
              Event(1,
                    "country = xxa\ntrigger = { exists = XXB and = { exists = XXC exists = XXB "
                    "} }\n" +
                        Choice("action_a", Command("war", "xxd")) + "\n" +
                        Choice("action_b", Command("alliance", "XXE"))),
              true, "XXA, XXB, XXC, XXB, XXD, XXE"},
             {"-2 is a candidate",
              Event(1, "country = -2\n" + Choice("action_a", Command("alliance", "ABC"))), true,
              "-2, ABC"},
             {"-1, -3 and -6 are not",
              Event(1, "country = -1\ntrigger = { exists = -3 }\n" +
                           Choice("action_a", Command("war", "-6"))),
              false},
             {"first of a pair",
              Event(1, "trigger = { alliance = { country = XYZ country = SWE } }"), true, "XYZ"},
             {"second of a pair is not",
              Event(1, "trigger = { alliance = { country = SWE country = XYZ } }"), false},
             {"tag of a province condition",
              Event(1, "trigger = { control = { province = 12 data = qqq } }"), true, "QQQ"},
             {"quotes stay", Event(1, "country = \"swe\""), true, "\"SWE\""},
             {"all known",
              Event(1, "country = swe\ntrigger = { exists = nor }\n" +
                           Choice("action_a", Command("casusbelli", "FRA", "5"))),
              false},
         });
}

TEST_F(ReferenceRulesTest, TextMissing) {
  // Keys go in the order name, desc, then the choices. The lookup ignores quotes and case, but the
  // detail shows the key as the script has it. A missing key is listed as an empty item: action_b
  // has no name, so after NO_A only the separator follows, giving "NO_A, ". With a lone missing
  // desc the detail is empty although the rule hits, so an empty detail does not mean there was no
  // hit.
  Expect(kTextMissing,
         {
             {"all present", Event(1, kTexts), false},
             {"quotes and case do not matter",
              Event(1, "name = \"evt_name\"\ndesc = Evt_Desc\n" +
                           Choice("action_a", "name = \"ACT_A\"") + "\n" +
                           Choice("action_b", "name = act_b")),
              false},
             {"missing keys in order, quotes kept",
              Event(1, "name = \"NO_NAME\"\ndesc = NO_DESC\n" + Choice("action_b", "name = ACT_B") +
                           "\n" + Choice("action_c", "name = NO_C")),
              true, "\"NO_NAME\", NO_DESC, NO_C"},
             {"no desc counts as an empty key", Event(1, "name = EVT_NAME"), true, ""},
             {"a choice without a name too",
              Event(1, std::string(kTexts) + "\n" + Choice("action_a", "name = NO_A") + "\n" +
                           Choice("action_b", Command("cash", "", "5"))),
              true, "NO_A, "},
             {"an ANSI key is looked up as written",
              Event(1, "name = \xC8\xCC\xDF\ndesc = EVT_DESC"), false},
             {"and listed as written", Event(1, "name = \"\xC4\xC0\"\ndesc = EVT_DESC"), true,
              "\"\xC4\xC0\""},
         });
}
