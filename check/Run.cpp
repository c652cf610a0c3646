#include "check/Run.h"

#include <memory>

#include "check/EventSet.h"
#include "check/LoadEvents.h"
#include "check/Reachability.h"
#include "check/Report.h"
#include "check/SectionRules.h"
#include "library/Console.h"
#include "library/Errors.h"
#include "reference/CfgParse.h"
#include "reference/TagSet.h"

namespace {

// The main procedure. What it creates is owned here and freed on the way
// out, also when an error ends the run; the error then leaves with nothing
// left behind.
void MainProcedure() {
  tReferenceData reference;
  reference.LoadReferenceData();
  std::unique_ptr<tEventCollection> events = LoadEvents();
  tKnownIds knownIds(*events);
  PrintReachability(*events);
  tTagSet knownTags(*reference.Countries());
  RuleContext context;
  context.KnownIds = &knownIds;
  context.KnownTags = &knownTags;
  context.TextKeys = reference.TextKeys();
  PrintSections(*events, context);
}

}  // namespace

int RunChecker() {
  try {
    MainProcedure();
  } catch (const ESException& error) {
    ShowError(error);
    return 1;
  }
  Console::Out().Flush();
  return 0;
}
