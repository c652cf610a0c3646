#pragma once
// The summary of which events can happen at all: those that start by
// themselves (dated or random) and those that "trigger" commands of events
// that can happen lead to, at any depth.

#include "check/EventSet.h"

// Prints the number of events that can happen; when some cannot, lists them
// in two groups: not triggered by any command, and triggered only by events
// that cannot happen.
void PrintReachability(const tEventCollection& events);
