/*
 * Answers a fixed list of questions about the loaded events and prints, for each question, the ids
 * of the events that match. A table pairs each title with a rule function, and a listing object
 * collects that rule's answers as finished text. PrintSection runs one rule supplied by the
 * caller; PrintSections runs the whole table. In both, the listings are filled first and written
 * to the console only after the last event has been asked, so the lines follow the order of the
 * collection.
 */
#include "check/Report.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <string>

#include "check/ReferenceRules.h"
#include "check/StructureRules.h"
#include "library/Console.h"
#include "library/Cp866.h"

namespace {

// One row of the report: the heading and the function that decides whether an event belongs under
// it. Several rows may share one function and differ only in the mask, as the rows with
// ParameterRepeated do.
struct Section {
  std::string_view Title;
  SectionRule Rule;
  uint16_t RepeatMask = 0;  // for the repeated-parameter sections only
};

// The order of the rows is the order of printing, and a row's index also selects its context and
// its listing in PrintSections. A row that gives no mask gets 0. A row with ParameterRepeated
// needs its own bit, since the function is the same for all of them and only the mask tells it
// which parameter is meant.
const Section kSections[] = {
    {Ru<"Ни страны, ни провинции, не случайное">(), NoScopeNotRandom},
    {Ru<"Случайность не указана">(), RandomNotGiven},
    {Ru<"Проверяют в триггере несуществующее событие">(), TriggerChecksUnknownEvent},
    {Ru<"Триггерят несуществующее событие">(), TriggersUnknownEvent},
    {Ru<"Random указано повторно">(), ParameterRepeated, RepeatBit::Random},
    {Ru<"Name указано повторно">(), ParameterRepeated, RepeatBit::Name},
    {Ru<"Desc указано повторно">(), ParameterRepeated, RepeatBit::Desc},
    {Ru<"Style указано повторно">(), ParameterRepeated, RepeatBit::Style},
    {Ru<"Date указано повторно">(), ParameterRepeated, RepeatBit::Date},
    {Ru<"DeathDate указано повторно">(), ParameterRepeated, RepeatBit::DeathDate},
    {Ru<"Offset указано повторно">(), ParameterRepeated, RepeatBit::Offset},
    {Ru<"Trigger указано повторно">(), ParameterRepeated, RepeatBit::Trigger},
    {Ru<"Религиозное восстание одновременно со сменой религии">(), RevoltWithReligionChange},
    {Ru<"Страна сама с собой">(), CountryWithItself},
    {Ru<"Страна проверяет существование себя">(), CountryChecksOwnExistence},
    {Ru<"В триггере проверяется сам евент">(), TriggerChecksOwnEvent},
    {Ru<"Триггерят себя">(), TriggersItself},
    {Ru<"Операции с новой страной">(), OperationsWithNewCountry},
    {Ru<"Некорректная страна">(), InvalidCountry},
    {Ru<"Нет текста в text.csv">(), TextMissing},
    {Ru<"Содержит AND или OR с 1 вложенным условием">(), SingleOperandAndOr},
    {Ru<"Содержит лишний OR под NOT-ом">(), RedundantOrUnderNot},
    {Ru<"Содержит вложенные одноимённые скобки">(), NestedSameBrackets},
};

// The lines of one section, "id (detail)," or "id,", composed as the rule
// answers and printed when the section's turn comes.
class tSectionListing {
 public:
  // Puts one event to the rule and, on a yes, adds its line to the text. The detail buffer belongs
  // to the caller and is reused from one call to the next to save allocations. Event 30 with
  // detail "999" gives "30 (999),"; with an empty detail it gives "30,".
  void Ask(SectionRule rule, const tEvent& event, const RuleContext& context, std::string& detail) {
    // The buffer still holds what the previous rule wrote, perhaps for another section, so it must
    // be emptied before the rule adds to it.
    detail.clear();
    if (!rule(event, context, detail)) return;
    ++total_;
    // Twelve characters hold any 32-bit number with its sign, which takes 11 at most. to_chars
    // writes no terminating zero, so the append runs up to the end pointer it returns.
    char digits[12];
    lines_.append(digits, std::to_chars(digits, digits + sizeof digits, event.Id).ptr);
    if (!detail.empty()) {
      lines_ += " (";
      lines_ += detail;
      lines_ += ')';
    }
    lines_ += ',';
    lines_ += Console::LineEnd;
  }

  // Writes the section even when nothing was listed: the title, a total of 0 and the empty line
  // still appear, so the shape of the report doesn't depend on what was found.
  void Print(std::string_view title) const {
    Console& out = Console::Out();
    out.Write(title).WriteLine(":");
    out.Write(lines_);
    out.Write(Ru<"Всего - ">()).Write(total_).WriteLine();
    out.WriteLine();
  }

 private:
  std::string lines_;
  int64_t total_ = 0;
};

}  // namespace

// Uses the caller's context unchanged, RepeatMask included, so a caller that passes
// ParameterRepeated has to set the mask itself.
void PrintSection(const tEventCollection& events, std::string_view title, SectionRule rule,
                  const RuleContext& context) {
  tSectionListing listing;
  std::string detail;
  for (const tEvent& event : events) listing.Ask(rule, event, context, detail);
  listing.Print(title);
}

void PrintSections(const tEventCollection& events, const RuleContext& context) {
  constexpr std::size_t kCount = std::size(kSections);
  // Each section has its own copy of the context, made once before the pass. The copies differ
  // only in RepeatMask, so the inner loop needn't change a shared context between rules.
  std::array<RuleContext, kCount> contexts;
  contexts.fill(context);
  for (std::size_t i = 0; i < kCount; ++i) contexts[i].RepeatMask = kSections[i].RepeatMask;
  // All sections in one pass over the events: the rules read an event while
  // it is in the cache, where a pass per section would read the whole set 23
  // times over.
  std::array<tSectionListing, kCount> listings;
  // One buffer serves all the sections; Ask clears it before each rule.
  std::string detail;
  for (const tEvent& event : events)
    for (std::size_t i = 0; i < kCount; ++i)
      listings[i].Ask(kSections[i].Rule, event, contexts[i], detail);
  // Printing waits until the pass is over, because the hits of different sections arrive
  // interleaved while the report shows them section by section.
  for (std::size_t i = 0; i < kCount; ++i) listings[i].Print(kSections[i].Title);
}
