#pragma once
// The details of section hits as the machine formats show them: the items
// of a list once each, and the text keys that text.csv lacks named with the
// parameter that gives each. The report shows the rules' details as they
// are.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/SetAside.h"
#include "check/TextRendering.h"
#include "check/rules/SectionRule.h"

// The items of a detail joined by ", ", each once, in their order; views
// into detail.
std::vector<std::string_view> DistinctItems(std::string_view detail);

// The detail of a hit of section on event, decoded, as the machine formats
// show it.
std::string MachineDetail(const tSection& section, const tEvent& event, std::string_view detail,
                          const tTextRendering& rendering);

// A hit of a section about references to unknown ids, split: the ids of
// set-aside events are findings of their own (EVC033, EVC034), and the rest
// stay the section's.
struct tReferenceSplit {
  struct tSetAsideReference {
    int32_t Id;
    tTextRange At;                // where the reference is
    const tSetAsideEvent* Event;  // one of the set-aside events
  };
  std::vector<tSetAsideReference> SetAside;  // each id once, in the order of the walk
  std::string Missing;   // the ids no file defines, each once, as a detail; empty when none
  tTextRange MissingAt;  // where the first of them is
};

// The text of the findings about set-aside events that a hit of section
// may hold; nullptr for a section that names no event ids.
const tMessage* SetAsideTextOf(const tSection& section);

// The hit of such a section on event, its detail split by the set-aside
// events (ascending by id), which live as long as the split. No set-aside
// references when it names none: the hit stays whole.
tReferenceSplit SplitReferences(const tSection& section, const tEvent& event,
                                std::string_view detail, std::span<const tSetAsideEvent> setAside);
