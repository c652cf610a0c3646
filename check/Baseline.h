#pragma once
// A baseline: the findings a mod had when it was written, kept as a JSON
// document (docs/baseline.schema.json) so that later runs report only the
// findings that are not in it. A finding is known by its fingerprint
// (check/FindingIdentity.h): lines that move and the language of the run
// change nothing.
//
// The document is read by check/BaselineRead.h. Both stages here are
// writers in front of another writer, which must outlive
// them, as the rule policy is: the recorder writes every finding into the
// baseline document and passes it on; the filter passes on only the
// findings the baseline does not hold.

#include <string>

#include "check/FindingFilter.h"
#include "check/FindingIdentity.h"
#include "check/FindingStream.h"
#include "check/JsonStream.h"
#include "check/RulePolicy.h"
#include "check/TextRendering.h"
#include "library/Console.h"

// Writes the findings as a baseline document to a console, which must
// outlive it, and passes each on. The document is whole after End.
class tBaselineRecorder : public tFindingWriter {
 public:
  tBaselineRecorder(tConsole& console, const tTextRendering& rendering, const std::string& version,
                    tFindingWriter& writer);
  void Finding(const tFinding& finding) override;
  void End(const tCounts& counts, bool completed) override;
  // Whether the run was complete: else the document lacks findings the
  // next run will have, and is not to be kept.
  bool Completed() const { return completed_; }

 private:
  tJsonStream json_;
  const tTextRendering& rendering_;
  tFindingWriter& writer_;
  bool completed_ = false;
};

// Passes on the findings that are not in the baseline, counting their
// severity.
class tBaselineFilter : public tFindingFilter {
 public:
  tBaselineFilter(const tFingerprints& known, tFindingWriter& writer, tSeverityTally& tally)
      : tFindingFilter(writer), known_(known), tally_(tally) {}

 protected:
  bool Keeps(const tFinding& finding) override;

 private:
  const tFingerprints& known_;
  tSeverityTally& tally_;
};
