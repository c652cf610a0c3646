#include "model/Date.h"

#include <array>
#include <string>
#include <string_view>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "library/ScriptValues.h"
#include "model/KeywordTable.h"
#include "model/ModelMessages.h"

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
[[noreturn]] void RaiseAtDate(const tMessage& format, const tBlock& date) {
  Raise(EError::CreateFmt(format, {date.FileName(), date.Line}).SetRaiseOptions(1));
}

[[noreturn]] void RaiseAtDate(const tMessage& format, std::string_view text, const tBlock& date) {
  Raise(EError::CreateFmt(format, {text, date.FileName(), date.Line}).SetRaiseOptions(1));
}

}  // namespace

tDate::tDate(const tBlock& block) {
  if (!block.Compound) RaiseAtDate(model_messages::kDateNotCompound, block);
  if (block.Children->Count() == 0) RaiseAtDate(model_messages::kDateEmpty, block);
  for (const tBlock& part : *block.Children) {
    if (part.Key == "day") {
      ReadDay(part.Value, block);
    } else if (part.Key == "month") {
      ReadMonth(part.Value, block);
    } else if (part.Key == "year") {
      ReadYear(part.Value, block);
    } else {
      Raise(EError::CreateFmt(model_messages::kDateKey, {part.Key, part.FileName(), part.Line})
                .SetRaiseOptions(1));
    }
  }
}

// 0 means "not given", so a part whose first value was 0 may come again.
void tDate::ReadDay(std::string_view text, const tBlock& date) {
  if (Day != 0) RaiseAtDate(model_messages::kDayTwice, date);
  if (!TryScriptInt(text, Day)) RaiseAtDate(model_messages::kBadDay, text, date);
}

void tDate::ReadMonth(std::string_view name, const tBlock& date) {
  if (Month != 0) RaiseAtDate(model_messages::kMonthTwice, date);
  Month = MonthNumber(name);
  if (Month == 0) RaiseAtDate(model_messages::kBadMonth, LowerCase866(name), date);
}

void tDate::ReadYear(std::string_view text, const tBlock& date) {
  if (Year != 0) RaiseAtDate(model_messages::kYearTwice, date);
  if (!TryScriptInt(text, Year)) RaiseAtDate(model_messages::kBadYear, text, date);
}
