/*
 * Passes each call of a run straight on to the next receiver, with the same arguments and in the
 * same order, keeping nothing but the reference to it, so filters can be stacked by giving one to
 * the next.
 */
#pragma once
// A receiver of a run's findings that tells every call to the next one,
// for the filters in front of a report to derive from: each overrides the
// calls it filters. The next receiver must outlive it.

#include "check/Findings.h"

class tForwardingFindings : public tFindings {
 public:
  explicit tForwardingFindings(tFindings& next) : next_(next) {}

  void ReadingTable(std::string_view fileName) override { next_.ReadingTable(fileName); }
  void TagsCounted(int64_t count) override { next_.TagsCounted(count); }
  void TextKeysCounted(int64_t count) override { next_.TextKeysCounted(count); }
  void CountryWithoutName(std::string_view tag, std::string_view countryFile,
                          int32_t line) override {
    next_.CountryWithoutName(tag, countryFile, line);
  }
  void ReferenceLoaded() override { next_.ReferenceLoaded(); }
  void ReadingEventFile(std::string_view name, std::string_view path) override {
    next_.ReadingEventFile(name, path);
  }
  void EventError(const ESException& error) override { next_.EventError(error); }
  void EventFileFault(const ESException& error, bool cutShort) override {
    next_.EventFileFault(error, cutShort);
  }
  void EventFileRead(int64_t eventsAdded) override { next_.EventFileRead(eventsAdded); }
  // The figures go on as they came: if a filter swallows one of three EventError calls, errors
  // still says 3 unless it overrides this too.
  void EventsLoaded(int64_t events, int64_t errors) override { next_.EventsLoaded(events, errors); }
  // The base gives this call, UnusedSuppressions and EventFilesListed empty bodies, so without an
  // override here they would end at this receiver with no compile error.
  void EventsSetAside(std::span<const tSetAsideEvent> events) override {
    next_.EventsSetAside(events);
  }
  void Summary(const tReachability& summary) override { next_.Summary(summary); }
  // A filter that holds hits back must pass them on before SectionsDone, when tFindingStream
  // writes out its sections.
  void SectionHit(std::size_t section, const tEvent& event, const tFound& found,
                  std::string_view detail) override {
    next_.SectionHit(section, event, found, detail);
  }
  void SectionsDone() override { next_.SectionsDone(); }
  void UnusedSuppressions(std::span<const tUnusedSuppression> unused) override {
    next_.UnusedSuppressions(unused);
  }
  void RunCompleted() override { next_.RunCompleted(); }
  void EventFilesListed(std::span<const std::string> paths) override {
    next_.EventFilesListed(paths);
  }
  void RunEnded(const ESException& error) override { next_.RunEnded(error); }

 protected:
  // Protected so that an override can pass on a call, changed or not, or leave it out.
  tFindings& next_;
};
