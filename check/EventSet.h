#pragma once
// The event set of a run and the set of its known event ids.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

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

// The position of id among ids (ascending, distinct), or -1. Each step of
// the binary search halves the range by a select, not a branch: the ids the
// rules look up come in no order, and a branch would be mispredicted at
// every other step.
inline int PositionOfId(std::span<const int32_t> ids, int32_t id) {
  if (ids.empty()) return -1;
  const int32_t* first = ids.data();
  for (std::size_t count = ids.size(); count > 1; count -= count / 2)
    first = first[count / 2] < id ? first + count / 2 : first;
  first += *first < id;  // the first id not below id, or the end
  return first != ids.data() + ids.size() && *first == id ? static_cast<int>(first - ids.data())
                                                          : -1;
}

// Every id of the event set once, ascending (the order of the set), so that
// membership is a binary search.
class tKnownIds : public tTempCollection<int32_t> {
 public:
  explicit tKnownIds(const tEventCollection& events) : tTempCollection(events.Count(), 1) {
    for (const tEvent& event : events) Insert(event.Id);
  }
  bool Contains(int32_t id) const {
    if (asked_) asked_->push_back(id);
    return PositionOfId(Ids(), id) >= 0;
  }
  std::span<const int32_t> Ids() const { return std::span(begin(), end()); }
  // From now on every id asked about is appended to asked (owned by the
  // caller), until this is called again; nullptr stops it. Kept results of
  // the rules depend on no other ids than those.
  void RecordAsked(std::vector<int32_t>* asked) const { asked_ = asked; }

 private:
  mutable std::vector<int32_t>* asked_ = nullptr;
};
