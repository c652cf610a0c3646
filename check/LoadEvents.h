#pragma once
// Loading every event file of the mod's Events folder into one event set.

#include <memory>

#include "check/EventSet.h"
#include "check/Findings.h"
#include "reference/ModSource.h"

// Reads every "*.txt" file of the Events folder of the mod in
// listing order, builds one event per top-level block and tells findings
// each file and the totals. A faulty event is told, counted and
// skipped; of events sharing an id the first one read stays. A file that
// cannot be read or parsed raises before anything built from it is told
// (or logged); an event set that would overflow raises.
std::unique_ptr<tEventCollection> LoadEvents(const tModSource& source, tFindings& findings);
