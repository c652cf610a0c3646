#include "check/Reachability.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "library/ScriptValues.h"

namespace {

// The events of the set by position, with their ids ascending, so that an id
// is found by binary search.
class EventIndex {
 public:
  explicit EventIndex(const tEventCollection& events) {
    for (const tEvent& event : events) {
      events_.push_back(&event);
      ids_.push_back(event.Id);
    }
  }
  int Count() const { return static_cast<int>(events_.size()); }
  const tEvent& At(int position) const { return *events_[position]; }
  // The position of the event with this id, or -1.
  int Find(int32_t id) const {
    auto at = std::lower_bound(ids_.begin(), ids_.end(), id);
    return at != ids_.end() && *at == id ? static_cast<int>(at - ids_.begin()) : -1;
  }

 private:
  std::vector<const tEvent*> events_;
  std::vector<int32_t> ids_;
};

// Calls visit with the id named by each "trigger" command of the event; no
// other command leads to an event here.
template <class Visit>
void ForEachTriggeredId(const tEvent& event, Visit visit) {
  for (const tAction* action : event.Actions()) {
    if (action == nullptr) continue;
    for (const tCommand& command : action->Commands)
      if (command.Kind == CommandKind::Trigger) visit(command.Number);
  }
}

bool StartsByItself(const tEvent& event) {
  return event.Date != nullptr || event.Random == kYes;
}

// Which events can happen, by position: a work list from the events that
// start by themselves, so that every event and command is looked at once.
std::vector<bool> EventsThatCanHappen(const EventIndex& index) {
  std::vector<bool> canHappen(index.Count(), false);
  std::vector<int> pending;
  for (int i = 0; i < index.Count(); ++i)
    if (StartsByItself(index.At(i))) {
      canHappen[i] = true;
      pending.push_back(i);
    }
  while (!pending.empty()) {
    int source = pending.back();
    pending.pop_back();
    ForEachTriggeredId(index.At(source), [&](int32_t id) {
      int target = index.Find(id);
      if (target >= 0 && !canHappen[target]) {
        canHappen[target] = true;
        pending.push_back(target);
      }
    });
  }
  return canHappen;
}

// Which events some command of any event triggers, by position. Ids of events
// that are not loaded are never listed, so they are not kept.
std::vector<bool> EventsTriggered(const EventIndex& index) {
  std::vector<bool> triggered(index.Count(), false);
  for (int i = 0; i < index.Count(); ++i)
    ForEachTriggeredId(index.At(i), [&](int32_t id) {
      int target = index.Find(id);
      if (target >= 0) triggered[target] = true;
    });
  return triggered;
}

}  // namespace

tReachability Reachability(const tEventCollection& events) {
  EventIndex index(events);
  std::vector<bool> canHappen = EventsThatCanHappen(index);
  tReachability summary;
  summary.Events = index.Count();
  summary.CanHappen = static_cast<int64_t>(std::count(canHappen.begin(), canHappen.end(), true));
  if (summary.CanHappen >= summary.Events) return summary;
  std::vector<bool> triggered = EventsTriggered(index);
  for (int i = 0; i < index.Count(); ++i)
    if (!canHappen[i])
      (triggered[i] ? summary.TriggeredOnly : summary.Untriggered).push_back(&index.At(i));
  return summary;
}
