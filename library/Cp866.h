#pragma once
// Code page 866 is the byte encoding of every text the checker reads from a
// script, prints on the console and writes to the run log. Message texts stay
// readable (UTF-8) in the source; Ru<"..."> turns them into code page 866
// bytes at compile time, and Utf8ToCp866 does the same at run time.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The code page 866 byte of a Unicode code point, or -1 when it has none.
constexpr int Cp866FromUnicode(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  if (cp >= 0x410 && cp <= 0x42F) return static_cast<int>(0x80 + cp - 0x410);
  if (cp >= 0x430 && cp <= 0x43F) return static_cast<int>(0xA0 + cp - 0x430);
  if (cp >= 0x440 && cp <= 0x44F) return static_cast<int>(0xE0 + cp - 0x440);
  constexpr char32_t kUpper[80] = {0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
                                   0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
                                   0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
                                   0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
                                   0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
                                   0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
                                   // F0 to FF
                                   0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
                                   0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};
  for (int i = 0; i < 48; ++i)
    if (kUpper[i] == cp) return 0xB0 + i;
  for (int i = 48; i < 64; ++i)
    if (kUpper[i] == cp) return 0xF0 + (i - 48);
  return -1;
}

// Decodes one UTF-8 sequence at text[pos], advancing pos; malformed input
// yields U+FFFD, which has no code page 866 byte.
constexpr char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos++);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t cp = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    if (pos >= text.size() || (byte(pos) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(pos++) & 0x3F);
  }
  return cp;
}

// Run-time conversion; a character without a code page 866 byte becomes "?".
std::string Utf8ToCp866(std::string_view utf8);

// The inverse, for tests and tools that show code page 866 text as UTF-8.
std::string Cp866ToUtf8(std::string_view cp866);

// Appends a code point as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// The code point of a code page 1251 byte; U+FFFD for the one unassigned byte.
char32_t Cp1251ToUnicode(unsigned char byte);

// Code page 1251 (the ANSI code page of the game's home systems) to code page
// 866, byte by byte; "?" where 866 has no equivalent.
std::string Cp1251ToCp866(std::string_view cp1251);

// The system's case tables, the one place that says which bytes are letters
// of which case: the ASCII letters and the Russian letters of code page 866.
// Each holds, for every byte, its capital or its small letter (the byte
// itself when it is none). Loops that change case byte by byte read them
// directly, where a call per byte would cost more than the work.
struct tCaseTables {
  std::array<char, 256> Upper;
  std::array<char, 256> Lower;
  constexpr tCaseTables() : Upper(), Lower() {
    for (int c = 0; c < 256; ++c) Upper[c] = Lower[c] = static_cast<char>(c);
    auto pair = [this](int capital, int small) {
      Lower[capital] = static_cast<char>(small);
      Upper[small] = static_cast<char>(capital);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    for (int c = 0x80; c <= 0x8F; ++c) pair(c, c + 0x20);
    for (int c = 0x90; c <= 0x9F; ++c) pair(c, c + 0x50);
    pair(0xF0, 0xF1);
  }
};
inline constexpr tCaseTables kCase866;

unsigned char UpperChar866(unsigned char c);
unsigned char LowerChar866(unsigned char c);
std::string UpperCase866(std::string_view text);
std::string LowerCase866(std::string_view text);

namespace cp866_detail {

template <std::size_t N>
struct tUtf8Literal {
  char bytes[N]{};
  constexpr tUtf8Literal(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
  }
  constexpr std::string_view View() const { return {bytes, N - 1}; }
};

constexpr std::size_t ConvertedLength(std::string_view utf8) {
  std::size_t length = 0;
  for (std::size_t pos = 0; pos < utf8.size(); ++length) DecodeUtf8(utf8, pos);
  return length;
}

template <tUtf8Literal S>
constexpr auto Convert() {
  std::array<char, ConvertedLength(S.View()) + 1> out{};
  std::size_t pos = 0;
  for (std::size_t i = 0; pos < S.View().size(); ++i) {
    int b = Cp866FromUnicode(DecodeUtf8(S.View(), pos));
    if (b < 0) throw "character without a code page 866 byte";  // fails the build
    out[i] = static_cast<char>(b);
  }
  return out;
}

template <tUtf8Literal S>
inline constexpr auto kConverted = Convert<S>();

}  // namespace cp866_detail

// A message text as code page 866 bytes, converted once, when the program is built.
template <cp866_detail::tUtf8Literal S>
constexpr std::string_view Ru() {
  return {cp866_detail::kConverted<S>.data(), cp866_detail::kConverted<S>.size() - 1};
}
