/*
 * Gathers the findings of a run in memory, with counts of its events and faulty files. Country
 * findings, errors and the summary go straight to findings_ in the order told; section hits wait
 * in sections_, one list for each section, until SectionsDone moves them behind the rest. So
 * SectionsDone has to follow the last hit, and ReadingEventFile has to come before the findings of
 * that file, which take their path from paths_.
 */
#include "check/FindingList.h"

#include "check/rules/Sections.h"

tFindingList::tFindingList(const tTextRendering& rendering)
    : rendering_(rendering), sections_(Sections().size()) {}

void tFindingList::CountryWithoutName(std::string_view tag, std::string_view countryFile,
                                      int32_t line) {
  findings_.push_back({.Rule = RuleOf(check_messages::kCountryWithoutName),
                       .File = RelativePath(countryFile, rendering_.ModFolder()),
                       .Line = line,
                       .Event = std::nullopt,
                       .Detail = rendering_.Script(tag),
                       .Message = rendering_.Filled(check_messages::kCountryWithoutName, {tag})});
}

void tFindingList::ReadingEventFile(std::string_view name, std::string_view path) {
  paths_.emplace("Events\\" + std::string(name), std::string(path));
}

std::string tFindingList::PathOf(std::string_view fileName) const {
  auto known = paths_.find(fileName);
  // A file that ReadingEventFile did not note gets its path relative to the mod folder instead.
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

void tFindingList::AddError(const ESException& error) {
  // The reference stays valid because nothing more is added to findings_ before Place is done with
  // it.
  tFinding& finding = findings_.emplace_back(
      tFinding{.Rule = RuleOf(tTextRendering::ErrorKind(error)),
               .File = error.File.empty() ? std::string() : PathOf(error.File),
               .Event = std::nullopt,
               .Detail = {},
               .Message = rendering_.ErrorMessage(error)});
  // The range of an error counts only when the error names a file; without one, just its line is
  // used.
  Place(finding, error.File.empty() ? tTextRange{} : error.Range, error.Line);
}

void tFindingList::EventError(const ESException& error) {
  AddError(error);
}

void tFindingList::EventFileFault(const ESException& error, bool cutShort) {
  AddError(error);
  ++(cutShort ? counts_.FilesCutShort : counts_.FilesSkipped);
}

void tFindingList::EventsLoaded(int64_t events, int64_t errors) {
  counts_.Events = events;
  counts_.EventErrors = errors;
}

// The list to is findings_ for the summary and the list of its section for a hit, so both kinds
// are built alike.
void tFindingList::AddEventFinding(std::vector<tFinding>& to, const tMessage& text,
                                   const tEvent& event, const tTextRange& range, std::string detail,
                                   std::string message) {
  tFinding& finding = to.emplace_back(tFinding{.Rule = RuleOf(text),
                                               .File = PathOf(event.File),
                                               .Event = event.Id,
                                               .Detail = std::move(detail),
                                               .Message = std::move(message)});
  Place(finding, range, range.Line > 0 ? range.Line : event.Line);
}

void tFindingList::Summary(const tReachability& summary) {
  counts_.CanHappen = summary.CanHappen;
  for (const tEvent* event : summary.Untriggered)
    AddEventFinding(findings_, check_messages::kNeverTriggered, *event,
                    event->Columns.On(event->Line), {},
                    rendering_.Word(check_messages::kNeverTriggered));
  for (const tEvent* event : summary.TriggeredOnly)
    AddEventFinding(findings_, check_messages::kTriggeredOnlyByImpossible, *event,
                    event->Columns.On(event->Line), {},
                    rendering_.Word(check_messages::kTriggeredOnlyByImpossible));
}

void tFindingList::SectionHit(std::size_t section, const tEvent& event, const tFound& found,
                              std::string_view detail) {
  const tSection& of = *Sections()[section];
  std::string shown = rendering_.Script(detail);
  std::string message = rendering_.Word(of.Text);
  // A hit without detail gets the bare text, with no empty brackets.
  if (!shown.empty()) message += " (" + shown + ")";
  AddEventFinding(sections_[section], of.Text, event, RangeOf(found), std::move(shown),
                  std::move(message));
}

void tFindingList::SectionsDone() {
  for (std::vector<tFinding>& section : sections_) {
    for (tFinding& finding : section) findings_.push_back(std::move(finding));
    // Moving leaves emptied findings behind; without this a second call would add them again.
    section.clear();
  }
}

void tFindingList::RunEnded(const ESException& error) {
  AddError(error);
  // The findings gathered so far stay. Hits still waiting in sections_ are not moved here.
  completed_ = false;
}
