#pragma once
// A writer in front of another that passes on only the findings a test
// keeps, for the filters of the machine formats to derive from. The error
// that ends a run is always passed on, whatever the test says: it tells why
// the run stopped. The writer passed on to must outlive the filter.

#include <optional>

#include "check/FindingStream.h"

class tFindingFilter : public tFindingWriter {
 public:
  explicit tFindingFilter(tFindingWriter& writer) : writer_(writer) {}

  void Finding(const tFinding& finding) override {
    if (!Keeps(finding)) {
      lastDropped_ = finding;
      return;
    }
    lastDropped_.reset();
    writer_.Finding(finding);
  }

  void End(const tCounts& counts, bool completed) override {
    // The last finding of a run that did not complete is the error that ended it.
    if (!completed && lastDropped_) writer_.Finding(*lastDropped_);
    writer_.End(counts, completed);
  }

 protected:
  // Whether the finding is passed on; called once for each, in order.
  virtual bool Keeps(const tFinding& finding) = 0;
  // Passes on a finding of the filter's own, untested.
  void PassOn(const tFinding& finding) { writer_.Finding(finding); }

 private:
  tFindingWriter& writer_;
  std::optional<tFinding> lastDropped_;  // when the last finding was not passed on
};
