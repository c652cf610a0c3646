#include "check/MachineFormats.h"
#include "library/Format.h"

std::string GccDocument(const tFindingList& list) {
  std::string out;
  for (const tFinding& finding : list.Findings()) {
    // A finding about no file is the program's own, as compilers name themselves.
    // File names and messages hold the mod's text: its controls must not
    // reach the terminal.
    out += finding.File.empty() ? std::string("evcheck") : PrintableUtf8(finding.File);
    if (!finding.File.empty() && finding.Line > 0) {
      out += ':';
      out += std::to_string(finding.Line);
      if (finding.Column > 0) {
        out += ':';
        out += std::to_string(finding.Column);
      }
    }
    out += ": ";
    out += SeverityName(finding.Rule->Severity);
    out +=
        ": " + PrintableUtf8(finding.Message) + " [" + std::string(finding.Rule->Text->Id) + "]\n";
  }
  return out;
}
