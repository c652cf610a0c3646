#pragma once
// The console text stream: standard output (or an output file the caller
// has opened), buffered, bytes written as they are stored (code page 866),
// lines ended with CR LF.

#include <cstdint>
#include <string>
#include <string_view>

#include "library/Platform.h"

class tConsole {
 public:
  // The program's standard output; flushed at exit. Only the program's entry
  // reaches for it: everything else writes to the console it is given.
  static tConsole& Out();
  // A console whose text is appended to memory when flushed.
  explicit tConsole(std::string& memory) : memory_(&memory) {}
  // A console whose text goes to an open output, which the caller owns and
  // keeps open for the console's life.
  explicit tConsole(platform::FileHandle file) : file_(file) {}
  tConsole(const tConsole&) = delete;
  tConsole& operator=(const tConsole&) = delete;
  // What ends every line of console text.
  static constexpr std::string_view LineEnd = "\r\n";

  tConsole& Write(std::string_view text);
  tConsole& Write(int64_t number);
  tConsole& WriteLine(std::string_view text = {});
  void Flush();
  // The system's error code of the first write to standard output (or the
  // output) that failed; 0 while none has. From that failure on, output is
  // dropped.
  int32_t WriteError() const { return writeError_; }

  ~tConsole() { Flush(); }

 private:
  tConsole() = default;
  void Emit(std::string_view bytes);
  std::string buffer_;
  std::string* memory_ = nullptr;  // else file_, or standard output without one
  platform::FileHandle file_ = platform::kNoFile;
  int32_t writeError_ = 0;
};
