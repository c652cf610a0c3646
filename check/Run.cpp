#include "check/Run.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "check/EventSet.h"
#include "check/LoadEvents.h"
#include "check/Reachability.h"
#include "check/rules/Sections.h"
#include "library/Cp866.h"
#include "library/Errors.h"
#include "library/LogPrint.h"
#include "library/Platform.h"
#include "reference/CfgParse.h"
#include "reference/TagSet.h"

namespace {

// The main procedure. What it creates is owned here and freed on the way
// out, also when an error ends the run; the error then leaves with nothing
// left behind. Whether an event file was faulty.
bool MainProcedure(const tModSource& source, tFindings& findings, const tRunOptions& options) {
  tReferenceData fresh;
  const tReferenceData* reference = &fresh;
  if (options.Files)
    reference = &options.Files->Reference().Load(source, findings);
  else
    fresh.LoadReferenceData(source, findings);
  tLoadedEvents loaded =
      LoadEvents(source, findings, options.FilePolicy, options.Files, options.Vocabulary);
  const std::unique_ptr<tEventCollection>& events = loaded.Events;
  tKnownIds knownIds(*events);
  findings.Summary(Reachability(*events));
  tTagSet knownTags(*reference->Countries());
  tRuleContext context;
  context.KnownIds = &knownIds;
  context.KnownTags = &knownTags;
  context.TextKeys = reference->TextKeys();
  if (options.Files) options.Files->BeginSections(knownIds, options.Files->Reference().Version());
  ReportSections(*events, context, findings, options.Files);
  if (options.AfterSections) options.AfterSections(*events, loaded.SetAside);
  if (options.Files) TakeBackEvents(*options.Files, *events);
  return loaded.FaultyFiles > 0;
}

// The event files of the mod, for the findings of a run an error ended, so
// that they can tell which were not read; nothing when they cannot be
// listed. The listing leaves no trace: not in the run log, nor as the last
// failed system call.
void TellEventFiles(const tModSource& source, tFindings& findings) {
  const int32_t osError = platform::LastOsError();
  std::vector<std::string> paths;
  bool listed = true;
  {
    tHeldLogRecords dropped;
    tLogRecordHold hold(dropped);
    try {
      paths = EventFilePaths(source);
    } catch (const ESException&) {
      listed = false;
    }
  }
  platform::RecordOsError(osError);
  if (listed) findings.EventFilesListed(paths);
}

[[noreturn]] void RaiseOutOfMemory() {
  Raise(EError::Create(std::string(Ru<"Недостаточно памяти">())).SetRaiseOptions(kLogOnRaise));
}

int CheckedRun(const tModSource& source, tFindings& findings, const tRunOptions& options) {
  auto ended = [&](const ESException& error) {
    // What the run lent its event set went with it.
    if (options.Files) options.Files->Clear();
    TellEventFiles(source, findings);
    findings.RunEnded(error);
    return 1;
  };
  bool faultyFile = false, outOfMemory = false;
  try {
    faultyFile = MainProcedure(source, findings, options);
  } catch (const ESException& error) {
    return ended(error);
  } catch (const std::bad_alloc&) {
    // More than the process may have (a file of gigabytes, say) ends the
    // run as an error does, not the process; what it held is freed by now.
    outOfMemory = true;
  } catch (...) {
    // A fault of another kind leaves the caller's results as an error does:
    // the events lent went with the run, and a later run must not find
    // their places empty.
    if (options.Files) options.Files->Clear();
    throw;
  }
  if (outOfMemory) {
    // Raised once no other error is being handled, as the checker's own are.
    try {
      RaiseOutOfMemory();
    } catch (const ESException& error) {
      return ended(error);
    }
  }
  findings.RunCompleted();
  return faultyFile ? 1 : 0;
}

}  // namespace

int RunChecker(const tModSource& source, tFindings& findings, const tRunOptions& options) {
  // An error shows the system's error of the last call that failed: in this
  // run, not one of the caller's before it; the caller gets its own back.
  const int32_t callersOsError = platform::LastOsError();
  platform::RecordOsError(0);
  const int code = CheckedRun(source, findings, options);
  platform::RecordOsError(callersOsError);
  return code;
}
