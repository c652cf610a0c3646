#include "library/Cp866.h"

#include <gtest/gtest.h>

TEST(Cp866, MessagesBecomeCodePage866Bytes) {
  EXPECT_EQ(Ru<"Ая ёЁ №">(), "\x80\xEF\x20\xF1\xF0\x20\xFC");
  EXPECT_EQ(Ru<"abc">(), "abc");
  EXPECT_EQ(Utf8ToCp866("Пр€"), "\x8F\xE0?");
  EXPECT_EQ(Cp866ToUtf8(Utf8ToCp866("Страна сама с собой ░▓")), "Страна сама с собой ░▓");
}

TEST(Cp866, CaseTablesAreInverse) {
  EXPECT_EQ(LowerCase866("ABZ\x80\x8F\x90\x9F\xF0[@"), "abz\xA0\xAF\xE0\xEF\xF1[@");
  EXPECT_EQ(UpperCase866("abz\xA0\xAF\xE0\xEF\xF1{`"), "ABZ\x80\x8F\x90\x9F\xF0{`");
  for (int c = 0; c < 256; ++c) {
    auto byte = static_cast<unsigned char>(c);
    unsigned char lower = LowerChar866(byte);
    if (lower != byte) {
      EXPECT_EQ(UpperChar866(lower), byte) << c;
    }
    unsigned char upper = UpperChar866(byte);
    if (upper != byte) {
      EXPECT_EQ(LowerChar866(upper), byte) << c;
    }
  }
  // Box drawing shares no case with letters.
  EXPECT_EQ(LowerCase866("\xB0\xDF"), "\xB0\xDF");
}

TEST(Cp866, AnsiToOem) {
  // Cyrillic letters, Ё/ё, №, and characters code page 866 lacks.
  EXPECT_EQ(Cp1251ToCp866("\xC0\xFF\xA8\xB8\xB9"), Ru<"АяЁё№">());
  EXPECT_EQ(Cp1251ToCp866("key_\x98\x80\xAB"), "key_???");
  EXPECT_EQ(Cp1251ToCp866("plain \"text\""), "plain \"text\"");
}

// A text is first tested for high bytes many bytes at a time: one high byte
// anywhere in a long text is still converted.
TEST(Cp866, AnsiToOemFindsAHighByteAtEveryPlaceOfALongText) {
  for (std::size_t length : {1u, 15u, 16u, 17u, 31u, 33u, 64u, 100u}) {
    for (std::size_t at = 0; at < length; ++at) {
      std::string text(length, 'k');
      text[at] = '\xC0';
      std::string expected(length, 'k');
      expected[at] = Ru<"А">()[0];
      EXPECT_EQ(Cp1251ToCp866(text), expected) << length << " " << at;
    }
  }
}
