#pragma once
// The HTML report: one self-contained page, UTF-8, that shows the run's
// figures, its findings in a table that sorts and filters, each finding with
// the lines it is about and its rule's help, and the neighbourhood of an
// event as a drawing. The page's style and scripts are embedded
// (PageAssets.h) and allowed by their digests alone; the run's data is one
// JSON block that no browser executes, and every text of the mod in it or
// in the markup is escaped for where it stands (HtmlText.h).
//
// The writer writes the page's head and the start of its data when it is
// made, each finding as it comes, and the rest at the end: the rules the
// findings are of, the lines around them (read again from the source), the
// events and their edges when the run got that far, then the markup and
// scripts. The console, the rendering and the source must outlive it.

#include <memory>

#include "check/EventGraph.h"
#include "check/EventSet.h"
#include "check/MachineFormats.h"
#include "check/SetAside.h"
#include "reference/ModSource.h"

class tHtmlWriter : public tFindingWriter {
 public:
  tHtmlWriter(tConsole& console, const tRunFacts& facts, const tTextRendering& rendering,
              const tModSource& source);
  ~tHtmlWriter() override;
  tHtmlWriter(const tHtmlWriter&) = delete;
  tHtmlWriter& operator=(const tHtmlWriter&) = delete;

  // The events of the run once its sections are done, those set aside and
  // the texts of their names: kept as the page's data, so that the events
  // need not live on.
  void Events(const tEventCollection& events, std::span<const tSetAsideEvent> setAside,
              const tNameTexts& names);
  void Finding(const tFinding& finding) override;
  void End(const tCounts& counts, bool completed) override;

 private:
  struct tState;
  std::unique_ptr<tState> state_;
};
