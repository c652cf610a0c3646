#pragma once
// What a check run finds, told as it finds it. The exact report is one
// receiver of these calls; the machine formats are others.
//
// The calls come in this order: the reference data (tReferenceProgress);
// per event file ReadingEventFile, any EventError, an EventFileFault when the
// run goes past a faulty file, EventFileRead; then
// EventsLoaded, EventsSetAside, Summary, the SectionHit calls and
// SectionsDone; when asked for, UnusedSuppressions; and last RunCompleted, or at any point when an
// error ends the run EventFilesListed and RunEnded.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "check/Reachability.h"
#include "check/SetAside.h"
#include "check/config/UnusedSuppression.h"
#include "check/rules/SectionRule.h"
#include "library/Errors.h"
#include "model/Event.h"
#include "reference/CfgParse.h"

class tFindings : public tReferenceProgress {
 public:
  // name is the bare file name; path is where the file is, relative to the
  // mod folder, with "/" between folders.
  virtual void ReadingEventFile(std::string_view name, std::string_view path) = 0;
  // An event that failed to build and was skipped.
  virtual void EventError(const ESException& error) = 0;
  // The file could not be read (cutShort false: nothing of it was kept) or
  // held a syntax error (cutShort true: the events before it were kept), and
  // the run goes on.
  virtual void EventFileFault(const ESException& error, bool cutShort) = 0;
  virtual void EventFileRead(int64_t eventsAdded) = 0;
  virtual void EventsLoaded(int64_t events, int64_t errors) = 0;
  // The events rejected whose ids no event of the set has, ascending by id;
  // they live until SectionsDone. Only the machine formats tell them apart.
  virtual void EventsSetAside(std::span<const tSetAsideEvent>) {}
  virtual void Summary(const tReachability& summary) = 0;
  // The event breaks the rule of the section at this index of Sections(),
  // at the element found (a part of event); calls come event by event, in
  // ascending order of id.
  virtual void SectionHit(std::size_t section, const tEvent& event, const tFound& found,
                          std::string_view detail) = 0;
  virtual void SectionsDone() = 0;
  // In a complete run that was asked to tell them, the suppressions that
  // silenced nothing (the run itself never tells them).
  virtual void UnusedSuppressions(std::span<const tUnusedSuppression>) {}
  virtual void RunCompleted() = 0;
  // Before RunEnded: the mod's event files as paths inside it, in listing
  // order, the files ReadingEventFile told first; not told when they cannot
  // be listed.
  virtual void EventFilesListed(std::span<const std::string>) {}
  virtual void RunEnded(const ESException& error) = 0;
};
