#pragma once
// The 23 report sections: each asks its rule about every event, in ascending
// order of id, and lists those for which it answers yes.

#include <cstdint>
#include <span>

#include "check/EventSet.h"
#include "check/Findings.h"
#include "check/SectionRules.h"
#include "library/Messages.h"

struct tSection {
  const tMessage* Text;  // the title, the id and the English text
  SectionRule Rule;
  uint16_t RepeatMask = 0;  // for the repeated-parameter sections only
  // The detail is text in the game's ANSI code page (1251), which the report
  // shows converted to code page 866; other details are shown as they are.
  bool DetailIsAnsi = false;
};

// In report order.
std::span<const tSection> Sections();

// Asks every section's rule about every event; tells findings each hit, the
// events in ascending order of id, then that the sections are done.
void ReportSections(const tEventCollection& events, const RuleContext& context,
                    tFindings& findings);
