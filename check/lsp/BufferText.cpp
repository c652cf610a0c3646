/*
 * Converts between code page bytes and UTF-8 and maps editor positions to byte offsets. Decoding
 * looks each upper byte up in a table built from DecodeScriptText; encoding searches the same
 * table turned round and sorted, so the two directions cannot disagree. Every walk over UTF-8 goes
 * through NextCodePoint and Utf16Units, which keeps the column counts of all functions alike.
 * UTF-8 files skip the tables.
 */
#include "check/lsp/BufferText.h"

#include <algorithm>
#include <array>
#include <utility>

#include "library/Cp866.h"

namespace {

using tByteTable = std::array<char32_t, 256>;

// The code page as DecodeScriptText decodes it, with the undefined bytes
// (U+FFFD there) as their C1 control.
tByteTable MakeTable(tScriptEncoding encoding) {
  tByteTable table{};
  for (int byte = 0; byte < 256; ++byte) {
    std::string utf8 = DecodeScriptText(std::string(1, static_cast<char>(byte)), encoding);
    std::size_t pos = 0;
    char32_t cp = DecodeUtf8(utf8, pos);
    // Giving an undefined byte its own value keeps it apart from the others: 0x81 in Cp1252
    // becomes U+0081. Were they all left at U+FFFD, encoding could not tell which byte to write
    // back.
    table[byte] = cp == 0xFFFD ? static_cast<char32_t>(byte) : cp;
  }
  return table;
}

// The tables are built once, on first use. Anything but Cp1251 gets the Cp1252 table, so callers
// must deal with Utf8 before they ask.
const tByteTable& TableOf(tScriptEncoding encoding) {
  static const tByteTable cp1252 = MakeTable(tScriptEncoding::Cp1252);
  static const tByteTable cp1251 = MakeTable(tScriptEncoding::Cp1251);
  return encoding == tScriptEncoding::Cp1251 ? cp1251 : cp1252;
}

// Code point to byte, sorted by code point, for the upper half.
using tReverseTable = std::vector<std::pair<char32_t, unsigned char>>;

// Bytes below 0x80 are left out because EncodeBuffer copies ASCII itself. The sort is what lets it
// use a binary search.
tReverseTable MakeReverse(const tByteTable& table) {
  tReverseTable reverse;
  for (int byte = 0x80; byte < 256; ++byte)
    reverse.emplace_back(table[byte], static_cast<unsigned char>(byte));
  std::sort(reverse.begin(), reverse.end());
  return reverse;
}

const tReverseTable& ReverseOf(tScriptEncoding encoding) {
  static const tReverseTable cp1252 = MakeReverse(TableOf(tScriptEncoding::Cp1252));
  static const tReverseTable cp1251 = MakeReverse(TableOf(tScriptEncoding::Cp1251));
  return encoding == tScriptEncoding::Cp1251 ? cp1251 : cp1252;
}

// The next code point of UTF-8 text and its length in bytes; a malformed
// byte counts as one character.
char32_t NextCodePoint(std::string_view utf8, std::size_t& pos) {
  std::size_t start = pos;
  char32_t cp = DecodeUtf8(utf8, pos);
  // Moves on by at least one byte, or the loops over malformed text would never end.
  if (pos == start) pos = start + 1;
  return cp;
}

int Utf16Units(char32_t cp) {
  return cp >= 0x10000 && cp <= 0x10FFFF ? 2 : 1;
}

}  // namespace

std::string DecodeBuffer(std::string_view bytes, tScriptEncoding encoding) {
  if (encoding == tScriptEncoding::Utf8) return std::string(bytes);
  const tByteTable& table = TableOf(encoding);
  std::string out;
  // A lower bound only: an upper byte takes two or more bytes in UTF-8.
  out.reserve(bytes.size());
  for (char byte : bytes) {
    if (static_cast<unsigned char>(byte) < 0x80)
      out += byte;
    else
      AppendUtf8(out, table[static_cast<unsigned char>(byte)]);
  }
  return out;
}

tEncodedBuffer EncodeBuffer(std::string_view utf8, tScriptEncoding encoding) {
  tEncodedBuffer encoded;
  if (encoding == tScriptEncoding::Utf8) {
    encoded.Bytes = utf8;
    return encoded;
  }
  const tReverseTable& reverse = ReverseOf(encoding);
  encoded.Bytes.reserve(utf8.size());
  tUtf16Position at;
  for (std::size_t pos = 0; pos < utf8.size();) {
    auto byte = static_cast<unsigned char>(utf8[pos]);
    if (byte < 0x80) {
      encoded.Bytes += utf8[pos++];
      // Only the line feed starts a new line; a carriage return counts as a character of its line.
      if (byte == '\n') {
        ++at.Line;
        at.Character = 0;
      } else {
        ++at.Character;
      }
      continue;
    }
    char32_t cp = NextCodePoint(utf8, pos);
    // The comparison looks at the code point alone, so the second half of the searched pair is a
    // filler. The search yields the first entry not below cp, hence the test for equality after
    // it.
    auto found = std::lower_bound(reverse.begin(), reverse.end(), std::make_pair(cp, '\0'),
                                  [](const auto& a, const auto& b) { return a.first < b.first; });
    int units = Utf16Units(cp);
    if (found != reverse.end() && found->first == cp) {
      encoded.Bytes += static_cast<char>(found->second);
    } else {
      encoded.Bytes += '?';
      // A line feed never gets here, so the range stays on one line. An emoji at column 3 gives
      // one "?" and the range 3 to 5.
      encoded.Unencodable.push_back({at, {at.Line, at.Character + units}});
    }
    at.Character += units;
  }
  return encoded;
}

std::size_t OffsetOfPosition(std::string_view utf8, tUtf16Position position) {
  std::size_t pos = 0;
  for (int64_t line = 0; line < position.Line; ++line) {
    std::size_t end = utf8.find('\n', pos);
    if (end == std::string_view::npos) return utf8.size();
    pos = end + 1;
  }
  for (int64_t units = 0; units < position.Character && pos < utf8.size();) {
    // The line ending is not part of the line, so a column past the end stops before CR LF. A lone
    // CR is counted like any other character.
    if (utf8[pos] == '\n' || (utf8[pos] == '\r' && pos + 1 < utf8.size() && utf8[pos + 1] == '\n'))
      break;
    std::size_t start = pos;
    units += Utf16Units(NextCodePoint(utf8, pos));
    // A position inside a surrogate pair is taken as the pair's start.
    if (units > position.Character) pos = start;
  }
  return pos;
}

int64_t Utf16Length(std::string_view utf8) {
  int64_t units = 0;
  for (std::size_t pos = 0; pos < utf8.size();) units += Utf16Units(NextCodePoint(utf8, pos));
  return units;
}

int64_t Utf16Column(std::string_view lineBytes, std::size_t byteColumn, tScriptEncoding encoding) {
  // A column past the end counts as the end: column 10 of "ab" gives 2.
  byteColumn = std::min(byteColumn, lineBytes.size());
  // Every byte of a code page is one character of the Basic Multilingual Plane.
  if (encoding != tScriptEncoding::Utf8) return static_cast<int64_t>(byteColumn);
  return Utf16Length(lineBytes.substr(0, byteColumn));
}
