#pragma once
// Loading every event file of the mod's Events folder into one event set.

#include <memory>
#include <string>
#include <vector>

#include "check/EventSet.h"
#include "check/FileResults.h"
#include "check/Findings.h"
#include "model/ModVocabulary.h"
#include "reference/ModSource.h"

// What a fault of one event file does to the run: a syntax error or a file
// that cannot be read ends it (the console's rule), or is a finding of that
// file and the run goes on. Errors of the whole mod end the run either way.
enum class tFilePolicy { EndRun, KeepGoing };

struct tLoadedEvents {
  std::unique_ptr<tEventCollection> Events;
  int32_t FaultyFiles = 0;  // told by EventFileFault
  // Told by EventsSetAside: the first event rejected of each id that no
  // event of the set has, ascending by id.
  std::vector<tSetAsideEvent> SetAside;
};

// Reads every "*.txt" file of the Events folder of the mod in
// listing order, builds one event per top-level block and tells findings
// each file and the totals. A faulty event is told, counted and
// skipped; of events sharing an id the first one read stays. A file that
// cannot be read or parsed raises before anything built from it is told
// (or logged); under tFilePolicy::KeepGoing it is told instead, a file that
// cannot be read with nothing of it kept, one with a syntax error with the
// events whose blocks were complete before the error (see VisitBlocks). An
// Events folder that cannot be listed raises under either policy; a mod
// without an Events folder has no events. An event set that would overflow
// raises.
//
// Given results of an earlier run, it builds only the files whose bytes
// changed, takes the events and event errors of the others over, and leaves
// this run's results there, their events lent to the event set until
// TakeBackEvents; results built with other words are all built afresh.
//
// The events may use the command types and conditions that words declare.
tLoadedEvents LoadEvents(const tModSource& source, tFindings& findings, tFilePolicy policy,
                         tFileResults* results = nullptr,
                         const tModVocabulary& words = tModVocabulary::BuiltIn());

// The event files LoadEvents reads from source, as paths inside the mod, in
// its order. Raises as LoadEvents does when the mod folder or its Events
// folder cannot be listed.
std::vector<std::string> EventFilePaths(const tModSource& source);
