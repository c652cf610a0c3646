#pragma once
// The details of section hits as the machine formats show them: the items
// of a list once each, and the text keys that text.csv lacks named with the
// parameter that gives each. The report shows the rules' details as they
// are.

#include <string>
#include <string_view>
#include <vector>

#include "check/TextRendering.h"
#include "check/rules/SectionRule.h"

// The items of a detail joined by ", ", each once, in their order; views
// into detail.
std::vector<std::string_view> DistinctItems(std::string_view detail);

// The detail of a hit of section on event, decoded, as the machine formats
// show it.
std::string MachineDetail(const tSection& section, const tEvent& event, std::string_view detail,
                          const tTextRendering& rendering);
