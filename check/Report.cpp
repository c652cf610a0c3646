#include "check/Report.h"

#include <cstdint>
#include <string>

#include "check/ReferenceRules.h"
#include "check/StructureRules.h"
#include "library/Console.h"
#include "library/Cp866.h"

namespace {

struct Section {
  std::string_view Title;
  SectionRule Rule;
  uint16_t RepeatMask = 0;  // for the repeated-parameter sections only
};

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

}  // namespace

void PrintSection(const tEventCollection& events, std::string_view title, SectionRule rule,
                  const RuleContext& context) {
  Console& out = Console::Out();
  out.Write(title).WriteLine(":");
  int64_t total = 0;
  std::string detail;
  for (const tEvent& event : events) {
    detail.clear();
    if (!rule(event, context, detail)) continue;
    ++total;
    out.Write(int64_t{event.Id});
    if (!detail.empty()) out.Write(" (").Write(detail).Write(")");
    out.WriteLine(",");
  }
  out.Write(Ru<"Всего - ">()).Write(total).WriteLine();
  out.WriteLine();
}

void PrintSections(const tEventCollection& events, const RuleContext& context) {
  RuleContext sectionContext = context;
  for (const Section& section : kSections) {
    sectionContext.RepeatMask = section.RepeatMask;
    PrintSection(events, section.Title, section.Rule, sectionContext);
  }
}
