#pragma once
// The event graph: which event triggers which, and which tests which.

#include <cstdint>
#include <string>

#include "check/EventSet.h"
#include "check/TextRendering.h"

struct tEventGraph {
  std::string Dot;    // the graph in Graphviz's DOT language, UTF-8
  int64_t Nodes = 0;  // the events and the named ids that are not defined
};

// A Graphviz digraph: a node per event (label: id and name key; tooltip:
// file:line), an edge for every "trigger" command, a dashed edge for every
// "event" condition; events that cannot happen in red, those that start by
// themselves (dated or random) with a double border, and ids that are named
// but not defined as grey dashed nodes. Whatever the mod holds, dot reads it
// as written and draws well-formed SVG from it.
tEventGraph EventGraphOf(const tEventCollection& events, const tTextRendering& rendering);
