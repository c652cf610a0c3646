#pragma once
// The event graph: which event triggers which, puts which to sleep and
// tests which; the whole of it, the neighbourhood of a few events, or its
// largest connected parts.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "check/EventSet.h"
#include "check/SetAside.h"
#include "check/TextRendering.h"

struct tEventGraph {
  std::string Dot;    // the graph in Graphviz's DOT language, UTF-8
  int64_t Nodes = 0;  // the events and the named ids that are not in the set
};

// Which part of the graph to write. With neither focus nor components, the
// whole graph.
struct tGraphSelection {
  // The events whose neighbourhood is drawn: every node within Depth edges
  // of one of them, whichever way the edges point.
  std::vector<int32_t> Focus;
  int Depth = 2;
  // When above 0, the graph is written as that many parts at most: its
  // largest connected parts, largest first, without nodes on their own.
  int Components = 0;
};

// The name texts of text.csv by text key, the key lower-cased in code page
// 866 and the text as the file holds it (script bytes).
using tNameTexts = std::unordered_map<std::string, std::string>;

// Graphviz digraphs, one for the whole graph or the focus, one per part for
// components. A node per event, labelled with its id and the text of its
// name (its key when text.csv has none), with file:line as tooltip; an edge
// for every command or condition that names an event, each kind in a style
// of its own; events that cannot happen in red, those that start by
// themselves (dated or random) with a double border, ids that are named but
// not defined as grey dashed nodes, ids that a file defines but whose event
// was set aside (rejected for an error) as orange filled nodes with the
// place and the reason as tooltip; a legend that says so. Whatever the mod
// holds, dot reads it as written and draws well-formed SVG from it.
struct tEventGraphs {
  std::vector<tEventGraph> Graphs;
  std::vector<int32_t> UnknownFocus;  // ids of the focus that are no node of the graph
};
tEventGraphs EventGraphsOf(const tEventCollection& events, std::span<const tSetAsideEvent> setAside,
                           const tTextRendering& rendering, const tNameTexts& names,
                           const tGraphSelection& selection);

// The text that text.csv gives the event's name, decoded and without quotes;
// the key itself, without its quotes, when the table has none; empty for an
// event without a name.
std::string EventNameText(const tEvent& event, const tNameTexts& names,
                          const tTextRendering& rendering);

// The name keys of the events, unquoted and lower-cased as tNameTexts holds them.
std::vector<std::string> NameKeysOf(const tEventCollection& events);
