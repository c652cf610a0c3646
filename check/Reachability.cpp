#include "check/Reachability.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "script/ScriptValues.h"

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
  int Find(int32_t id) const { return PositionOfId(ids_, id); }

 private:
  std::vector<const tEvent*> events_;
  std::vector<int32_t> ids_;
};

bool StartsByItself(const tEvent& event) {
  return event.Date != nullptr || event.Random == kYes;
}

// Where the commands of the set that fire events (FiresEvent) lead, by position: one pass over
// the events in the order of the set gathers them, so that the searches
// below read these lists instead of leaping from event to event through the
// model. Ids of events that are not loaded lead nowhere and are not kept; no
// other command ("sleepevent" neither) leads to an event here.
class TriggerEdges {
 public:
  explicit TriggerEdges(const EventIndex& index) {
    firsts_.reserve(static_cast<std::size_t>(index.Count()) + 1);
    for (int i = 0; i < index.Count(); ++i) {
      firsts_.push_back(targets_.size());
      for (const tAction* action : index.At(i).Actions()) {
        if (action == nullptr) continue;
        for (const tCommand& command : action->Commands) {
          if (!FiresEvent(command)) continue;
          int target = index.Find(command.Number);
          if (target >= 0) targets_.push_back(target);
        }
      }
    }
    firsts_.push_back(targets_.size());
  }
  // The positions the event at this position triggers, in the order of its commands.
  std::span<const int> From(int position) const {
    return std::span(targets_).subspan(firsts_[position],
                                       firsts_[position + 1] - firsts_[position]);
  }
  const std::vector<int>& All() const { return targets_; }

 private:
  std::vector<std::size_t> firsts_;  // per position, where its targets start
  std::vector<int> targets_;
};

// Which events can happen, by position: a work list from the events that
// start by themselves, so that every event and edge is looked at once.
std::vector<bool> EventsThatCanHappen(const EventIndex& index, const TriggerEdges& edges) {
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
    for (int target : edges.From(source))
      if (!canHappen[target]) {
        canHappen[target] = true;
        pending.push_back(target);
      }
  }
  return canHappen;
}

// Which events some command of any event triggers, by position.
std::vector<bool> EventsTriggered(const EventIndex& index, const TriggerEdges& edges) {
  std::vector<bool> triggered(index.Count(), false);
  for (int target : edges.All()) triggered[target] = true;
  return triggered;
}

}  // namespace

tReachability Reachability(const tEventCollection& events) {
  EventIndex index(events);
  TriggerEdges edges(index);
  std::vector<bool> canHappen = EventsThatCanHappen(index, edges);
  tReachability summary;
  summary.Events = index.Count();
  summary.CanHappen = static_cast<int64_t>(std::count(canHappen.begin(), canHappen.end(), true));
  if (summary.CanHappen >= summary.Events) return summary;
  std::vector<bool> triggered = EventsTriggered(index, edges);
  for (int i = 0; i < index.Count(); ++i)
    if (!canHappen[i])
      (triggered[i] ? summary.TriggeredOnly : summary.Untriggered).push_back(&index.At(i));
  return summary;
}
