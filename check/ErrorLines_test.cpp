#include "check/ErrorLines.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "library/Errors.h"
#include "library/Platform.h"

namespace {

constexpr tMessage kNotWritten{"", "", Ru<"Файл %s не записан (%d)">(), "%s not written (%d)"};

}  // namespace

TEST(ErrorLines, TakeTheLanguageAndBytesOfTheFormat) {
  struct Case {
    tOutputFormat format;
    tLanguage language;
    std::string expected;
  };
  // The name is UTF-8 with a control character, which never reaches the terminal.
  const Case cases[] = {
      // The report's lines are Russian code page 866 with CR LF, whatever --lang says.
      {tOutputFormat::Report, tLanguage::En,
       std::string(Ru<"Файл отчёт?.txt не записан (5)">()) + "\r\n"},
      {tOutputFormat::Text, tLanguage::Ru, "evcheck: Файл отчёт?.txt не записан (5)\n"},
      {tOutputFormat::Json, tLanguage::En, "evcheck: отчёт?.txt not written (5)\n"},
      {tOutputFormat::Gcc, tLanguage::En, "evcheck: отчёт?.txt not written (5)\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tErrorLines(c.format, c.language).Line(kNotWritten, {"отчёт\x1b.txt", 5}),
              c.expected);
}

TEST(ErrorLines, GiveTheSystemsReasonInTheirLanguage) {
  // The system's text without the full stop and line end that Windows gives it.
  std::string english = platform::OsErrorMessage(ENOSPC);
  while (!english.empty() && (english.back() == '\n' || english.back() == '\r' ||
                              english.back() == ' ' || english.back() == '.'))
    english.pop_back();
  const std::string russian = OsErrorText(ENOSPC);
  platform::RecordOsError(0);
  const tErrorLines report(tOutputFormat::Report, tLanguage::En);
  const tErrorLines en(tOutputFormat::Sarif, tLanguage::En);
  const tErrorLines ru(tOutputFormat::Json, tLanguage::Ru);
  // The report's line is the one it has always written.
  EXPECT_EQ(
      report.Line(error_lines::kOutputLost, {report.Reason(ENOSPC)}),
      std::string(Ru<"Не удалось записать отчёт в стандартный вывод: ">()) + russian + "\r\n");
  EXPECT_EQ(en.Line(error_lines::kOutputLost, {en.Reason(ENOSPC)}),
            "evcheck: cannot write to standard output: " + english + " (code " +
                std::to_string(ENOSPC) + ")\n");
  EXPECT_EQ(
      ru.Line(error_lines::kOutputLost, {ru.Reason(ENOSPC)}),
      "evcheck: Не удалось записать отчёт в стандартный вывод: " + Cp866ToUtf8(russian) + "\n");
}
