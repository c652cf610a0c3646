#include "check/rules/Sections.h"

#include <string>

namespace {

const tSection* const kTable[] = {
#define EVC_SECTION(name) &sections::name,
#include "check/rules/SectionList.def"
#undef EVC_SECTION
};

}  // namespace

std::span<const tSection* const> Sections() {
  return kTable;
}

void ReportSections(const tEventCollection& events, const tRuleContext& context,
                    tFindings& findings) {
  // All sections in one pass over the events: the rules read an event while
  // it is in the cache, where a pass per section would read the whole set
  // once for each section.
  std::string detail;
  for (const tEvent& event : events)
    for (std::size_t i = 0; i < std::size(kTable); ++i) {
      detail.clear();
      const tFound found = kTable[i]->Rule(event, context, detail);
      if (IsHit(found)) findings.SectionHit(i, event, found, detail);
    }
  findings.SectionsDone();
}
