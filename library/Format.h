#pragma once
// The formatter of every message of the checker. The format is always a text
// of our own; script text only ever arrives as an argument.
//
// Specifiers: %[-][width][.precision] followed by
//   s  a string (precision: at most that many characters), shown Printable,
//   d  a signed integer (precision: at least that many digits, zero-padded),
//   x  an unsigned integer in upper-case hexadecimal (precision as for d),
//   p  a pointer-sized value in upper-case hexadecimal, at least 8 digits,
// and %% for the percent sign. A missing argument formats as an empty text or 0.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class tFormatArg {
 public:
  tFormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
  tFormatArg(const std::string& text) : kind_(Kind::Text), text_(text) {}
  tFormatArg(const char* text) : kind_(Kind::Text), text_(text) {}
  tFormatArg(int value) : kind_(Kind::Number), number_(value) {}
  tFormatArg(long value) : kind_(Kind::Number), number_(value) {}
  tFormatArg(long long value) : kind_(Kind::Number), number_(value) {}
  tFormatArg(unsigned value) : kind_(Kind::Number), number_(value) {}
  tFormatArg(unsigned long value) : kind_(Kind::Number), number_(static_cast<int64_t>(value)) {}
  tFormatArg(const void* address)
      : kind_(Kind::Number), number_(static_cast<int64_t>(reinterpret_cast<uintptr_t>(address))) {}

  bool IsNumber() const { return kind_ == Kind::Number; }
  std::string_view Text() const;
  int64_t Number() const { return kind_ == Kind::Number ? number_ : 0; }

 private:
  enum class Kind { Text, Number } kind_;
  std::string_view text_;
  int64_t number_ = 0;
};

std::string Format(std::string_view format, std::span<const tFormatArg> args);
inline std::string Format(std::string_view format, std::initializer_list<tFormatArg> args = {}) {
  return Format(format, std::span<const tFormatArg>(args.begin(), args.size()));
}

// Format with every text argument first passed through convert (a change of
// encoding, say); numbers are taken as they are.
template <class tConvert>
std::string FormatConverted(std::string_view format, std::span<const tFormatArg> args,
                            const tConvert& convert) {
  std::vector<std::string> converted;
  converted.reserve(args.size());
  std::vector<tFormatArg> ready;
  for (const tFormatArg& arg : args) {
    if (arg.IsNumber()) {
      ready.push_back(arg);
    } else {
      converted.push_back(convert(arg.Text()));
      ready.emplace_back(converted.back());
    }
  }
  return Format(format, ready);
}
template <class tConvert>
std::string FormatConverted(std::string_view format, std::initializer_list<tFormatArg> args,
                            const tConvert& convert) {
  return FormatConverted(format, std::span<const tFormatArg>(args.begin(), args.size()), convert);
}

// Script text as the console and the log show it: every control character
// (codes below 32 other than TAB, and 127) becomes "?", so that the bytes of a
// mod cannot drive the user's terminal. Our own texts carry their line ends
// in the format, never in an argument.
std::string Printable(std::string_view text);
void AppendPrintable(std::string& out, std::string_view text);

// The decimal form of a number, with a minus sign and no padding.
std::string IntToStr(int64_t value);
