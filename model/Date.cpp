#include "model/Date.h"

#include <array>
#include <string>
#include <string_view>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "model/KeywordTable.h"
#include "model/ModelMessages.h"
#include "script/ScriptValues.h"

namespace {

using namespace std::string_view_literals;

constexpr tKeywordTable kMonthNames(std::array{
    "january"sv, "february"sv, "march"sv, "april"sv, "may"sv, "june"sv, "july"sv, "august"sv,
    "september"sv, "october"sv, "november"sv, "december"sv});

// The month number of a name in any case, or 0.
int32_t MonthNumber(std::string_view name) {
  return kMonthNames.FindLowerCased(name) + 1;
}

// The messages about a part name the date block, not the part's own line;
// their range is the part's.
[[noreturn]] void RaiseAtDate(const tMessage& format, const tBlock& date, const tTextRange& range) {
  Raise(EError::CreateFmt(format, {date.FileName(), date.Line})
            .Covering(range)
            .SetRaiseOptions(kLogOnRaise));
}

[[noreturn]] void RaiseAtDate(const tMessage& format, std::string_view text, const tBlock& date,
                              const tTextRange& range) {
  Raise(EError::CreateFmt(format, {text, date.FileName(), date.Line})
            .Covering(range)
            .SetRaiseOptions(kLogOnRaise));
}

}  // namespace

tDate::tDate(const tBlock& block) {
  if (!block.Compound()) RaiseAtDate(model_messages::kDateNotCompound, block, block.KeyRange());
  if (block.Children->Count() == 0)
    RaiseAtDate(model_messages::kDateEmpty, block, block.KeyRange());
  for (const tBlock& part : *block.Children) {
    if (part.Key == "day") {
      ReadDay(part, block);
    } else if (part.Key == "month") {
      ReadMonth(part, block);
    } else if (part.Key == "year") {
      ReadYear(part, block);
    } else {
      Raise(EError::CreateFmt(model_messages::kDateKey, {part.Key, part.FileName(), part.Line})
                .Covering(part.KeyRange())
                .SetRaiseOptions(kLogOnRaise));
    }
  }
}

// 0 means "not given", so a part whose first value was 0 may come again. A
// part given twice is told at its key, a bad value at the value.
void tDate::ReadDay(const tBlock& part, const tBlock& date) {
  if (Day != 0) RaiseAtDate(model_messages::kDayTwice, date, part.KeyRange());
  if (!TryScriptInt(part.Value, Day))
    RaiseAtDate(model_messages::kBadDay, part.Value, date, part.ValueOrKeyRange());
}

void tDate::ReadMonth(const tBlock& part, const tBlock& date) {
  if (Month != 0) RaiseAtDate(model_messages::kMonthTwice, date, part.KeyRange());
  Month = MonthNumber(part.Value);
  if (Month == 0)
    RaiseAtDate(model_messages::kBadMonth, LowerCase866(part.Value), date, part.ValueOrKeyRange());
}

void tDate::ReadYear(const tBlock& part, const tBlock& date) {
  if (Year != 0) RaiseAtDate(model_messages::kYearTwice, date, part.KeyRange());
  if (!TryScriptInt(part.Value, Year))
    RaiseAtDate(model_messages::kBadYear, part.Value, date, part.ValueOrKeyRange());
}
