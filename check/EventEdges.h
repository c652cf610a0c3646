#pragma once
// The edges of the event graph: each command or condition of an event that
// names an event, with its kind. The edges hold ids only and borrow nothing.

#include <cstdint>
#include <string_view>
#include <vector>

#include "check/EventSet.h"

// What names an event: a "trigger" or a "sleepevent" command, an "event"
// condition; a declared command or condition that names one is a trigger or
// a test.
enum class tEdgeKind : uint8_t { Trigger, Sleep, Test };

struct tEventEdge {
  int32_t From = 0, To = 0;
  tEdgeKind Kind = tEdgeKind::Trigger;
};

// Every edge of the events: event by event in the order of the set, of an
// event the commands of its actions in their order, then its conditions.
// An id named twice gives two edges; the named id may be no event of the set.
std::vector<tEventEdge> EventEdgesOf(const tEventCollection& events);

// The name of a kind as the documents write it: "trigger", "sleep", "test".
std::string_view EdgeKindName(tEdgeKind kind);
