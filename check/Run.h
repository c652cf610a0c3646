#pragma once
// One check run: the reference data, the events and the report sections of
// a mod, read through its source and told to findings. Everything a run
// builds is owned by the run and freed when it ends; the source and the
// findings belong to the caller.

#include <functional>
#include <span>

#include "check/EventSet.h"
#include "check/Findings.h"
#include "check/LoadEvents.h"
#include "model/ModVocabulary.h"
#include "reference/ModSource.h"

// What else a run does with its event set once the sections are done; with
// it, the events that files define but that were set aside (see
// tLoadedEvents::SetAside). Both are the run's, lent for the call.
using tEventSetUse =
    std::function<void(const tEventCollection& events, std::span<const tSetAsideEvent> setAside)>;

struct tRunOptions {
  tFilePolicy FilePolicy = tFilePolicy::EndRun;
  tEventSetUse AfterSections;
  // The results of the earlier runs of this mod, owned by the caller: the
  // run reads only the reference tables and builds only the event files
  // that changed, asks the rules only what their changes may answer
  // otherwise, and leaves its own results there (none after a run that an
  // error ended). None: everything is built and nothing is kept.
  tFileResults* Files = nullptr;
  // The command types and conditions the mod declares beside the built-in
  // ones; none by default.
  tModVocabulary Vocabulary;
};

// The whole check run of the mod in source, told to findings; the exit code
// of the process: 0 for a complete run, 1 for one that an error ended or
// that went past a faulty file.
int RunChecker(const tModSource& source, tFindings& findings, const tRunOptions& options = {});
