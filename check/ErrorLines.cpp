/*
 * Builds each complaint as one finished string and passes it to standard error in a single call.
 * Line picks the template and encoding, while Reason supplies the system's text as an argument for
 * it.
 */
#include "check/ErrorLines.h"

#include <vector>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "library/Platform.h"

std::string tErrorLines::Line(const tMessage& text, std::span<const tFormatArg> args) const {
  if (!report_) {
    const std::string format =
        language_ == tLanguage::Ru ? Cp866ToUtf8(text.Ru) : std::string(text.En);
    return "evcheck: " + Format(format, args) + "\n";
  }
  // The report's lines are code page 866: so are the texts that fill them.
  return FormatConverted(text.Ru, args, Utf8ToCp866) + std::string(tConsole::LineEnd);
}

std::string tErrorLines::Line(const tProblem& problem) const {
  std::vector<tFormatArg> args(problem.Args.begin(), problem.Args.end());
  const std::string reason = problem.OsError ? Reason(*problem.OsError) : std::string();
  // The reason goes in last, so the problem's text must place it after Args.
  if (problem.OsError) args.emplace_back(reason);
  return Line(*problem.Text, args);
}

void tErrorLines::Write(const tMessage& text, std::initializer_list<tFormatArg> args) const {
  const std::string line = Line(text, args);
  platform::WriteStderr(line.data(), line.size());
}

void tErrorLines::Write(const tProblem& problem) const {
  const std::string line = Line(problem);
  platform::WriteStderr(line.data(), line.size());
}

std::string tErrorLines::Reason(int32_t osError) const {
  // UTF-8 even for the report, because Line itself converts arguments to code page 866.
  if (language_ == tLanguage::Ru || report_) return Cp866ToUtf8(OsErrorText(osError));
  std::string text = platform::OsErrorMessage(osError);
  // Without the cast, UTF-8 bytes could compare as negative and be trimmed. "Disk full.\r\n" with
  // code 28 gives "Disk full (code 28)".
  while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.'))
    text.pop_back();
  return Format("%s (code %d)", {text, osError});
}

int ExitCodeAfterOutput(tConsole& console, int code, const tErrorLines& lines) {
  // Buffered output can still fail, so flush before reading the error.
  console.Flush();
  if (console.WriteError() == 0) return code;
  lines.Write(error_lines::kOutputLost, {lines.Reason(console.WriteError())});
  return 1;
}
