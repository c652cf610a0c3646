#include "model/Date.h"

#include <array>
#include <string>
#include <string_view>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "library/ScriptValues.h"
#include "model/KeywordTable.h"

namespace {

using namespace std::string_view_literals;

constexpr tKeywordTable kMonthNames(std::array{
    "january"sv, "february"sv, "march"sv, "april"sv, "may"sv, "june"sv, "july"sv, "august"sv,
    "september"sv, "october"sv, "november"sv, "december"sv});

// The month number of a name in any case, or 0.
int32_t MonthNumber(std::string_view name) {
  return kMonthNames.FindLowerCased(name) + 1;
}

// The messages about a part name the date block, not the part's own line.
[[noreturn]] void RaiseAtDate(std::string_view format, const tBlock& date) {
  Raise(EError::CreateFmt(format, {date.FileName(), date.Line}).SetRaiseOptions(1));
}

[[noreturn]] void RaiseAtDate(std::string_view format, std::string_view text, const tBlock& date) {
  Raise(EError::CreateFmt(format, {text, date.FileName(), date.Line}).SetRaiseOptions(1));
}

}  // namespace

tDate::tDate(const tBlock& block) {
  if (!block.Compound)
    RaiseAtDate(Ru<"Блок даты - не составной. Файл \"%s\", строка %d.">(), block);
  if (block.Children->Count() == 0)
    RaiseAtDate(Ru<"Пустой блок даты. Файл \"%s\", строка %d.">(), block);
  for (const tBlock& part : *block.Children) {
    if (part.Key == "day") {
      ReadDay(part.Value, block);
    } else if (part.Key == "month") {
      ReadMonth(part.Value, block);
    } else if (part.Key == "year") {
      ReadYear(part.Value, block);
    } else {
      Raise(
          EError::CreateFmt(Ru<"Некорректный параметр в дате - \"%s\". Файл \"%s\", строка %d.">(),
                            {part.Key, part.FileName(), part.Line})
              .SetRaiseOptions(1));
    }
  }
}

// 0 means "not given", so a part whose first value was 0 may come again.
void tDate::ReadDay(std::string_view text, const tBlock& date) {
  if (Day != 0)
    RaiseAtDate(Ru<"Некорректная дата: день указан дважды. Файл \"%s\", строка %d.">(), date);
  if (!TryScriptInt(text, Day))
    RaiseAtDate(Ru<"Некорректный день в дате - \"%s\". Файл \"%s\", строка %d.">(), text, date);
}

void tDate::ReadMonth(std::string_view name, const tBlock& date) {
  if (Month != 0)
    RaiseAtDate(Ru<"Некорректная дата: месяц указан дважды. Файл \"%s\", строка %d.">(), date);
  Month = MonthNumber(name);
  if (Month == 0)
    RaiseAtDate(Ru<"Некорректный месяц в дате - \"%s\". Файл \"%s\", строка %d.">(),
                LowerCase866(name), date);
}

void tDate::ReadYear(std::string_view text, const tBlock& date) {
  if (Year != 0)
    RaiseAtDate(Ru<"Некорректная дата: год указан дважды. Файл \"%s\", строка %d.">(), date);
  if (!TryScriptInt(text, Year))
    RaiseAtDate(Ru<"Некорректный год в дате - \"%s\". Файл \"%s\", строка %d.">(), text, date);
}
