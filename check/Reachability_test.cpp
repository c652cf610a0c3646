#include "check/Reachability.h"

#include <gtest/gtest.h>

#include "check/RulesTestSupport.h"

using namespace rules_test;

namespace {

std::string Triggers(int target) {
  return Choice("action_a", Command("trigger", std::to_string(target)));
}

std::string SummaryOf(const std::string& script) {
  std::unique_ptr<tEventCollection> events = EventsOf(script);
  return ReportOf([&](tFindings& report) { report.Summary(Reachability(*events)); });
}

}  // namespace

TEST(ReachabilityTest, PrintsTheSummary) {
  struct Case {
    const char* What;
    std::string Script;
    std::string Expected;  // UTF-8, "\n" line ends
  };
  const Case cases[] = {
      {"empty set", "", "Могут случиться - 0\n"},
      {"all dated or random", Event(1, "random = yes") + Event(2, "date = { year = 1500 }"),
       "Могут случиться - 2\n"},
      {"a chain to any depth, from any choice",
       Event(1, "random = yes\n" + Triggers(2)) +
           Event(2, Choice("action_d", Command("trigger", "3"))) + Event(3, ""),
       "Могут случиться - 3\n"},
      {"both groups",
       // 1 starts by itself and triggers 404, which is not loaded; 5 is named
       // by nothing; 6 only by 5; 7 only by itself; 8 is not random; 9 is
       // named by a sleepevent and a condition only.
       Event(1, "random = yes\n" + Choice("action_a", Command("trigger", "404") + " " +
                                                          Command("sleepevent", "9"))) +
           Event(5, Triggers(6)) + Event(6, "") + Event(7, Triggers(7)) + Event(8, "random = no") +
           Event(9, "") + Event(10, "trigger = { event = 9 }\nrandom = yes"),
       "Могут случиться - 2\n"
       "Не могут случиться:\n"
       "Нетриггеримые: 5, 8, 9, \n"
       "Всего - 3\n"
       "Триггеримые: 6, 7, \n"
       "Всего - 2\n"
       "Всего - 5\n"
       "\n"},
      {"several commands of several choices, between events with none",
       Event(1, "random = yes\n" +
                    Choice("action_a", Command("trigger", "2") + " " + Command("trigger", "3")) +
                    Choice("action_b", Command("trigger", "3"))) +
           Event(2, "") + Event(3, "") + Event(4, Triggers(5)) + Event(5, ""),
       "Могут случиться - 3\n"
       "Не могут случиться:\n"
       "Нетриггеримые: 4, \n"
       "Всего - 1\n"
       "Триггеримые: 5, \n"
       "Всего - 1\n"
       "Всего - 2\n"
       "\n"},
      {"an empty group keeps its lines, negative ids first",
       Event(3, "random = yes") + Event(-5, "") + Event(-1, ""),
       "Могут случиться - 1\n"
       "Не могут случиться:\n"
       "Нетриггеримые: -5, -1, \n"
       "Всего - 2\n"
       "Триггеримые: \n"
       "Всего - 0\n"
       "Всего - 2\n"
       "\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(SummaryOf(c.Script), ConsoleText(c.Expected)) << c.What;
}

// Each event triggers the one with the next lower id, the order in which a
// pass over the set in ascending order gains one event per pass.
TEST(ReachabilityTest, FollowsAReverseChain) {
  const int length = 300;
  std::string fromTop, fromBottom;
  for (int id = 1; id <= length; ++id) {
    std::string choice = id > 1 ? Triggers(id - 1) : "";
    fromTop += Event(id, (id == length ? "random = yes\n" : "") + choice);
    fromBottom += Event(id, (id == 1 ? "random = yes\n" : "") + choice);
  }
  EXPECT_EQ(SummaryOf(fromTop), ConsoleText("Могут случиться - " + std::to_string(length) + "\n"));

  // Only the bottom one can happen; all the others are triggered except the top one.
  std::string triggered;
  for (int id = 2; id < length; ++id) triggered += std::to_string(id) + ", ";
  EXPECT_EQ(SummaryOf(fromBottom),
            ConsoleText("Могут случиться - 1\nНе могут случиться:\nНетриггеримые: " +
                        std::to_string(length) + ", \nВсего - 1\nТриггеримые: " + triggered +
                        "\nВсего - " + std::to_string(length - 2) + "\nВсего - " +
                        std::to_string(length - 1) + "\n\n"));
}
