#include "check/Run.h"

#include <memory>

#include "check/EventSet.h"
#include "check/LoadEvents.h"
#include "check/Reachability.h"
#include "check/SectionRules.h"
#include "check/Sections.h"
#include "library/Errors.h"
#include "reference/CfgParse.h"
#include "reference/TagSet.h"

namespace {

// The main procedure. What it creates is owned here and freed on the way
// out, also when an error ends the run; the error then leaves with nothing
// left behind.
void MainProcedure(const tModSource& source, tFindings& findings, const tRunOptions& options) {
  tReferenceData reference;
  reference.LoadReferenceData(source, findings);
  std::unique_ptr<tEventCollection> events = LoadEvents(source, findings);
  tKnownIds knownIds(*events);
  findings.Summary(Reachability(*events));
  tTagSet knownTags(*reference.Countries());
  RuleContext context;
  context.KnownIds = &knownIds;
  context.KnownTags = &knownTags;
  context.TextKeys = reference.TextKeys();
  ReportSections(*events, context, findings);
  if (options.AfterSections) options.AfterSections(*events);
}

}  // namespace

int RunChecker(const tModSource& source, tFindings& findings, const tRunOptions& options) {
  try {
    MainProcedure(source, findings, options);
  } catch (const ESException& error) {
    findings.RunEnded(error);
    return 1;
  }
  findings.RunCompleted();
  return 0;
}
