#include "check/TextReport.h"

#include "check/Catalog.h"
#include "check/CheckMessages.h"
#include "check/Colours.h"
#include "library/Cp866.h"
#include "library/Format.h"

void tTextReportStyle::AppendWord(const tMessage& text, std::string& out) const {
  const tRule* rule = colour_ ? RuleOf(text) : nullptr;
  colours::Append(out, rule != nullptr, rule ? colours::Of(rule->Severity) : "",
                  rendering_.Word(text));
}

void tTextReportStyle::AppendScript(std::string_view bytes, bool, std::string& out) const {
  AppendPrintableUtf8(out, rendering_.Script(bytes));
}

namespace {

// The service lines of the report's error description, as UTF-8 with LF.
std::string ServiceLines(const ESException& error) {
  std::string description = ErrorDescription(error, error.RaiseAddress);
  std::size_t at = description.rfind(Ru<"Служебная информация:">());
  std::string lines;
  for (char c : Cp866ToUtf8(description.substr(at == std::string::npos ? 0 : at)))
    if (c != '\r' && c != '\3') lines += c;
  return lines;
}

}  // namespace

// The message in the language asked for; in Russian followed by the service
// lines of the report, in English by the position, which the English
// message leaves out. Then the empty line.
void tTextReportStyle::ShowError(const ESException& error, tConsole& console) const {
  const bool placed = rendering_.Language() == tLanguage::En && !error.File.empty();
  std::string message = rendering_.ErrorMessage(error), place;
  if (placed)
    place = error.Line > 0 ? rendering_.Filled(check_messages::kWhere, {error.File, error.Line})
                           : PrintableUtf8(rendering_.Script(error.File));
  // The full stop ends the plain text, within its colour.
  std::string& last = placed ? place : message;
  if (!last.empty() && !last.ends_with('.')) last += '.';
  std::string text;
  colours::Append(text, colour_, colours::kError, message);
  if (placed) {
    text += ' ';
    colours::Append(text, colour_, colours::kPlace, place);
  }
  text += '\n';
  if (rendering_.Language() == tLanguage::Ru) text += ServiceLines(error);
  console.Write(text).Write("\n");
}
