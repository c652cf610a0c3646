#pragma once
// The report as UTF-8 text with LF line ends, in the language asked for;
// in colour, the titles of findings in the colour of their severity, the
// English error's place bold (Colours.h).

#include "check/ReportPrinter.h"
#include "check/TextRendering.h"

class tTextReportStyle : public tReportStyle {
 public:
  // The rendering must outlive the style.
  explicit tTextReportStyle(const tTextRendering& rendering, bool colour = false)
      : rendering_(rendering), colour_(colour) {}
  void AppendWord(const tMessage& text, std::string& out) const override;
  // Decoded as all script text is, whatever its code page.
  void AppendScript(std::string_view bytes, bool ansi, std::string& out) const override;
  std::string_view LineEnd() const override { return "\n"; }
  void ShowError(const ESException& error, tConsole& console) const override;

 private:
  const tTextRendering& rendering_;
  const bool colour_;
};
