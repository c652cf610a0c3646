#include "check/FindingStream.h"

#include "check/rules/Sections.h"

tFindingStream::tFindingStream(const tTextRendering& rendering, tFindingWriter& writer)
    : rendering_(rendering), writer_(writer), pending_(Sections().size()) {}

void tFindingStream::CountryWithoutName(std::string_view tag, std::string_view countryFile,
                                        int32_t line) {
  writer_.Finding({.Rule = RuleOf(check_messages::kCountryWithoutName),
                   .File = RelativePath(countryFile, rendering_.ModFolder()),
                   .Line = line,
                   .Event = std::nullopt,
                   .Detail = rendering_.Script(tag),
                   .Message = rendering_.Filled(check_messages::kCountryWithoutName, {tag})});
}

void tFindingStream::ReadingEventFile(std::string_view name, std::string_view path) {
  paths_.emplace("Events\\" + std::string(name), std::string(path));
}

std::string tFindingStream::PathOf(std::string_view fileName) const {
  auto known = paths_.find(fileName);
  return known != paths_.end() ? known->second : RelativePath(fileName, rendering_.ModFolder());
}

namespace {

// Sets the place of a finding: the range when it has columns, else the line.
void Place(tFinding& finding, const tTextRange& range, int32_t line) {
  if (!range.HasColumns()) {
    finding.Line = line;
    return;
  }
  finding.Line = range.Line;
  finding.Column = range.Column;
  finding.EndLine = range.EndLine;
  finding.EndColumn = range.EndColumn;
}

}  // namespace

void tFindingStream::WriteError(const ESException& error) {
  tFinding finding{.Rule = RuleOf(tTextRendering::ErrorKind(error)),
                   .File = error.File.empty() ? std::string() : PathOf(error.File),
                   .Event = std::nullopt,
                   .Detail = {},
                   .Message = rendering_.ErrorMessage(error)};
  Place(finding, error.File.empty() ? tTextRange{} : error.Range, error.Line);
  writer_.Finding(finding);
}

void tFindingStream::EventError(const ESException& error) {
  WriteError(error);
}

void tFindingStream::EventFileFault(const ESException& error, bool cutShort) {
  WriteError(error);
  ++(cutShort ? counts_.FilesCutShort : counts_.FilesSkipped);
}

void tFindingStream::EventsLoaded(int64_t events, int64_t errors) {
  counts_.Events = events;
  counts_.EventErrors = errors;
}

void tFindingStream::WriteEventFinding(const tMessage& text, const tEvent& event,
                                       const tTextRange& range, std::string detail,
                                       std::string message) {
  tFinding finding{.Rule = RuleOf(text),
                   .File = PathOf(event.File),
                   .Event = event.Id,
                   .Detail = std::move(detail),
                   .Message = std::move(message)};
  Place(finding, range, range.Line > 0 ? range.Line : event.Line);
  writer_.Finding(finding);
}

void tFindingStream::Summary(const tReachability& summary) {
  counts_.CanHappen = summary.CanHappen;
  for (const tEvent* event : summary.Untriggered)
    WriteEventFinding(check_messages::kNeverTriggered, *event, event->Columns.On(event->Line), {},
                      rendering_.Word(check_messages::kNeverTriggered));
  for (const tEvent* event : summary.TriggeredOnly)
    WriteEventFinding(check_messages::kTriggeredOnlyByImpossible, *event,
                      event->Columns.On(event->Line), {},
                      rendering_.Word(check_messages::kTriggeredOnlyByImpossible));
}

void tFindingStream::SectionHit(std::size_t section, const tEvent& event, const tFound& found,
                                std::string_view detail) {
  tPending& pending = pending_[section];
  pending.Hits.push_back({&event, RangeOf(found), pending.Details.size(), detail.size()});
  pending.Details += detail;
}

void tFindingStream::SectionsDone() {
  for (std::size_t section = 0; section < pending_.size(); ++section) {
    const tSection& of = *Sections()[section];
    tPending& pending = pending_[section];
    for (const tHit& hit : pending.Hits) {
      const std::string_view detail =
          std::string_view(pending.Details).substr(hit.DetailAt, hit.DetailSize);
      std::string shown = rendering_.Script(detail);
      std::string message = rendering_.Word(of.Text);
      if (!shown.empty()) message += " (" + shown + ")";
      WriteEventFinding(of.Text, *hit.Event, hit.Range, std::move(shown), std::move(message));
    }
    pending = {};
  }
}

void tFindingStream::RunEnded(const ESException& error) {
  WriteError(error);
  writer_.End(counts_, false);
}
