#include "check/RulePolicy.h"

const tRule* FindRule(std::string_view idOrName) {
  for (const tRule& rule : Rules())
    if (rule.Text->Id == idOrName || rule.Text->Name == idOrName) return &rule;
  return nullptr;
}

std::vector<std::string> ListWords(std::string_view list) {
  std::vector<std::string> words;
  while (!list.empty()) {
    std::size_t comma = list.find(',');
    std::string_view word = list.substr(0, comma);
    while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    if (!word.empty()) words.emplace_back(word);
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
  }
  return words;
}

tRuleChoice::tRuleChoice(std::span<const std::string> select, std::span<const std::string> ignore) {
  if (select.empty() && ignore.empty()) return;
  reported_.assign(Rules().size(), select.empty());
  for (const std::string& word : select)
    if (const tRule* rule = FindRule(word)) reported_[Index(*rule)] = true;
  for (const std::string& word : ignore)
    if (const tRule* rule = FindRule(word)) reported_[Index(*rule)] = false;
}

int tSeverityTally::ExitCode(int code, tFailOn failOn) const {
  if (code != 0 || !worst_ || failOn == tFailOn::Never) return code;
  return failOn == tFailOn::Warning || *worst_ == tSeverity::Error ? 3 : code;
}

bool tPolicyWriter::Keeps(const tFinding& finding) {
  if (!choice_.Reported(*finding.Rule)) return false;
  tally_.Saw(finding.Rule->Severity);
  return true;
}

bool tPolicyFindings::Reports(const tRule& rule) {
  if (!choice_.Reported(rule)) return false;
  tally_.Saw(rule.Severity);
  return true;
}

bool tPolicyFindings::Reports(const tMessage* text) {
  const tRule* rule = text == nullptr ? nullptr : RuleOf(*text);
  return rule == nullptr || Reports(*rule);
}

void tPolicyFindings::CountryWithoutName(std::string_view tag, std::string_view countryFile,
                                         int32_t line) {
  if (Reports(&check_messages::kCountryWithoutName))
    next_.CountryWithoutName(tag, countryFile, line);
}

void tPolicyFindings::EventError(const ESException& error) {
  if (Reports(error.Text)) next_.EventError(error);
}

void tPolicyFindings::EventFileFault(const ESException& error, bool cutShort) {
  if (Reports(error.Text)) next_.EventFileFault(error, cutShort);
}

void tPolicyFindings::Summary(const tReachability& summary) {
  const bool untriggered = summary.Untriggered.empty() || Reports(&check_messages::kNeverTriggered);
  const bool triggeredOnly =
      summary.TriggeredOnly.empty() || Reports(&check_messages::kTriggeredOnlyByImpossible);
  if (untriggered && triggeredOnly) return next_.Summary(summary);
  tReachability shown = summary;
  if (!untriggered) shown.Untriggered.clear();
  if (!triggeredOnly) shown.TriggeredOnly.clear();
  next_.Summary(shown);
}

void tPolicyFindings::SectionHit(std::size_t section, const tEvent& event, const tFound& found,
                                 std::string_view detail) {
  // The sections' rules come first, in their order.
  if (Reports(Rules()[section])) next_.SectionHit(section, event, found, detail);
}
