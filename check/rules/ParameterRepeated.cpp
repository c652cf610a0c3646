// A parameter of the event given more than once: one section for each
// parameter the event records as repeated (RepeatFlags). The hit points at
// the key that first gives it again.
#include "check/rules/Sections.h"

namespace {

template <uint16_t Bit>
tFound Repeated(const tEvent& event, const tRuleContext&, std::string&) {
  return (event.RepeatFlags & Bit) != 0 ? tFound(event.RepeatAt(Bit)) : tFound();
}

// Where the first value is the one kept.
constexpr std::string_view kFirstCounts =
    "Only the first value counts: delete the later one, or merge them if both were meant.";

template <uint16_t Bit>
constexpr tSection RepeatedSection(tMessage text, std::string_view help = kFirstCounts) {
  return {.Text = text, .Help = help, .Rule = Repeated<Bit>, .PointsAt = "the key that repeats it"};
}

}  // namespace

const tSection sections::kRandomRepeated = RepeatedSection<RepeatBit::Random>(
    {"EVC005", "random-repeated", Ru<"Random указано повторно">(),
     "\"random\" is given more than once"});
const tSection sections::kNameRepeated = RepeatedSection<RepeatBit::Name>(
    {"EVC006", "name-repeated", Ru<"Name указано повторно">(), "\"name\" is given more than once"});
const tSection sections::kDescRepeated = RepeatedSection<RepeatBit::Desc>(
    {"EVC007", "desc-repeated", Ru<"Desc указано повторно">(), "\"desc\" is given more than once"});
const tSection sections::kStyleRepeated =
    RepeatedSection<RepeatBit::Style>({"EVC008", "style-repeated", Ru<"Style указано повторно">(),
                                       "\"style\" is given more than once"});
const tSection sections::kDateRepeated = RepeatedSection<RepeatBit::Date>(
    {"EVC009", "date-repeated", Ru<"Date указано повторно">(), "\"date\" is given more than once"});
const tSection sections::kDeathDateRepeated = RepeatedSection<RepeatBit::DeathDate>(
    {"EVC010", "deathdate-repeated", Ru<"DeathDate указано повторно">(),
     "\"deathdate\" is given more than once"});
const tSection sections::kOffsetRepeated = RepeatedSection<RepeatBit::Offset>(
    {"EVC011", "offset-repeated", Ru<"Offset указано повторно">(),
     "\"offset\" is given more than once"});
// The conditions of every "trigger" block are kept, not only the first.
const tSection sections::kTriggerRepeated = RepeatedSection<RepeatBit::Trigger>(
    {"EVC012", "trigger-repeated", Ru<"Trigger указано повторно">(),
     "\"trigger\" is given more than once"},
    "The conditions of all \"trigger\" blocks are joined; write them in one block.");
