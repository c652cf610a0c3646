/*
 * Converts text at run time between UTF-8, code page 1251 and code page 866, and changes the case
 * of code page 866 text. Cp866FromUnicode is the single source for the conversions: the tables for
 * 866 to Unicode and for 1251 to 866 are both derived from it on first use and kept. Characters
 * that 866 lacks come out as "?".
 */
#include "library/Cp866.h"

namespace {

// Only the 64 entries for bytes 0x80 to 0xBF are filled in. Cp1251ToUnicode computes bytes from
// 0xC0 up and never reads the rest, which are zero.
constexpr char32_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// Each byte replaced by its entry in table (256 entries).
template <class Table>
std::string MapBytes(std::string_view text, const Table& table) {
  std::string out(text);
  // Without the unsigned cast, a byte from 0x80 up would be a negative index where char is signed.
  for (char& c : out) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
  return out;
}

char OrQuestionMark(int b) { return b < 0 ? '?' : static_cast<char>(b); }

// Written as a reduction over every byte, so that the compiler takes many at a time.
bool IsAscii(std::string_view text) {
  // Once a byte sets the top bit, the OR keeps it, so one test after the loop is enough. An empty
  // text counts as ASCII.
  unsigned char high = 0;
  for (char c : text) high |= static_cast<unsigned char>(c);
  return high < 0x80;
}

}  // namespace

std::string Utf8ToCp866(std::string_view utf8) {
  std::string out;
  // Each decoded sequence takes at least one byte and yields exactly one, so the output never
  // outgrows this.
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();)
    out += OrQuestionMark(Cp866FromUnicode(DecodeUtf8(utf8, pos)));
  return out;
}

std::string Cp866ToUtf8(std::string_view cp866) {
  static const auto table = [] {
    std::array<char32_t, 256> t{};
    // The range reaches past the highest code point that Cp866FromUnicode knows, 0x25A0. The loop
    // stops before 0 because cp is unsigned; byte 0 keeps its initial 0, which is already right.
    for (char32_t cp = 0x26FF; cp > 0; --cp)
      if (int b = Cp866FromUnicode(cp); b >= 0) t[b] = cp;
    return t;
  }();
  std::string out;
  for (char c : cp866) AppendUtf8(out, table[static_cast<unsigned char>(c)]);
  return out;
}

// The size of cp picks one to four bytes; the first carries the top bits and each later one six
// more. For 0x410 the two bytes are 0xC0 | 0x10 = 0xD0 and 0x80 | 0x10 = 0x90.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char32_t Cp1251ToUnicode(unsigned char byte) {
  // The Russian letters are contiguous in both sets: 0xC0 gives 0x410 and 0xFF gives 0x44F.
  return byte < 0x80 ? byte : byte >= 0xC0 ? 0x410 + (byte - 0xC0) : kCp1251High[byte - 0x80];
}

std::string Cp1251ToCp866(std::string_view cp1251) {
  // Keys are mostly plain ASCII, and a description may run to megabytes: a
  // text without a high byte is the same in both code pages.
  if (IsAscii(cp1251)) return std::string(cp1251);
  // Built by the first text with a high byte. Byte 0xC0, for example, goes through 0x410 to 0x80,
  // while 0x98 goes through U+FFFD to "?".
  static const auto kTable = [] {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b)
      table[b] = static_cast<unsigned char>(
          OrQuestionMark(Cp866FromUnicode(Cp1251ToUnicode(static_cast<unsigned char>(b)))));
    return table;
  }();
  return MapBytes(cp1251, kTable);
}

unsigned char UpperChar866(unsigned char c) {
  return static_cast<unsigned char>(kCase866.Upper[c]);
}
unsigned char LowerChar866(unsigned char c) {
  return static_cast<unsigned char>(kCase866.Lower[c]);
}
std::string UpperCase866(std::string_view text) { return MapBytes(text, kCase866.Upper); }
std::string LowerCase866(std::string_view text) { return MapBytes(text, kCase866.Lower); }
