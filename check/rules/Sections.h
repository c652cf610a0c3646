#pragma once
// The report sections: the descriptors of SectionList.def in report order,
// and the pass that asks each section's rule about every event, in
// ascending order of id.

#include <cstddef>
#include <span>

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

// Asks every section's rule about every event; tells findings each hit, the
// events in ascending order of id, then that the sections are done.
void ReportSections(const tEventCollection& events, const tRuleContext& context,
                    tFindings& findings);
