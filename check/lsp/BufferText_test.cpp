#include "check/lsp/BufferText.h"

#include <gtest/gtest.h>

namespace {

TEST(BufferTextTest, EveryByteOfACodePageComesBackAsItWas) {
  std::string every;
  for (int byte = 0; byte < 256; ++byte) every += static_cast<char>(byte);
  for (tScriptEncoding encoding : {tScriptEncoding::Cp1252, tScriptEncoding::Cp1251}) {
    std::string text = DecodeBuffer(every, encoding);
    tEncodedBuffer back = EncodeBuffer(text, encoding);
    EXPECT_EQ(back.Bytes, every);
    EXPECT_TRUE(back.Unencodable.empty());
    // One character a byte.
    EXPECT_EQ(Utf16Length(text), 256);
  }
  // The letters are the code page's; the bytes it leaves undefined are C1.
  EXPECT_EQ(DecodeBuffer("\x80\x81\xe9", tScriptEncoding::Cp1252), "\u20ac\u0081\u00e9");
  EXPECT_EQ(DecodeBuffer("\x98\xe4", tScriptEncoding::Cp1251), "\u0098\u0434");
}

TEST(BufferTextTest, ACharacterTheCodePageLacksBecomesAQuestionMarkAndIsTold) {
  // A letter outside the page, one beyond the Basic Multilingual Plane (two
  // UTF-16 units), on the second line.
  tEncodedBuffer encoded = EncodeBuffer("a\r\n\u0434\u4e2d \U0001F600b", tScriptEncoding::Cp1252);
  EXPECT_EQ(encoded.Bytes, "a\r\n?? ?b");
  ASSERT_EQ(encoded.Unencodable.size(), 3u);
  auto shown = [](const tUtf16Range& r) {
    return std::to_string(r.Start.Line) + ":" + std::to_string(r.Start.Character) + "-" +
           std::to_string(r.End.Line) + ":" + std::to_string(r.End.Character);
  };
  EXPECT_EQ(shown(encoded.Unencodable[0]), "1:0-1:1");
  EXPECT_EQ(shown(encoded.Unencodable[1]), "1:1-1:2");
  EXPECT_EQ(shown(encoded.Unencodable[2]), "1:3-1:5");
  // The same text in 1251 holds the Cyrillic letter.
  EXPECT_EQ(EncodeBuffer("\u0434", tScriptEncoding::Cp1251).Bytes, "\xe4");
  EXPECT_EQ(EncodeBuffer("\u0434\U0001F600", tScriptEncoding::Utf8).Bytes, "\u0434\U0001F600");
}

TEST(BufferTextTest, PositionsCountUtf16UnitsAndStopAtTheEnds) {
  const std::string text = "ab\r\n\u0434\U0001F600x\nlast";
  struct tCase {
    tUtf16Position Position;
    std::size_t Offset;
  } cases[] = {
      {{0, 0}, 0},  {{0, 2}, 2},  {{0, 9}, 2},    // past the end of a CR LF line: before its CR
      {{1, 1}, 6},                                // after the two bytes of the Cyrillic letter
      {{1, 2}, 6},                                // inside the surrogate pair: at its start
      {{1, 3}, 10},                               // after the four bytes of the emoji
      {{1, 4}, 11}, {{2, 4}, 16}, {{2, 99}, 16},  // past the end of the last line
      {{9, 0}, 16},                               // past the last line
  };
  for (const tCase& test : cases)
    EXPECT_EQ(OffsetOfPosition(text, test.Position), test.Offset)
        << test.Position.Line << ":" << test.Position.Character;
}

TEST(BufferTextTest, ByteColumnsOfTheModAreUtf16Columns) {
  EXPECT_EQ(Utf16Column("\xe9t\xe9", 2, tScriptEncoding::Cp1252), 2);
  EXPECT_EQ(Utf16Column("\xc3\xa9t\xf0\x9f\x98\x80z", 3, tScriptEncoding::Utf8), 2);
  EXPECT_EQ(Utf16Column("\xc3\xa9t\xf0\x9f\x98\x80z", 7, tScriptEncoding::Utf8), 4);
  EXPECT_EQ(Utf16Column("ab", 10, tScriptEncoding::Utf8), 2);
}

}  // namespace
