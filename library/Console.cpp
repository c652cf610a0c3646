#include "library/Console.h"

#include <charconv>

#include "library/Platform.h"

namespace {
constexpr std::size_t kFlushAt = 64 * 1024;
}

Console& Console::Out() {
  static Console console;
  return console;
}

Console& Console::Write(std::string_view text) {
  // A text as long as the buffer goes out as it is, not copied in first: a
  // report section can run to many megabytes.
  if (text.size() >= kFlushAt) {
    Flush();
    platform::WriteStdout(text.data(), text.size());
    return *this;
  }
  buffer_ += text;
  if (buffer_.size() >= kFlushAt) Flush();
  return *this;
}

Console& Console::Write(int64_t number) {
  char digits[24];
  return Write(std::string_view(digits, std::to_chars(digits, digits + sizeof digits, number).ptr));
}

Console& Console::WriteLine(std::string_view text) {
  Write(text);
  return Write(LineEnd);
}

void Console::Flush() {
  platform::WriteStdout(buffer_.data(), buffer_.size());
  buffer_.clear();
}
