#pragma once
// The report sections: the descriptors of SectionList.def in report order,
// and the pass that asks each section's rule about every event, in
// ascending order of id.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "check/EventSet.h"
#include "check/Findings.h"
#include "check/rules/SectionRule.h"

// Every descriptor, declared here and defined in its rule's file.
namespace sections {
#define EVC_SECTION(name) extern const tSection name;
#include "check/rules/SectionList.def"
#undef EVC_SECTION
}  // namespace sections

// In report order; the descriptors are static and live for the program.
std::span<const tSection* const> Sections();

// The hits of the sections in one event, kept beside the event between the
// runs of one mod: a later run asks the rules again only for what they
// consulted that changed. The places found point into the event and live
// as long as it does.
struct tKeptHits {
  struct tHit {
    std::size_t Section;  // index into Sections()
    tFound Found;
    std::string Detail;
  };
  std::vector<tHit> Hits;         // in section order
  std::vector<int32_t> AskedIds;  // ascending: the ids the rules asked the known ids about
  int64_t Run = -1;               // the run that last found these; -1 for none
  int64_t ReferenceVersion = -1;  // of the reference data they were found with
};

// What a run knows of the hits of the runs before it: those kept beside each
// event of its set, and what changed since the run before (number Run - 1).
class tHitMemory {
 public:
  virtual ~tHitMemory() = default;
  // The hits kept beside this event, at this position of the set; nullptr
  // when none may be.
  virtual tKeptHits* HitsOf(const tEvent& event, std::size_t position) = 0;

  int64_t Run = 0;
  int64_t ReferenceVersion = 0;     // another number for other reference data
  std::vector<int32_t> ChangedIds;  // ascending: ids added or gone since run Run - 1
};

// Asks every section's rule about every event; tells findings each hit, the
// events in ascending order of id, then that the sections are done. With
// memory, the hits kept beside an event stand for the answers of the rules
// whose inputs are unchanged, and are brought up to date for the others.
void ReportSections(const tEventCollection& events, const tRuleContext& context,
                    tFindings& findings, tHitMemory* memory = nullptr);
