#include <nlohmann/json.hpp>

#include "check/MachineFormats.h"

namespace {

using tJson = nlohmann::ordered_json;

tJson FindingObject(const tFinding& finding) {
  tJson object = {{"id", finding.Rule->Text->Id},
                  {"name", finding.Rule->Text->Name},
                  {"severity", SeverityName(finding.Rule->Severity)},
                  {"file", finding.File.empty() ? tJson(nullptr) : tJson(finding.File)},
                  {"line", finding.Line > 0 ? tJson(finding.Line) : tJson(nullptr)}};
  const bool columns = finding.Line > 0 && finding.Column > 0;
  object["column"] = columns ? tJson(finding.Column) : tJson(nullptr);
  object["end_line"] = columns ? tJson(finding.EndLine) : tJson(nullptr);
  object["end_column"] = columns ? tJson(finding.EndColumn) : tJson(nullptr);
  if (finding.Event) object["event"] = *finding.Event;
  object["detail"] = finding.Detail;
  object["message"] = finding.Message;
  return object;
}

}  // namespace

std::string JsonDocument(const tFindingList& list, const tRunFacts& facts) {
  const tCounts& counts = list.Counts();
  tJson findings = tJson::array();
  for (const tFinding& finding : list.Findings()) findings.push_back(FindingObject(finding));
  tJson countsObject = {{"tags", counts.Tags},
                        {"textKeys", counts.TextKeys},
                        {"events", counts.Events},
                        {"eventErrors", counts.EventErrors},
                        {"canHappen", counts.CanHappen}};
  if (facts.KeptGoing) {
    countsObject["filesSkipped"] = counts.FilesSkipped;
    countsObject["filesCutShort"] = counts.FilesCutShort;
  }
  tJson document = {{"tool", {{"name", "evcheck"}, {"version", facts.Version}}},
                    {"folder", facts.Folder},
                    {"language", list.Rendering().Language() == tLanguage::Ru ? "ru" : "en"},
                    {"counts", std::move(countsObject)},
                    {"findings", std::move(findings)},
                    {"completed", list.Completed()}};
  return document.dump(2, ' ', false, tJson::error_handler_t::replace) + "\n";
}
