/*
 * Checks Format and Printable against literal results. The first tests cover the specifiers and
 * the rule that argument text is not read as a format; the others cover the replacement of control
 * characters, first in short samples and then at each position of longer texts.
 */
#include "library/Format.h"

#include <gtest/gtest.h>

#include <climits>

TEST(Format, FillsEachSpecifier) {
  struct Case {
    const char* format;
    std::initializer_list<tFormatArg> args;
    const char* expected;
  };
  // Precision and width are seen apart here: "%8.8x" fills with zeros, "%5s" with blanks on the
  // left and "%-5s" on the right. The last row runs out of arguments.
  const Case cases[] = {
      {"%s and %s", {"a", "b"}, "a and b"},
      {"%d", {-42}, "-42"},
      {"%d", {INT_MIN}, "-2147483648"},
      {"%2.2d/%2.2d/%4.4d", {5, 12, 1650}, "05/12/1650"},
      {"$%8.8x", {0x1A2B}, "$00001A2B"},
      {"%.4x%.4x", {0x419, 0x4E3}, "041904E3"},
      {"%8.8x", {-1}, "FFFFFFFF"},
      {"%p", {reinterpret_cast<const void*>(0xBEEF)}, "0000BEEF"},
      {"100%%", {}, "100%"},
      {"%s|%5s|%-5s|", {"x", "ab", "cd"}, "x|   ab|cd   |"},
      {"missing %s and %d", {}, "missing  and 0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.format, c.args), c.expected) << c.format;
}

TEST(Format, ArgumentTextIsNeverAFormat) {
  EXPECT_EQ(Format("[%s]", {"%s%d%p%n"}), "[%s%d%p%n]");
}

TEST(Format, ControlCharactersOfAnArgumentShowAsQuestionMarks) {
  struct Case {
    std::string_view text;
    std::string_view shown;
  };
  const Case cases[] = {
      {"plain \x80\xAF\xFF text", "plain \x80\xAF\xFF text"},
      {"tab\tstays", "tab\tstays"},
      {"\x1b]0;title\x07", "?]0;title?"},
      {"\x1b[2J\x1b[H", "?[2J?[H"},
      {std::string_view("nul\0cr\rlf\ndel\x7f", 14), "nul?cr?lf?del?"},
      {"\x01\x1f", "??"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Printable(c.text), c.shown);
    EXPECT_EQ(Format("<%s>", {c.text}), "<" + std::string(c.shown) + ">");
  }
  // The format's own control characters are the message's line ends.
  EXPECT_EQ(Format("a\r\n%s\r", {"b\r\n"}), "a\r\nb??\r");
}

// Long texts are changed many bytes at a time: a control character is found
// wherever it stands, in the wide steps and in the bytes left after them.
TEST(Format, ControlCharactersShowAsQuestionMarksAtEveryPlaceOfALongText) {
  // The lengths lie below, on and above multiples of 16, so both full blocks and remainders occur.
  for (std::size_t length : {1u, 15u, 16u, 17u, 31u, 33u, 64u, 100u}) {
    for (std::size_t at = 0; at < length; ++at) {
      std::string text(length, 'x'), shown(length, 'x');
      text[at] = '\x1b';
      shown[at] = '?';
      EXPECT_EQ(Printable(text), shown) << length << " " << at;
      // 0xFF is negative as a signed char; it must stay, as bytes above 127 are letters or signs
      // and not controls.
      text[at] = '\xFF';
      EXPECT_EQ(Printable(text), text) << length << " " << at;
    }
  }
}
