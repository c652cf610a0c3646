/*
 * Builds tDate objects from short scripts, one table for blocks that must give a day, month and
 * year and one for blocks that must fail. Both tables go through Check, which decides by the
 * presence of an error text whether to compare the message or the three fields.
 */
#include "model/Date.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "model/ModelTestSupport.h"

namespace {

using model_test::At;
using model_test::Build;
using model_test::ExpectMessage;

// Error comes last with a default, so a good case ends after its year. A failing case gives three
// zeros merely to reach Error; they are not compared.
struct DateCase {
  std::string Script;  // the date block; lines end "\n"
  int32_t Day = 0, Month = 0, Year = 0;
  std::string Error = {};  // UTF-8; when set, the block fails with it
};

void Check(const DateCase& c) {
  auto outcome = Build<tDate>(c.Script);
  if (!c.Error.empty()) {
    EXPECT_EQ(outcome.Built, nullptr) << c.Script;
    ExpectMessage(outcome.Error, c.Error, c.Script);
    // Nothing was built in a failing case, so the field checks below must not be reached.
    return;
  }
  // ASSERT leaves only Check, so the loop that called it goes on with the next case.
  ASSERT_NE(outcome.Built, nullptr) << c.Script << ": " << Cp866ToUtf8(outcome.Error);
  EXPECT_EQ(outcome.Built->Day, c.Day) << c.Script;
  EXPECT_EQ(outcome.Built->Month, c.Month) << c.Script;
  EXPECT_EQ(outcome.Built->Year, c.Year) << c.Script;
}

TEST(Date, ReadsItsParts) {
  // The parts may come in any order, and numbers may be hexadecimal: $1F is 31 and X7D0 is 2000.
  // The lowest 32-bit number is accepted as a year; 2147483648, one above the highest, is refused
  // in the table of faults.
  const DateCase cases[] = {
      {"date = { year = 1700 }", 0, 0, 1700},
      {"date = { day = 5 month = May year = 1650 }", 5, 5, 1650},
      {"Date = { DAY = 5 MONTH = MAY YEAR = 1650 }", 5, 5, 1650},
      {"date = { year = 1492 month = october day = 12 }", 12, 10, 1492},
      {"date = { month = january }", 0, 1, 0},
      {"date = { month = December }", 0, 12, 0},
      // No calendar sense is asked for: any 32-bit number is a day or a year.
      {"date = { day = 45 year = 123456 }", 45, 0, 123456},
      {"date = { day = $1F year = -50 }", 31, 0, -50},
      {"date = { day = 0x10 year = X7D0 }", 16, 0, 2000},
      {"date = { year = -2147483648 }", 0, 0, INT32_MIN},
      // 0 means "not given", so the part may come again.
      {"date = { day = 0 day = 4 }", 4, 0, 0},
      {"date = { year = 0\n year = 1600 }", 0, 0, 1600},
  };
  for (const DateCase& c : cases) Check(c);
}

// The messages about a part show the date block's line; only an unknown part
// is reported at its own line.
TEST(Date, RejectsFaultsAtTheDateBlock) {
  const DateCase cases[] = {
      {"date = 1700", 0, 0, 0, "Блок даты - не составной. " + At(1)},
      {"date = { }", 0, 0, 0, "Пустой блок даты. " + At(1)},
      {"date = {\n}", 0, 0, 0, "Пустой блок даты. " + At(1)},
      {"\ndate = {\n  dya = 5\n}", 0, 0, 0, "Некорректный параметр в дате - \"dya\". " + At(3)},
      {"date = {\n  year = 1600\n  Era = 2\n}", 0, 0, 0,
       "Некорректный параметр в дате - \"era\". " + At(3)},
      {"date = {\n  day = 1x\n}", 0, 0, 0, "Некорректный день в дате - \"1x\". " + At(1)},
      {"date = { day = { } }", 0, 0, 0, "Некорректный день в дате - \"\". " + At(1)},
      {"date = { day = \"5\" }", 0, 0, 0, "Некорректный день в дате - \"\"5\"\". " + At(1)},
      {"date = { day = 2147483648 }", 0, 0, 0,
       "Некорректный день в дате - \"2147483648\". " + At(1)},
      {"\n\ndate = {\n  day = 3\n  year = 1600\n  day = 4\n}", 0, 0, 0,
       "Некорректная дата: день указан дважды. " + At(3)},
      {"date = {\n  month = Mai\n}", 0, 0, 0, "Некорректный месяц в дате - \"mai\". " + At(1)},
      {"date = { month = \"may\" }", 0, 0, 0, "Некорректный месяц в дате - \"\"may\"\". " + At(1)},
      {"date = { month = { } }", 0, 0, 0, "Некорректный месяц в дате - \"\". " + At(1)},
      {"date = { month = МАЙ }", 0, 0, 0, "Некорректный месяц в дате - \"май\". " + At(1)},
      {"date = { month = SeptemberSeptemberSeptemberSeptember }", 0, 0, 0,
       "Некорректный месяц в дате - \"septemberseptemberseptemberseptember\". " + At(1)},
      {"date = {\n  month = may\n  month = june\n}", 0, 0, 0,
       "Некорректная дата: месяц указан дважды. " + At(1)},
      {"date = {\n  year = 1600\n  year = 1601\n}", 0, 0, 0,
       "Некорректная дата: год указан дважды. " + At(1)},
      {"date = { year = \"1600\" }", 0, 0, 0, "Некорректный год в дате - \"\"1600\"\". " + At(1)},
      {"date = { year = 16OO }", 0, 0, 0, "Некорректный год в дате - \"16OO\". " + At(1)},
      // The first fault in file order wins.
      {"date = {\n  day = x\n  dya = 5\n}", 0, 0, 0, "Некорректный день в дате - \"x\". " + At(1)},
      {"date = {\n  dya = 5\n  day = x\n}", 0, 0, 0,
       "Некорректный параметр в дате - \"dya\". " + At(2)},
  };
  for (const DateCase& c : cases) Check(c);
}

}  // namespace
