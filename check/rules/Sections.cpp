#include "check/rules/Sections.h"

#include <algorithm>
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

namespace {

// Whether two ascending lists share an id.
bool Meet(const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
  for (auto x = a.begin(), y = b.begin(); x != a.end() && y != b.end();) {
    if (*x == *y) return true;
    *x < *y ? ++x : ++y;
  }
  return false;
}

// Brings the kept hits of one event up to date: the rules whose inputs
// changed since they were found are asked again, the others' hits stay.
void Refresh(tKeptHits& kept, const tEvent& event, const tRuleContext& context,
             const tHitMemory& memory, std::string& detail) {
  const bool found = kept.Run >= 0;
  // The ids asked of a run before the last may have changed unseen.
  const bool idsHold =
      found && kept.Run == memory.Run - 1 && !Meet(kept.AskedIds, memory.ChangedIds);
  const bool referenceHolds = found && kept.ReferenceVersion == memory.ReferenceVersion;
  kept.Run = memory.Run;
  kept.ReferenceVersion = memory.ReferenceVersion;
  if (idsHold && referenceHolds) return;
  auto holds = [&](tRuleInput input) {
    return input == tRuleInput::Event      ? found
           : input == tRuleInput::KnownIds ? idsHold
                                           : referenceHolds;
  };
  std::vector<tKeptHits::tHit> hits;
  std::vector<int32_t> asked;
  auto old = kept.Hits.begin();
  for (std::size_t i = 0; i < std::size(kTable); ++i) {
    const tRuleInput input = kTable[i]->Consults;
    for (; old != kept.Hits.end() && old->Section == i; ++old)
      if (holds(input)) hits.push_back(std::move(*old));
    if (holds(input)) continue;
    const bool recorded = input == tRuleInput::KnownIds && context.KnownIds;
    if (recorded) context.KnownIds->RecordAsked(&asked);
    detail.clear();
    const tFound hit = kTable[i]->Rule(event, context, detail);
    if (recorded) context.KnownIds->RecordAsked(nullptr);
    if (IsHit(hit)) hits.push_back({i, hit, detail});
  }
  kept.Hits = std::move(hits);
  if (!idsHold) {
    std::sort(asked.begin(), asked.end());
    asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    kept.AskedIds = std::move(asked);
  }
}

}  // namespace

void ReportSections(const tEventCollection& events, const tRuleContext& context,
                    tFindings& findings, tHitMemory* memory) {
  // All sections in one pass over the events: the rules read an event while
  // it is in the cache, where a pass per section would read the whole set
  // once for each section.
  std::string detail;
  std::size_t position = 0;
  for (const tEvent& event : events) {
    if (tKeptHits* kept = memory ? memory->HitsOf(event, position++) : nullptr) {
      Refresh(*kept, event, context, *memory, detail);
      for (const tKeptHits::tHit& hit : kept->Hits)
        findings.SectionHit(hit.Section, event, hit.Found, hit.Detail);
      continue;
    }
    for (std::size_t i = 0; i < std::size(kTable); ++i) {
      detail.clear();
      const tFound found = kTable[i]->Rule(event, context, detail);
      if (IsHit(found)) findings.SectionHit(i, event, found, detail);
    }
  }
  findings.SectionsDone();
}
