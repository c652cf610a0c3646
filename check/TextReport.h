#pragma once
// The report as UTF-8 text with LF line ends, in the language asked for.

#include "check/ReportPrinter.h"
#include "check/TextRendering.h"

class tTextReportStyle : public tReportStyle {
 public:
  explicit tTextReportStyle(const tTextRendering& rendering) : rendering_(rendering) {}
  void AppendWord(const tMessage& text, std::string& out) const override;
  // Decoded as all script text is, whatever its code page.
  void AppendScript(std::string_view bytes, bool ansi, std::string& out) const override;
  std::string_view LineEnd() const override { return "\n"; }
  void ShowError(const ESException& error, Console& console) const override;

 private:
  const tTextRendering& rendering_;
};
