/*
 * Streams findings into a JSON document while handing each one on to the next writer, and filters
 * out findings whose fingerprint is already known. The recorder opens the object and its array on
 * construction, adds one entry per finding and closes both in End, so no finding may follow End.
 */
#include "check/Baseline.h"

#include "check/BaselineRead.h"

tBaselineRecorder::tBaselineRecorder(tConsole& console, const tTextRendering& rendering,
                                     const std::string& version, tFindingWriter& writer)
    : json_(console), rendering_(rendering), writer_(writer) {
  json_.BeginObject();
  json_.Key("version").Value(kBaselineLayout);
  json_.Key("tool").Value({{"name", "evcheck"}, {"version", version}});
  json_.Key("findings").BeginArray();
}

void tBaselineRecorder::Finding(const tFinding& finding) {
  // All but the fingerprint are for the people who read the file.
  tJson entry = {
      {"fingerprint", FingerprintText(finding.Fingerprint)},
      {"id", finding.Rule->Text->Id},
      {"name", finding.Rule->Text->Name},
      {"file", finding.File.empty() ? tJson(nullptr) : tJson(rendering_.Script(finding.File))},
      {"event", finding.Event ? tJson(*finding.Event) : tJson(nullptr)},
      {"message", finding.Message}};
  json_.Value(entry);
  writer_.Finding(finding);
}

void tBaselineRecorder::End(const tCounts& counts, bool completed) {
  // The first End closes the findings array, the second the object around it.
  json_.End().End();
  completed_ = completed;
  writer_.End(counts, completed);
}

bool tBaselineFilter::Keeps(const tFinding& finding) {
  if (known_.contains(finding.Fingerprint)) return false;
  // Tallied only after the lookup, so known findings leave the severity counts alone.
  tally_.Saw(finding.Rule->Severity);
  return true;
}
