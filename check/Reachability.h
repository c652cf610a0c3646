#pragma once
// The summary of which events can happen at all: those that start by
// themselves (dated or random) and those that "trigger" commands of events
// that can happen lead to, at any depth.

#include <cstdint>
#include <vector>

#include "check/EventSet.h"

struct tReachability {
  int64_t Events = 0;
  int64_t CanHappen = 0;
  // The events that cannot happen, in ascending order of id: those no command
  // triggers, and those only events that cannot happen trigger. Both empty
  // when every event can happen.
  std::vector<const tEvent*> Untriggered;
  std::vector<const tEvent*> TriggeredOnly;
};

tReachability Reachability(const tEventCollection& events);
