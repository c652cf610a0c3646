#include "library/Console.h"

#include <charconv>

#include "library/Platform.h"

namespace {
constexpr std::size_t kFlushAt = 64 * 1024;
}

tConsole& tConsole::Out() {
  static tConsole console;
  return console;
}

tConsole& tConsole::Write(std::string_view text) {
  // A text as long as the buffer goes out as it is, not copied in first: a
  // report section can run to many megabytes.
  if (text.size() >= kFlushAt) {
    Flush();
    Emit(text);
    return *this;
  }
  buffer_ += text;
  if (buffer_.size() >= kFlushAt) Flush();
  return *this;
}

tConsole& tConsole::Write(int64_t number) {
  char digits[24];
  return Write(std::string_view(digits, std::to_chars(digits, digits + sizeof digits, number).ptr));
}

tConsole& tConsole::WriteLine(std::string_view text) {
  Write(text);
  return Write(LineEnd);
}

void tConsole::Flush() {
  Emit(buffer_);
  buffer_.clear();
}

void tConsole::Emit(std::string_view bytes) {
  if (memory_ != nullptr)
    memory_->append(bytes);
  else if (writeError_ == 0 && !bytes.empty())
    writeError_ = file_ != platform::kNoFile
                      ? platform::WriteOutput(file_, bytes.data(), bytes.size())
                      : platform::WriteStdout(bytes.data(), bytes.size());
}
