#pragma once
// The colours of text and gcc lines on a terminal, as compilers show them:
// the place bold, an error red, a warning magenta, a note cyan. Each is an
// SGR sequence that the reset ends.

#include <string>
#include <string_view>

#include "check/Severity.h"

namespace colours {

inline constexpr std::string_view kPlace = "\x1b[1m";
inline constexpr std::string_view kError = "\x1b[1;31m";
inline constexpr std::string_view kWarning = "\x1b[1;35m";
inline constexpr std::string_view kNote = "\x1b[1;36m";
inline constexpr std::string_view kReset = "\x1b[0m";

constexpr std::string_view Of(tSeverity severity) {
  return severity == tSeverity::Error ? kError : kWarning;
}

// Appends text in colour; as it is when on is false.
inline void Append(std::string& out, bool on, std::string_view colour, std::string_view text) {
  if (on) out += colour;
  out += text;
  if (on) out += kReset;
}

}  // namespace colours
