/*
 * Runs tables of script texts through the integer and yes/no conversions and compares one position
 * suffix byte for byte. Rejected texts stand beside accepted ones, so the tables also fix where
 * each conversion stops being lenient. The cases share no state.
 */
#include "script/ScriptValues.h"

#include <gtest/gtest.h>

#include <optional>

#include "library/Cp866.h"

TEST(ScriptValues, IntegerConversion) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  // In "-$10" the sign comes off before the prefix, 10 reads as 16, and negating the pattern gives
  // -16. "5 " fails because only leading blanks are skipped.
  const Case cases[] = {
      {"5", 5},
      {" 5", 5},
      {"   -7", -7},
      {"+5", 5},
      {"-5", -5},
      {"5 ", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"$1F", 31},
      {"x1f", 31},
      {"X1F", 31},
      {"0x1F", 31},
      {"0X1f", 31},
      {"-$10", -16},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"$FFFFFFFF", -1},
      {"$80000000", INT32_MIN},
      {"$100000000", std::nullopt},
      {"$1G", std::nullopt},
      {"2147483647", 2147483647},
      {"2147483648", std::nullopt},
      {"-2147483648", INT32_MIN},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"007", 7},
      {"\"5\"", std::nullopt},
      {"1x", std::nullopt},
      {"5\t", std::nullopt},
      {"\t5", std::nullopt},
      {"--5", std::nullopt},
      // Up to nine digits are read on a shorter path, more on the general one.
      {"0", 0},
      {"-0", 0},
      {"123456789", 123456789},
      {"-999999999", -999999999},
      {"1234567890", 1234567890},
      {"-1000000000", -1000000000},
      {"12345678x", std::nullopt},
      {"-12a", std::nullopt},
      {"1-2", std::nullopt},
  };
  for (const Case& c : cases) {
    // No case expects 12345, so it reveals both a failure that writes to value and a success that
    // does not.
    int32_t value = 12345;
    bool ok = TryScriptInt(c.text, value);
    EXPECT_EQ(ok, c.value.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value.value_or(12345)) << '"' << c.text << '"';
  }
}

TEST(ScriptValues, YesNo) {
  struct Case {
    const char* text;
    uint8_t code;
  };
  // Quotes and trailing blanks count as part of the word, hence 0.
  const Case cases[] = {{"yes", kYes}, {"YES", kYes}, {"No", kNo}, {"\"yes\"", 0},
                        {"", 0},       {"maybe", 0},  {"yes ", 0}};
  for (const Case& c : cases) EXPECT_EQ(YesNoCode(c.text), c.code) << c.text;
}

TEST(ScriptValues, WhereNamesFileAndLine) {
  // Where returns code page 866 bytes, so the UTF-8 literal is converted before comparing.
  EXPECT_EQ(Where("Events\\a.txt", 12), Utf8ToCp866("Файл \"Events\\a.txt\", строка 12."));
}
