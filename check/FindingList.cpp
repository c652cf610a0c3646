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
  return known != paths_.end() ? known->second : RelativePath(fileName, rendering_.ModFolder());
}

void tFindingList::AddError(const ESException& error) {
  findings_.push_back({.Rule = RuleOf(tTextRendering::ErrorKind(error)),
                       .File = error.File.empty() ? std::string() : PathOf(error.File),
                       .Line = error.Line,
                       .Event = std::nullopt,
                       .Detail = {},
                       .Message = rendering_.ErrorMessage(error)});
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

void tFindingList::AddEventFinding(std::vector<tFinding>& to, const tMessage& text,
                                   const tEvent& event, int32_t line, std::string detail,
                                   std::string message) {
  to.push_back({.Rule = RuleOf(text),
                .File = PathOf(event.File),
                .Line = line,
                .Event = event.Id,
                .Detail = std::move(detail),
                .Message = std::move(message)});
}

void tFindingList::Summary(const tReachability& summary) {
  counts_.CanHappen = summary.CanHappen;
  for (const tEvent* event : summary.Untriggered)
    AddEventFinding(findings_, check_messages::kNeverTriggered, *event, event->Line, {},
                    rendering_.Word(check_messages::kNeverTriggered));
  for (const tEvent* event : summary.TriggeredOnly)
    AddEventFinding(findings_, check_messages::kTriggeredOnlyByImpossible, *event, event->Line, {},
                    rendering_.Word(check_messages::kTriggeredOnlyByImpossible));
}

void tFindingList::SectionHit(std::size_t section, const tEvent& event, const tFound& found,
                              std::string_view detail) {
  const tSection& of = *Sections()[section];
  std::string shown = rendering_.Script(detail);
  std::string message = rendering_.Word(of.Text);
  if (!shown.empty()) message += " (" + shown + ")";
  AddEventFinding(sections_[section], of.Text, event, LineOf(found), std::move(shown),
                  std::move(message));
}

void tFindingList::SectionsDone() {
  for (std::vector<tFinding>& section : sections_) {
    for (tFinding& finding : section) findings_.push_back(std::move(finding));
    section.clear();
  }
}

void tFindingList::RunEnded(const ESException& error) {
  AddError(error);
  completed_ = false;
}
