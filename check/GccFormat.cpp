#include "check/MachineFormats.h"
#include "library/Format.h"

namespace {

class tGccWriter : public tFindingWriter {
 public:
  tGccWriter(Console& console, const tTextRendering& rendering)
      : console_(console), rendering_(rendering) {}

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
  // A run an error ended says, last, how many event files it never read,
  // and which first.
  void End(const tCounts& counts, bool completed) override {
    if (completed || counts.NotRead.empty()) return;
    line_ = "evcheck: note: ";
    AppendPrintableUtf8(
        line_, Format(rendering_.Word(check_messages::kNotRead),
                      {static_cast<int64_t>(counts.NotRead.size()), counts.NotRead.front()}));
    line_ += '\n';
    console_.Write(line_);
  }

 private:
  Console& console_;
  const tTextRendering& rendering_;
  std::string line_;
};

}  // namespace

std::unique_ptr<tFindingWriter> GccWriter(Console& console, const tTextRendering& rendering) {
  return std::make_unique<tGccWriter>(console, rendering);
}
