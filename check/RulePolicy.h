#pragma once
// Which findings a run reports and when it fails for them: rules picked by
// --select and --ignore (ids or names) or the mod's evcheck.toml, the
// findings its overrides and suppression comments silence, and --fail-on's
// severity. A policy is a filter in front of the output: a writer for the
// machine formats, a finding receiver for the text. Both are passed what
// they forward to and what silences findings, which must outlive them.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/Catalog.h"
#include "check/FindingFilter.h"
#include "check/FindingStream.h"
#include "check/ForwardingFindings.h"
#include "check/config/Suppressions.h"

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

// The rules a run reports: a select on the command line picks them, with
// its ignore; else the mod's evcheck.toml does, less its own ignore list and
// the command line's.
tRuleChoice ChoiceOf(std::span<const std::string> select, std::span<const std::string> ignore,
                     const tModConfig& config);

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

// What silences findings of the rules reported, and whether the
// suppressions that silenced nothing are findings (EVC051) once a run is
// complete. Both belong to the caller.
struct tSilencing {
  tSuppressions* Suppressions = nullptr;  // none: nothing is silenced
  bool ReportUnused = false;
  // With suppressions: the words of the findings, and the mod folder that
  // the report's file names begin with.
  const tTextRendering* Rendering = nullptr;
};

// For the machine formats: the findings of the rules reported that nothing
// silences. The error that ends a run is always written, whatever its rule:
// it tells why the run stopped.
class tPolicyWriter : public tFindingFilter {
 public:
  tPolicyWriter(const tRuleChoice& choice, tFindingWriter& writer, tSeverityTally& tally,
                tSilencing silencing = {})
      : tFindingFilter(writer), choice_(choice), tally_(tally), silencing_(silencing) {}
  void End(const tCounts& counts, bool completed) override;

 protected:
  bool Keeps(const tFinding& finding) override;

 private:
  const tRuleChoice& choice_;
  tSeverityTally& tally_;
  tSilencing silencing_;
};

// For the report and the text: the events, country tags and events that
// cannot happen of the rules reported that nothing silences, the rest as
// they come.
class tPolicyFindings : public tForwardingFindings {
 public:
  tPolicyFindings(const tRuleChoice& choice, tFindings& findings, tSeverityTally& tally,
                  tSilencing silencing = {})
      : tForwardingFindings(findings), choice_(choice), tally_(tally), silencing_(silencing) {}

  void CountryWithoutName(std::string_view tag, std::string_view countryFile,
                          int32_t line) override;
  void ReadingEventFile(std::string_view name, std::string_view path) override;
  void EventError(const ESException& error) override;
  void EventFileFault(const ESException& error, bool cutShort) override;
  void Summary(const tReachability& summary) override;
  void SectionHit(std::size_t section, const tEvent& event, const tFound& found,
                  std::string_view detail) override;
  void RunCompleted() override;
  // RunEnded is told whatever its rule: it says why the run stopped.

 private:
  // Whether a finding of this text at the line of the file (as messages
  // name it) is reported, counted when it is; a text that is no finding
  // always is.
  bool Reports(const tMessage* text, std::string_view fileName, int32_t line);
  bool Reports(const tRule& rule, std::string_view fileName, int32_t line);
  bool Reports(const tMessage& text, const tEvent& event);
  // The path in the mod of a file as messages name it; valid until the
  // next call.
  std::string_view PathOf(std::string_view fileName);

  const tRuleChoice& choice_;
  tSeverityTally& tally_;
  tSilencing silencing_;
  std::map<std::string, std::string, std::less<>> paths_;  // by the name messages use
  std::string lastName_, lastPath_;                        // of the last PathOf
};

// The findings that a mod's evcheck.toml and suppression comments leave, one
// by one, read through source (the language server's view of the mod).
class tModPolicy {
 public:
  // Both belong to the caller and outlive the policy.
  tModPolicy(const tModSource& source, const tModConfig& config)
      : choice_(ChoiceOf({}, {}, config)), suppressions_(source, config, true) {}
  bool Reports(const tFinding& finding);

 private:
  tRuleChoice choice_;
  tSuppressions suppressions_;
};
