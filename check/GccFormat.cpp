#include "check/Colours.h"
#include "check/MachineFormats.h"
#include "library/Format.h"

namespace {

class tGccWriter : public tFindingWriter {
 public:
  tGccWriter(tConsole& console, const tTextRendering& rendering, bool colour)
      : console_(console), rendering_(rendering), colour_(colour) {}

  void Finding(const tFinding& finding) override {
    // A finding about no file is the program's own, as compilers name themselves.
    // File names and messages hold the mod's text: its controls must not
    // reach the terminal.
    place_ = finding.File.empty() ? std::string("evcheck") : PrintableUtf8(finding.File);
    if (!finding.File.empty() && finding.Line > 0) {
      place_ += ':';
      place_ += std::to_string(finding.Line);
      if (finding.Column > 0) {
        place_ += ':';
        place_ += std::to_string(finding.Column);
      }
    }
    place_ += ':';
    line_.clear();
    colours::Append(line_, colour_, colours::kPlace, place_);
    line_ += ' ';
    colours::Append(line_, colour_, colours::Of(finding.Rule->Severity),
                    std::string(SeverityName(finding.Rule->Severity)) + ':');
    line_ += ' ';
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
    line_.clear();
    colours::Append(line_, colour_, colours::kPlace, "evcheck:");
    line_ += ' ';
    colours::Append(line_, colour_, colours::kNote, "note:");
    line_ += ' ';
    AppendPrintableUtf8(
        line_, Format(rendering_.Word(check_messages::kNotRead),
                      {static_cast<int64_t>(counts.NotRead.size()), counts.NotRead.front()}));
    line_ += '\n';
    console_.Write(line_);
  }

 private:
  tConsole& console_;
  const tTextRendering& rendering_;
  const bool colour_;
  std::string place_, line_;
};

}  // namespace

std::unique_ptr<tFindingWriter> GccWriter(tConsole& console, const tTextRendering& rendering,
                                          bool colour) {
  return std::make_unique<tGccWriter>(console, rendering, colour);
}
