#pragma once
// The event set of a run and the set of its known event ids.

#include <algorithm>
#include <cstdint>

#include "library/Collections.h"
#include "model/Event.h"

// All events of the run, in ascending order of Id, one event per Id.
class tEventCollection : public tSortedCollection<tEvent, int32_t> {
 public:
  tEventCollection() : tSortedCollection(500, 100) {}
  int32_t KeyOf(const tEvent& event) const override { return event.Id; }
  int Compare(const int32_t& a, const int32_t& b) const override {
    return a < b ? -1 : a == b ? 0 : 1;
  }
};

// Every id of the event set once, ascending (the order of the set), so that
// membership is a binary search.
class tKnownIds : public tTempCollection<int32_t> {
 public:
  explicit tKnownIds(const tEventCollection& events)
      : tTempCollection(events.Count(), 1) {
    for (const tEvent& event : events) Insert(event.Id);
  }
  bool Contains(int32_t id) const { return std::binary_search(begin(), end(), id); }
};
