/*
 * Runs the report's rules over the events. A table pairs each section's message with its rule, and
 * its row number is the section number given to the findings. One pass goes event by event and
 * asks every row, so hits of different sections arrive interleaved, and a final call marks the
 * end.
 */
#include "check/Sections.h"

#include <array>
#include <string>

#include "check/CheckMessages.h"
#include "check/ReferenceRules.h"
#include "check/StructureRules.h"

namespace {

using check_messages::kSections;

// Row i must hold kSections[i]. Eight rows share ParameterRepeated and differ only in the repeat
// bit they ask about.
const tSection kTable[] = {
    {&kSections[0], NoScopeNotRandom},
    {&kSections[1], RandomNotGiven},
    {&kSections[2], TriggerChecksUnknownEvent},
    {&kSections[3], TriggersUnknownEvent},
    {&kSections[4], ParameterRepeated, RepeatBit::Random},
    {&kSections[5], ParameterRepeated, RepeatBit::Name},
    {&kSections[6], ParameterRepeated, RepeatBit::Desc},
    {&kSections[7], ParameterRepeated, RepeatBit::Style},
    {&kSections[8], ParameterRepeated, RepeatBit::Date},
    {&kSections[9], ParameterRepeated, RepeatBit::DeathDate},
    {&kSections[10], ParameterRepeated, RepeatBit::Offset},
    {&kSections[11], ParameterRepeated, RepeatBit::Trigger},
    {&kSections[12], RevoltWithReligionChange},
    {&kSections[13], CountryWithItself},
    {&kSections[14], CountryChecksOwnExistence},
    {&kSections[15], TriggerChecksOwnEvent},
    {&kSections[16], TriggersItself},
    {&kSections[17], OperationsWithNewCountry},
    {&kSections[18], InvalidCountry},
    {&kSections[19], TextMissing, 0, true},
    {&kSections[20], SingleOperandAndOr},
    {&kSections[21], RedundantOrUnderNot},
    {&kSections[22], NestedSameBrackets},
};
// A section added to one list but not the other stops the build.
static_assert(std::size(kTable) == std::size(kSections));

}  // namespace

std::span<const tSection> Sections() {
  return kTable;
}

void ReportSections(const tEventCollection& events, const RuleContext& context,
                    tFindings& findings) {
  constexpr std::size_t kCount = std::size(kTable);
  std::array<RuleContext, kCount> contexts;
  contexts.fill(context);
  // Each row has its own context copy, as one shared context could hold only one mask.
  for (std::size_t i = 0; i < kCount; ++i) contexts[i].RepeatMask = kTable[i].RepeatMask;
  // All sections in one pass over the events: the rules read an event while
  // it is in the cache, where a pass per section would read the whole set 23
  // times over.
  std::string detail;
  for (const tEvent& event : events)
    for (std::size_t i = 0; i < kCount; ++i) {
      // A rule may leave detail untouched, and text from an earlier rule would then be reported
      // with this hit.
      detail.clear();
      if (kTable[i].Rule(event, contexts[i], detail)) findings.SectionHit(i, event, detail);
    }
  findings.SectionsDone();
}
