#pragma once
// The parts of the HTML report's data that come from the catalog and the
// event set rather than from the findings: the rules with their help and
// examples, and the events with the edges between them.

#include <span>
#include <string>

#include "check/Catalog.h"
#include "check/EventGraph.h"
#include "check/EventSet.h"
#include "check/JsonStream.h"
#include "check/SetAside.h"

// { id: { name, severity, title, help, wrong, right, file, url? } } of the
// rules given; title in the rendering's language; url only when a rules
// document URL was set when building.
tJson RulesData(std::span<const tRule* const> rules, const tTextRendering& rendering);

// { id: { name, file, line, canHappen } } of every event, the name as
// text.csv gives it, decoded, and { id: { name: "", file, line, canHappen:
// false, rejected: why } } of every event set aside; and [[from, to, kind],
// ...] of every edge.
struct tEventsData {
  tJson Events = tJson::object();
  tJson Edges = tJson::array();
};
tEventsData EventsData(const tEventCollection& events, std::span<const tSetAsideEvent> setAside,
                       const tNameTexts& names, const tTextRendering& rendering);
