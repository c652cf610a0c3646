#pragma once
// The console text stream: standard output, buffered, bytes written as they
// are stored (code page 866), lines ended with CR LF.

#include <cstdint>
#include <string>
#include <string_view>

class Console {
 public:
  // The one console of the program; flushed at exit.
  static Console& Out();
  // What ends every line of console text.
  static constexpr std::string_view LineEnd = "\r\n";

  Console& Write(std::string_view text);
  Console& Write(int64_t number);
  Console& WriteLine(std::string_view text = {});
  void Flush();

  ~Console() { Flush(); }

 private:
  Console() = default;
  std::string buffer_;
};
