#pragma once
// A message of the checker in both of its languages: the Russian format the
// report prints (code page 866) and an English text of our own (UTF-8) for
// the other output formats. Each layer keeps its messages in its own list;
// check/Catalog.cpp gathers them all.
//
// The English text takes the same arguments in the same order, and may stop
// short of the last ones: the position a Russian message ends with is not
// part of the English text, since every format that shows English shows the
// position apart from the message.

#include <cstddef>
#include <string_view>

#include "library/Cp866.h"

struct tMessage {
  std::string_view Id;    // the stable id ("EVC201"); empty for texts that are no finding
  std::string_view Name;  // a short English name ("unclosed-string")
  std::string_view Ru;
  std::string_view En;
};

namespace messages_detail {

// The number of argument specifiers in format[0, end).
constexpr int SpecifiersBefore(std::string_view format, std::size_t end) {
  int count = 0;
  for (std::size_t pos = 0; pos < end && pos < format.size(); ++pos) {
    if (format[pos] != '%') continue;
    if (pos + 1 < format.size() && format[pos + 1] == '%') {
      ++pos;
      continue;
    }
    ++count;
  }
  return count;
}

}  // namespace messages_detail

// Where a message keeps the position of its script place: the file name
// argument of an inline "Файл "%s", строка %d" (the line follows it), or the
// last argument when the message ends with a ready position text (". %s").
struct tPositionArgs {
  int File = -1;          // the file name argument, its line the next one; -1 when none
  bool Trailing = false;  // the last argument is a ready position text
};

constexpr tPositionArgs PositionArgsOf(std::string_view ru) {
  tPositionArgs position;
  constexpr std::string_view kInline = Ru<"Файл \"%s\", строка %d">();
  std::size_t at = ru.find(kInline);
  if (at != std::string_view::npos) position.File = messages_detail::SpecifiersBefore(ru, at);
  position.Trailing = ru.ends_with(". %s");
  return position;
}
