// An event that is neither of a country nor of a province, and not random:
// only a trigger command can fire it.
#include "check/rules/Sections.h"
#include "script/ScriptValues.h"

namespace {

tFound NoScopeNotRandom(const tEvent& event, const tRuleContext&, std::string&) {
  bool hit = event.Country.empty() && event.Province == 0 && event.Random != kYes;
  return hit ? tFound(&event) : tFound();
}

}  // namespace

const tSection sections::kNoScopeNotRandom{
    .Text = {"EVC001", "no-scope-not-random", Ru<"Ни страны, ни провинции, не случайное">(),
             "Neither a country nor a province, and not random"},
    .Help =
        "Give the event a country or a province, or make it random; otherwise only a trigger "
        "can fire it.",
    .Rule = NoScopeNotRandom,
    .PointsAt = "the event",
};
