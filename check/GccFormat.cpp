#include "check/MachineFormats.h"

namespace {

class tGccWriter : public tFindingWriter {
 public:
  explicit tGccWriter(Console& console) : console_(console) {}

  void Finding(const tFinding& finding) override {
    // A finding about no file is the program's own, as compilers name themselves.
    // File names and messages hold the mod's text: its controls must not
    // reach the terminal.
    line_ = finding.File.empty() ? std::string("evcheck") : PrintableUtf8(finding.File);
    if (!finding.File.empty() && finding.Line > 0) {
      line_ += ':';
      line_ += std::to_string(finding.Line);
      if (finding.Column > 0) {
        line_ += ':';
        line_ += std::to_string(finding.Column);
      }
    }
    line_ += ": ";
    line_ += SeverityName(finding.Rule->Severity);
    line_ += ": ";
    AppendPrintableUtf8(line_, finding.Message);
    line_ += " [";
    line_ += finding.Rule->Text->Id;
    line_ += "]\n";
    console_.Write(line_);
  }
  void End(const tCounts&, bool) override {}

 private:
  Console& console_;
  std::string line_;
};

}  // namespace

std::unique_ptr<tFindingWriter> GccWriter(Console& console) {
  return std::make_unique<tGccWriter>(console);
}
