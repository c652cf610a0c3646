#pragma once
// The report sections: each lists, in ascending order of id, the events for
// which its rule answers yes.

#include <string_view>

#include "check/EventSet.h"
#include "check/SectionRules.h"

// One section: the title line, a line per listed event ("id (detail)," or
// "id,"), the total and an empty line.
void PrintSection(const tEventCollection& events, std::string_view title, SectionRule rule,
                  const RuleContext& context);

// The 23 sections in their fixed order. context.RepeatMask is set per section.
void PrintSections(const tEventCollection& events, const RuleContext& context);
