/*
 * Sits between the run and the report and drops what a set of fingerprints already holds. Each
 * call that carries a finding rebuilds the finding's parts (message, file, event, key), asks
 * IsNew, and forwards only on a yes. Two calls leave state for later ones: ReadingEventFile
 * records the paths that PathOf looks up, and EventsSetAside the events that SectionHit splits by,
 * so both must come before the findings that depend on them.
 */
#include "check/BaselineFindings.h"

#include "check/Catalog.h"
#include "check/MachineDetails.h"
#include "check/TextRendering.h"
#include "check/rules/Sections.h"

bool tBaselineFindings::IsNew(const tMessage& text, std::string_view file,
                              std::optional<int32_t> event, std::string_view key) {
  const tRule* rule = RuleOf(text);
  // A text without a rule is passed on untallied and draws no identity.
  if (rule == nullptr) return true;
  if (known_.contains(identities_.Next(text.Id, file, event, key))) return false;
  tally_.Saw(rule->Severity);
  return true;
}

std::string tBaselineFindings::PathOf(std::string_view fileName) const {
  auto known = paths_.find(fileName);
  return known != paths_.end() ? known->second : RelativePath(fileName, modFolder_);
}

void tBaselineFindings::CountryWithoutName(std::string_view tag, std::string_view countryFile,
                                           int32_t line) {
  if (IsNew(check_messages::kCountryWithoutName, RelativePath(countryFile, modFolder_),
            std::nullopt, tag))
    next_.CountryWithoutName(tag, countryFile, line);
}

void tBaselineFindings::ReadingEventFile(std::string_view name, std::string_view path) {
  // The key has the form PathOf is asked for: a file "a.txt" is stored under "Events\a.txt". If a
  // name comes twice, emplace keeps the first path.
  paths_.emplace("Events\\" + std::string(name), std::string(path));
  next_.ReadingEventFile(name, path);
}

bool tBaselineFindings::ErrorIsNew(const ESException& error) {
  return IsNew(tTextRendering::ErrorKind(error), error.File.empty() ? "" : PathOf(error.File),
               std::nullopt, ErrorKey(error));
}

void tBaselineFindings::EventError(const ESException& error) {
  if (ErrorIsNew(error)) next_.EventError(error);
}

void tBaselineFindings::EventFileFault(const ESException& error, bool cutShort) {
  if (ErrorIsNew(error)) next_.EventFileFault(error, cutShort);
}

void tBaselineFindings::EventsSetAside(std::span<const tSetAsideEvent> events) {
  // Only a view is kept, so the caller's events must stay alive while sections are reported.
  setAside_ = events;
  next_.EventsSetAside(events);
}

void tBaselineFindings::Summary(const tReachability& summary) {
  // The summary is const, so the lists are thinned in a copy.
  tReachability shown = summary;
  std::erase_if(shown.Untriggered, [&](const tEvent* event) {
    return !IsNew(check_messages::kNeverTriggered, PathOf(event->File), event->Id, {});
  });
  std::erase_if(shown.TriggeredOnly, [&](const tEvent* event) {
    return !IsNew(check_messages::kTriggeredOnlyByImpossible, PathOf(event->File), event->Id, {});
  });
  next_.Summary(shown);
}

void tBaselineFindings::SectionHit(std::size_t section, const tEvent& event, const tFound& found,
                                   std::string_view detail) {
  const tSection& of = *Sections()[section];
  const tMessage* setAsideText = setAside_.empty() ? nullptr : SetAsideTextOf(of);
  const std::string file = PathOf(event.File);
  // IsNew stands left of || so that it runs for every part; the other way round, the first new
  // part would stop the later ones from being counted. Two new set-aside references and a new
  // missing part count three findings, yet the hit is forwarded once.
  bool fresh = false;
  const tReferenceSplit split =
      setAsideText == nullptr ? tReferenceSplit{} : SplitReferences(of, event, detail, setAside_);
  if (split.SetAside.empty()) {
    fresh = IsNew(of.Text, file, event.Id, detail);
  } else {
    // Each part is counted, as each is a finding of the machine formats.
    for (const tReferenceSplit::tSetAsideReference& reference : split.SetAside)
      fresh = IsNew(*setAsideText, file, event.Id, std::to_string(reference.Id)) || fresh;
    if (!split.Missing.empty()) fresh = IsNew(of.Text, file, event.Id, split.Missing) || fresh;
  }
  if (fresh) next_.SectionHit(section, event, found, detail);
}
