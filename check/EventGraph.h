#pragma once
// The event graph: which event triggers which, and which tests which.

#include <string>

#include "check/EventSet.h"
#include "check/TextRendering.h"

// A Graphviz digraph: a node per event (label: id and name key; tooltip:
// file:line), an edge for every "trigger" command, a dashed edge for every
// "event" condition; events that cannot happen in red, those that start by
// themselves (dated or random) with a double border, and ids that are named
// but not defined as grey dashed nodes.
std::string EventGraphDot(const tEventCollection& events, const tTextRendering& rendering);

// Writes the graph to path: as it is for ".dot", drawn by Graphviz's dot
// for ".svg". Empty when written; else what went wrong, for a message.
std::string WriteEventGraph(const std::string& path, const std::string& dot);
