#include "check/SetAside.h"

#include <algorithm>

const tSetAsideEvent* FindSetAside(std::span<const tSetAsideEvent> events, int32_t id) {
  auto found =
      std::lower_bound(events.begin(), events.end(), id,
                       [](const tSetAsideEvent& event, int32_t of) { return event.Id < of; });
  return found != events.end() && found->Id == id ? &*found : nullptr;
}
