#include "script/ScriptValues.h"

#include "library/Cp866.h"
#include "library/Format.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length of a hexadecimal prefix at the start of text, 0 when there is none.
std::size_t HexPrefix(std::string_view text) {
  if (text.starts_with("0x") || text.starts_with("0X")) return 2;
  if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X')) return 1;
  return 0;
}

bool ReadHex(std::string_view digits, uint32_t& out) {
  if (digits.empty()) return false;
  uint64_t value = 0;
  for (char c : digits) {
    int d = HexDigit(c);
    if (d < 0) return false;
    value = value * 16 + d;
    if (value > 0xFFFFFFFFu) return false;
  }
  out = static_cast<uint32_t>(value);
  return true;
}

bool ReadDecimal(std::string_view digits, uint64_t limit, uint64_t& out) {
  if (digits.empty()) return false;
  uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    if (value > limit) return false;
  }
  out = value;
  return true;
}

// Nearly every number of a script is a few plain digits, maybe after a
// minus: nine digits never leave the range, so these are read without the
// checks of the general path. False for any other text.
bool TryPlainInt(std::string_view text, int32_t& value) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::string_view digits = text.substr(negative ? 1 : 0);
  if (digits.empty() || digits.size() > 9) return false;
  int32_t magnitude = 0;
  for (char c : digits) {
    const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
    if (digit > 9) return false;
    magnitude = magnitude * 10 + static_cast<int32_t>(digit);
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

bool TryScriptInt(std::string_view text, int32_t& value) {
  if (TryPlainInt(text, value)) return true;
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  text.remove_prefix(start);
  bool negative = text[0] == '-';
  if (negative || text[0] == '+') text.remove_prefix(1);
  if (std::size_t prefix = HexPrefix(text)) {
    uint32_t pattern;
    if (!ReadHex(text.substr(prefix), pattern)) return false;
    value = static_cast<int32_t>(negative ? 0u - pattern : pattern);
    return true;
  }
  uint64_t magnitude;
  if (!ReadDecimal(text, negative ? 2147483648u : 2147483647u, magnitude)) return false;
  value = static_cast<int32_t>(negative ? 0 - magnitude : magnitude);
  return true;
}

uint8_t YesNoCode(std::string_view text) {
  std::string lower = LowerCase866(text);
  if (lower == "yes") return kYes;
  if (lower == "no") return kNo;
  return 0;
}

std::string Where(std::string_view fileName, int32_t line) {
  return Format(Ru<"Файл \"%s\", строка %d.">(), {fileName, line});
}
