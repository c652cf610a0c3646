/*
 * Turns the findings of a run into one JSON document, written to the console as they come. Making
 * the writer already writes the head and opens the findings array; each finding then adds one
 * object to it. The end of the run closes that array before the counts and the completed flag are
 * written, as these belong to the outer object, so it must come once, after the last finding.
 */
#include "check/JsonCounts.h"
#include "check/JsonStream.h"
#include "check/MachineFormats.h"

namespace {

// Both branches are made tJson because a number and nullptr have no common type.
tJson Nullable(int32_t number, bool known) {
  return known ? tJson(number) : tJson(nullptr);
}

// The findings come between what is known at the start and what is known
// only at the end: the counts and whether the run was complete.
class tJsonWriter : public tFindingWriter {
 public:
  tJsonWriter(tConsole& console, const tRunFacts& facts, const tTextRendering& rendering)
      : json_(console), rendering_(rendering), keptGoing_(facts.KeptGoing) {
    json_.BeginObject();
    json_.Key("tool").Value({{"name", "evcheck"}, {"version", facts.Version}});
    json_.Key("folder").Value(facts.Folder);
    json_.Key("language").Value(rendering.Language() == tLanguage::Ru ? "ru" : "en");
    json_.Key("findings").BeginArray();
  }

  // The place that explains a finding, in the fields of a finding's own.
  tJson RelatedObject(const tFinding::tRelated& related) const {
    const tTextRange& range = related.Range;
    const bool columns = range.HasColumns();
    return {{"file", rendering_.Script(related.File)},
            {"line", Nullable(range.Line, range.Line > 0)},
            {"column", Nullable(range.Column, columns)},
            {"end_line", Nullable(range.EndLine, columns)},
            {"end_column", Nullable(range.EndColumn, columns)},
            {"message", related.Message}};
  }

  void Finding(const tFinding& finding) override {
    tJson object = {
        {"id", finding.Rule->Text->Id},
        {"name", finding.Rule->Text->Name},
        {"severity", SeverityName(finding.Rule->Severity)},
        {"file", finding.File.empty() ? tJson(nullptr) : tJson(rendering_.Script(finding.File))},
        {"line", finding.Line > 0 ? tJson(finding.Line) : tJson(nullptr)}};
    const bool columns = finding.Line > 0 && finding.Column > 0;
    object["column"] = columns ? tJson(finding.Column) : tJson(nullptr);
    object["end_line"] = columns ? tJson(finding.EndLine) : tJson(nullptr);
    object["end_column"] = columns ? tJson(finding.EndColumn) : tJson(nullptr);
    // Unlike an unknown line or column, a missing event or related place leaves its member out.
    if (finding.Event) object["event"] = *finding.Event;
    object["detail"] = finding.Detail;
    object["message"] = finding.Message;
    if (!finding.Related.File.empty()) object["related"] = RelatedObject(finding.Related);
    json_.Value(object);
  }

  void End(const tCounts& counts, bool completed) override {
    json_.End();
    json_.Key("counts").Value(CountsJson(counts, keptGoing_, rendering_));
    json_.Key("completed").Value(completed);
    json_.End();
  }

 private:
  tJsonStream json_;
  // Held by reference, so the rendering must outlive the writer.
  const tTextRendering& rendering_;
  bool keptGoing_;
};

}  // namespace

std::unique_ptr<tFindingWriter> JsonWriter(tConsole& console, const tRunFacts& facts,
                                           const tTextRendering& rendering) {
  return std::make_unique<tJsonWriter>(console, facts, rendering);
}
