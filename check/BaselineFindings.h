#pragma once
// The baseline for the text format, which is told the run's findings as
// the report is (check/Findings.h), not as finished findings: a filter in
// front of the report that passes on only what the baseline does not hold,
// each finding known by the fingerprint the machine formats give it, and a
// tee that lets a finding stream beside the report write the baseline.
// Each is given what it forwards to, which must outlive it.

#include <map>
#include <optional>
#include <span>
#include <string>

#include "check/FindingIdentity.h"
#include "check/Findings.h"
#include "check/ForwardingFindings.h"
#include "check/RulePolicy.h"

// Passes on the findings the baseline does not hold, counting their
// severity, and everything that is no finding. A section hit that names
// events that were set aside is, in the machine formats, a finding about
// each of them and one about the rest: it is passed on, whole, when any of
// those is new. The error that ends a run is always passed on.
class tBaselineFindings : public tForwardingFindings {
 public:
  // modFolder: the folder file names are made relative to, as the mod's.
  tBaselineFindings(const tFingerprints& known, std::string modFolder, tFindings& findings,
                    tSeverityTally& tally)
      : tForwardingFindings(findings),
        known_(known),
        modFolder_(std::move(modFolder)),
        tally_(tally) {}

  void CountryWithoutName(std::string_view tag, std::string_view countryFile,
                          int32_t line) override;
  void ReadingEventFile(std::string_view name, std::string_view path) override;
  void EventError(const ESException& error) override;
  void EventFileFault(const ESException& error, bool cutShort) override;
  void EventsSetAside(std::span<const tSetAsideEvent> events) override;
  void Summary(const tReachability& summary) override;
  void SectionHit(std::size_t section, const tEvent& event, const tFound& found,
                  std::string_view detail) override;

 private:
  // Whether the next finding of these parts is new, counted when it is.
  bool IsNew(const tMessage& text, std::string_view file, std::optional<int32_t> event,
             std::string_view key);
  bool ErrorIsNew(const ESException& error);
  std::string PathOf(std::string_view fileName) const;

  const tFingerprints& known_;
  std::string modFolder_;
  tSeverityTally& tally_;
  tFindingIdentities identities_;
  std::map<std::string, std::string, std::less<>> paths_;  // by the name messages use
  std::span<const tSetAsideEvent> setAside_;               // until the sections are done
};

// Tells every call to both receivers, first to first.
class tFindingsTee : public tFindings {
 public:
  tFindingsTee(tFindings& first, tFindings& second) : first_(first), second_(second) {}

  void ReadingTable(std::string_view fileName) override {
    Both(&tFindings::ReadingTable, fileName);
  }
  void TagsCounted(int64_t count) override { Both(&tFindings::TagsCounted, count); }
  void TextKeysCounted(int64_t count) override { Both(&tFindings::TextKeysCounted, count); }
  void CountryWithoutName(std::string_view tag, std::string_view countryFile,
                          int32_t line) override {
    Both(&tFindings::CountryWithoutName, tag, countryFile, line);
  }
  void ReferenceLoaded() override { Both(&tFindings::ReferenceLoaded); }
  void ReadingEventFile(std::string_view name, std::string_view path) override {
    Both(&tFindings::ReadingEventFile, name, path);
  }
  void EventError(const ESException& error) override { Both(&tFindings::EventError, error); }
  void EventFileFault(const ESException& error, bool cutShort) override {
    Both(&tFindings::EventFileFault, error, cutShort);
  }
  void EventFileRead(int64_t eventsAdded) override { Both(&tFindings::EventFileRead, eventsAdded); }
  void EventsLoaded(int64_t events, int64_t errors) override {
    Both(&tFindings::EventsLoaded, events, errors);
  }
  void EventsSetAside(std::span<const tSetAsideEvent> events) override {
    Both(&tFindings::EventsSetAside, events);
  }
  void Summary(const tReachability& summary) override { Both(&tFindings::Summary, summary); }
  void SectionHit(std::size_t section, const tEvent& event, const tFound& found,
                  std::string_view detail) override {
    Both(&tFindings::SectionHit, section, event, found, detail);
  }
  void SectionsDone() override { Both(&tFindings::SectionsDone); }
  void RunCompleted() override { Both(&tFindings::RunCompleted); }
  void EventFilesListed(std::span<const std::string> paths) override {
    Both(&tFindings::EventFilesListed, paths);
  }
  void RunEnded(const ESException& error) override { Both(&tFindings::RunEnded, error); }

 private:
  template <class Call, class... Args>
  void Both(Call call, const Args&... args) {
    (first_.*call)(args...);
    (second_.*call)(args...);
  }

  tFindings& first_;
  tFindings& second_;
};
