#pragma once
// Conversions of script texts shared by every part of the event model.

#include <cstdint>
#include <string>
#include <string_view>

// Optional blanks (code 32), an optional sign, then decimal digits within the
// signed 32-bit range, or hexadecimal digits after "$", "x", "X", "0x" or
// "0X" that fit 32 bits (a two's-complement pattern). The whole text must be
// consumed; false leaves value untouched.
bool TryScriptInt(std::string_view text, int32_t& value);

// "yes" is 2, "no" is 1, anything else 0; the text is lower-cased first.
inline constexpr uint8_t kYes = 2;
inline constexpr uint8_t kNo = 1;
uint8_t YesNoCode(std::string_view text);

// The position suffix of messages about a script place.
std::string Where(std::string_view fileName, int32_t line);
