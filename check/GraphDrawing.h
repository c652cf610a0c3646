#pragma once
// Writing the event graph where it was asked for: as DOT, or drawn as SVG by
// Graphviz's dot, within limits on its size and on the drawing's time.

#include <cstdint>
#include <string>

#include "check/EventGraph.h"
#include "check/Problem.h"

struct tGraphRequest {
  std::string Path;        // the graph's file, ".dot" or ".svg"
  std::string DotProgram;  // the full name of Graphviz's dot, for ".svg"
  int64_t MaxNodes = 0;    // a larger graph is not drawn
  int TimeoutSeconds = 0;  // a drawing that takes longer is given up
};

struct tGraphOutcome {
  bool Failed = false;  // the graph was not written: the run ends with code 1
  tProblem Line;        // what to tell the user on standard error; empty for nothing
};

// Where the DOT of a picture that is not drawn goes: "x.svg" gives "x.dot".
std::string DotBeside(const std::string& picture);

// The file of the part of that number (from 1) of a graph drawn in parts:
// "x.svg" gives "x-1.svg", "x.dot" "x-1.dot".
std::string PartPath(const std::string& graph, int number);

// A graph that is too large, or whose drawing is given up, is written as DOT
// beside the picture asked for (see DotBeside), with a line that
// says why; that is no failure. A drawing is written only when dot ended
// well and drew every node.
tGraphOutcome WriteEventGraph(const tGraphRequest& request, const tEventGraph& graph);
