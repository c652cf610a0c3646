/*
 * Decides which findings reach the output and remembers the worst severity among them for the exit
 * code. Findings arrive either as finished objects at tPolicyWriter or as receiver calls at
 * tPolicyFindings; both put them through Passes, which joins the rule choice with the
 * suppressions, and tally what is let through. Suppressions that silenced nothing are known only
 * after the last finding, so both ask for them when the run completes. tModPolicy applies the same
 * test to single findings, without a tally.
 */
#include "check/RulePolicy.h"

// The match is exact, case included. The result points into Rules(), which tRuleChoice::Index
// needs to compute a position from the address.
const tRule* FindRule(std::string_view idOrName) {
  for (const tRule& rule : Rules())
    if (rule.Text->Id == idOrName || rule.Text->Name == idOrName) return &rule;
  return nullptr;
}

std::vector<std::string> ListWords(std::string_view list) {
  std::vector<std::string> words;
  while (!list.empty()) {
    std::size_t comma = list.find(',');
    // Without a comma the position is npos, and substr then takes the whole rest as the last word.
    std::string_view word = list.substr(0, comma);
    while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    if (!word.empty()) words.emplace_back(word);
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
  }
  return words;
}

// Leaving reported_ empty means every rule. Otherwise the flags start as true only when select is
// empty. Ignore is applied last and so wins: a rule named in both lists is not reported.
tRuleChoice::tRuleChoice(std::span<const std::string> select, std::span<const std::string> ignore) {
  if (select.empty() && ignore.empty()) return;
  reported_.assign(Rules().size(), select.empty());
  for (const std::string& word : select)
    if (const tRule* rule = FindRule(word)) reported_[Index(*rule)] = true;
  for (const std::string& word : ignore)
    if (const tRule* rule = FindRule(word)) reported_[Index(*rule)] = false;
}

tRuleChoice ChoiceOf(std::span<const std::string> select, std::span<const std::string> ignore,
                     const tModConfig& config) {
  // A select from the command line sets aside both lists of the config, its ignore list included.
  if (!select.empty()) return {select, ignore};
  std::vector<std::string> chosen, left(ignore.begin(), ignore.end());
  for (const tConfiguredRule& rule : config.Select) chosen.emplace_back(rule.Rule->Text->Id);
  for (const tConfiguredRule& rule : config.Ignore) left.emplace_back(rule.Rule->Text->Id);
  // The locals may end here: the constructor turns the words into flags and keeps no reference to
  // them.
  return {chosen, left};
}

// A code other than 0 is kept, so findings never hide why a run ended. With code 0 and only
// warnings seen, tFailOn::Error gives 0 and tFailOn::Warning gives 3.
int tSeverityTally::ExitCode(int code, tFailOn failOn) const {
  if (code != 0 || !worst_ || failOn == tFailOn::Never) return code;
  return failOn == tFailOn::Warning || *worst_ == tSeverity::Error ? 3 : code;
}

namespace {

// Whether a finding of the rule at the line of the file at path in the mod
// passes the choice and what silences findings. A suppression that matches
// it is used even when the choice leaves the finding out: it would silence
// it in a run that chose it.
bool Passes(const tRuleChoice& choice, const tSilencing& silencing, const tRule& rule,
            std::string_view path, int32_t line) {
  const bool silenced =
      silencing.Suppressions != nullptr && silencing.Suppressions->Silenced(rule, path, line);
  if (choice.Reported(rule)) return !silenced;
  if (silencing.Suppressions) silencing.Suppressions->LeftOut(rule);
  return false;
}

// The suppressions that silenced nothing, when they are to be told and
// their rule is reported.
std::vector<tUnusedSuppression> UnusedToTell(const tRuleChoice& choice, const tSilencing& silencing,
                                             tSeverityTally& tally) {
  const tRule& rule = *RuleOf(check_messages::kUnusedSuppression);
  if (!silencing.ReportUnused || silencing.Suppressions == nullptr || !choice.Reported(rule))
    return {};
  std::vector<tUnusedSuppression> unused = silencing.Suppressions->Unused();
  // Once is enough for the whole list, as the tally keeps only the worst severity, not a count.
  if (!unused.empty()) tally.Saw(rule.Severity);
  return unused;
}

}  // namespace

bool tPolicyWriter::Keeps(const tFinding& finding) {
  if (!Passes(choice_, silencing_, *finding.Rule, finding.File, finding.Line)) return false;
  // Counted only after passing, so a silenced finding cannot make the run fail.
  tally_.Saw(finding.Rule->Severity);
  return true;
}

void tPolicyWriter::End(const tCounts& counts, bool completed) {
  // Past every finding of the run, and silenced by none: a comment for every
  // rule would silence the one about itself.
  if (completed)
    for (const tUnusedSuppression& unused : UnusedToTell(choice_, silencing_, tally_))
      PassOn(UnusedSuppressionFinding(unused, *silencing_.Rendering));
  // Must stay last, so that the findings about unused suppressions are written before the output
  // is closed.
  tFindingFilter::End(counts, completed);
}

// Notes which path in the mod belongs to the name that messages use, for PathOf to look up. It has
// to come before the findings of that file. A name that comes again keeps its first path.
void tPolicyFindings::ReadingEventFile(std::string_view name, std::string_view path) {
  if (silencing_.Suppressions) paths_.emplace("Events\\" + std::string(name), std::string(path));
  next_.ReadingEventFile(name, path);
}

std::string_view tPolicyFindings::PathOf(std::string_view fileName) {
  if (silencing_.Suppressions == nullptr || fileName.empty()) return {};
  // Findings come file by file: most name the file the last one did.
  if (fileName != lastName_) {
    lastName_ = fileName;
    auto known = paths_.find(fileName);
    // A file that was never announced as an event file gets its path by taking the mod folder off
    // its name.
    lastPath_ = known != paths_.end() ? known->second
                                      : RelativePath(fileName, silencing_.Rendering->ModFolder());
  }
  return lastPath_;
}

bool tPolicyFindings::Reports(const tRule& rule, std::string_view fileName, int32_t line) {
  if (!Passes(choice_, silencing_, rule, PathOf(fileName), line)) return false;
  tally_.Saw(rule.Severity);
  return true;
}

bool tPolicyFindings::Reports(const tMessage* text, std::string_view fileName, int32_t line) {
  const tRule* rule = text == nullptr ? nullptr : RuleOf(*text);
  return rule == nullptr || Reports(*rule, fileName, line);
}

bool tPolicyFindings::Reports(const tMessage& text, const tEvent& event) {
  return Reports(&text, event.File, event.Line);
}

void tPolicyFindings::CountryWithoutName(std::string_view tag, std::string_view countryFile,
                                         int32_t line) {
  if (Reports(&check_messages::kCountryWithoutName, countryFile, line))
    next_.CountryWithoutName(tag, countryFile, line);
}

namespace {

// The line of an error's finding, as the machine formats place it.
int32_t LineOf(const ESException& error) {
  return error.Range.HasColumns() ? error.Range.Line : error.Line;
}

}  // namespace

void tPolicyFindings::EventError(const ESException& error) {
  if (Reports(error.Text, error.File, LineOf(error))) next_.EventError(error);
}

void tPolicyFindings::EventFileFault(const ESException& error, bool cutShort) {
  if (Reports(error.Text, error.File, LineOf(error))) next_.EventFileFault(error, cutShort);
}

void tPolicyFindings::Summary(const tReachability& summary) {
  tReachability shown = summary;
  // Works on a copy, as the summary is const. The predicate also tallies each event it keeps, so
  // it must run just once per event, as erase_if does.
  std::erase_if(shown.Untriggered, [&](const tEvent* event) {
    return !Reports(check_messages::kNeverTriggered, *event);
  });
  std::erase_if(shown.TriggeredOnly, [&](const tEvent* event) {
    return !Reports(check_messages::kTriggeredOnlyByImpossible, *event);
  });
  next_.Summary(shown);
}

void tPolicyFindings::SectionHit(std::size_t section, const tEvent& event, const tFound& found,
                                 std::string_view detail) {
  // The sections' rules come first, in their order.
  const int32_t line = RangeOf(found).Line;
  if (Reports(Rules()[section], event.File, line > 0 ? line : event.Line))
    next_.SectionHit(section, event, found, detail);
}

void tPolicyFindings::RunCompleted() {
  const std::vector<tUnusedSuppression> unused = UnusedToTell(choice_, silencing_, tally_);
  if (!unused.empty()) next_.UnusedSuppressions(unused);
  next_.RunCompleted();
}

bool tModPolicy::Reports(const tFinding& finding) {
  // A finding without a rule cannot be chosen or silenced, so it is reported. No rendering is
  // needed here: the finding's file goes to Passes as it is, without PathOf.
  return finding.Rule == nullptr || Passes(choice_, {&suppressions_, false, nullptr}, *finding.Rule,
                                           finding.File, finding.Line);
}
