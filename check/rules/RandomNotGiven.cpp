// An event without any "random" key.
#include "check/rules/Sections.h"

namespace {

tFound RandomNotGiven(const tEvent& event, const tRuleContext&, std::string&) {
  // 0 stands for a missing key. "random = no" is kept as another value, so it is no hit here,
  // though NoScopeNotRandom treats both alike.
  return event.Random == 0 ? tFound(&event) : tFound();
}

}  // namespace

const tSection sections::kRandomNotGiven{
    .Text = {"EVC002", "random-not-given", Ru<"Случайность не указана">(),
             "Does not say whether it is random"},
    .Help = "Add \"random = yes\" or \"random = no\".",
    .Rule = RandomNotGiven,
    .PointsAt = "the event",
};
