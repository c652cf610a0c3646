#pragma once
// Lines the program writes to standard error about what lies outside the
// run's findings (output that cannot be written, a file that cannot be
// made), in the run's language. With the report they are Russian code page
// 866 ending in CR LF, as the report's own lines; with every other format
// they are UTF-8 ending in LF, in the language of --lang, and start with the
// program's name, as a tool's complaints do.
//
// The texts are our own messages; file names and the system's reasons only
// ever arrive as arguments, as UTF-8, and show their control characters as
// "?".

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "check/CommandLine.h"
#include "check/Problem.h"
#include "library/Console.h"
#include "library/Format.h"
#include "library/Messages.h"

namespace error_lines {

inline constexpr tMessage kOutputLost{"", "",
                                      Ru<"Не удалось записать отчёт в стандартный вывод: %s">(),
                                      "cannot write to standard output: %s"};
inline constexpr tMessage kLogNotOpened{"", "",
                                        Ru<"Не удалось открыть протокол выполнения %s: %s">(),
                                        "cannot open the run log %s: %s"};

}  // namespace error_lines

class tErrorLines {
 public:
  tErrorLines(tOutputFormat format, tLanguage language)
      : report_(format == tOutputFormat::Report), language_(language) {}
  explicit tErrorLines(const tOptions& options) : tErrorLines(options.Format, options.Language) {}

  // The line of text filled with args, with its line end.
  std::string Line(const tMessage& text, std::span<const tFormatArg> args) const;
  std::string Line(const tMessage& text, std::initializer_list<tFormatArg> args = {}) const {
    return Line(text, std::span<const tFormatArg>(args.begin(), args.size()));
  }
  // The line of a problem, its system's reason in the run's language.
  std::string Line(const tProblem& problem) const;
  // Writes that line to standard error at once, in one piece.
  void Write(const tMessage& text, std::initializer_list<tFormatArg> args = {}) const;
  void Write(const tProblem& problem) const;
  // The system's reason for the error code of a failed call, as an argument
  // of a line (UTF-8).
  std::string Reason(int32_t osError) const;

 private:
  bool report_;
  tLanguage language_;
};

// When console output was lost, says so on standard error (one line, with
// the system's reason) and gives exit code 1; otherwise gives code. Flushes
// the console first.
int ExitCodeAfterOutput(tConsole& console, int code, const tErrorLines& lines);
