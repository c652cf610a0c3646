#pragma once
// Which findings a run reports and when it fails for them: rules picked by
// --select and --ignore (ids or names), and --fail-on's severity. A policy
// is a filter in front of the output: a writer for the machine formats, a
// finding receiver for the text. Both are passed what they forward to,
// which must outlive them.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/Catalog.h"
#include "check/FindingFilter.h"
#include "check/FindingStream.h"
#include "check/ForwardingFindings.h"

// The rule with this id or name; nullptr when there is none.
const tRule* FindRule(std::string_view idOrName);

// The words of a comma-separated list, without empty ones.
std::vector<std::string> ListWords(std::string_view list);

enum class tFailOn { Never, Error, Warning };

// The rules a run reports: those of select (all when it is empty) that
// ignore does not name.
class tRuleChoice {
 public:
  tRuleChoice() = default;
  // Every word must name a rule (FindRule).
  tRuleChoice(std::span<const std::string> select, std::span<const std::string> ignore);
  bool Reported(const tRule& rule) const { return reported_.empty() || reported_[Index(rule)]; }
  bool Everything() const { return reported_.empty(); }

 private:
  static std::size_t Index(const tRule& rule) { return &rule - Rules().data(); }
  std::vector<bool> reported_;  // by rule; empty when every rule is reported
};

// The worst severity of the findings reported so far.
class tSeverityTally {
 public:
  void Saw(tSeverity severity) {
    if (!worst_ || severity == tSeverity::Error) worst_ = severity;
  }
  // The exit code of a run that ended with code.
  int ExitCode(int code, tFailOn failOn) const;

 private:
  std::optional<tSeverity> worst_;
};

// For the machine formats: the findings of the rules reported. The error
// that ends a run is always written, whatever its rule: it tells why the
// run stopped.
class tPolicyWriter : public tFindingFilter {
 public:
  tPolicyWriter(const tRuleChoice& choice, tFindingWriter& writer, tSeverityTally& tally)
      : tFindingFilter(writer), choice_(choice), tally_(tally) {}

 protected:
  bool Keeps(const tFinding& finding) override;

 private:
  const tRuleChoice& choice_;
  tSeverityTally& tally_;
};

// For the report and the text: the events, country tags and events that
// cannot happen of the rules reported, the rest as they come.
class tPolicyFindings : public tForwardingFindings {
 public:
  tPolicyFindings(const tRuleChoice& choice, tFindings& findings, tSeverityTally& tally)
      : tForwardingFindings(findings), choice_(choice), tally_(tally) {}

  void CountryWithoutName(std::string_view tag, std::string_view countryFile,
                          int32_t line) override;
  void EventError(const ESException& error) override;
  void EventFileFault(const ESException& error, bool cutShort) override;
  void Summary(const tReachability& summary) override;
  void SectionHit(std::size_t section, const tEvent& event, const tFound& found,
                  std::string_view detail) override;
  // RunEnded is told whatever its rule: it says why the run stopped.

 private:
  // Whether a finding of this text is reported, counted when it is; a
  // text that is no finding always is.
  bool Reports(const tMessage* text);
  bool Reports(const tRule& rule);

  const tRuleChoice& choice_;
  tSeverityTally& tally_;
};
