#include "check/Report.h"

#include <string_view>

#include "library/Console.h"
#include "library/Cp866.h"

namespace {

constexpr std::string_view kTitles[] = {
    Ru<"Ни страны, ни провинции, не случайное">(),
    Ru<"Случайность не указана">(),
    Ru<"Проверяют в триггере несуществующее событие">(),
    Ru<"Триггерят несуществующее событие">(),
    Ru<"Random указано повторно">(),
    Ru<"Name указано повторно">(),
    Ru<"Desc указано повторно">(),
    Ru<"Style указано повторно">(),
    Ru<"Date указано повторно">(),
    Ru<"DeathDate указано повторно">(),
    Ru<"Offset указано повторно">(),
    Ru<"Trigger указано повторно">(),
    Ru<"Религиозное восстание одновременно со сменой религии">(),
    Ru<"Страна сама с собой">(),
    Ru<"Страна проверяет существование себя">(),
    Ru<"В триггере проверяется сам евент">(),
    Ru<"Триггерят себя">(),
    Ru<"Операции с новой страной">(),
    Ru<"Некорректная страна">(),
    Ru<"Нет текста в text.csv">(),
    Ru<"Содержит AND или OR с 1 вложенным условием">(),
    Ru<"Содержит лишний OR под NOT-ом">(),
    Ru<"Содержит вложенные одноимённые скобки">(),
};

}  // namespace

void PrintSections() {
  Console& out = Console::Out();
  for (std::string_view title : kTitles) {
    out.Write(title).WriteLine(":");
    out.Write(Ru<"Всего - ">()).Write(int64_t{0}).WriteLine();
    out.WriteLine();
  }
}
