/*
 * Finds a rejected event by binary search, and words its stored exception by rethrowing it.
 */
#include "check/SetAside.h"

#include <algorithm>

#include "library/Errors.h"

const tSetAsideEvent* FindSetAside(std::span<const tSetAsideEvent> events, int32_t id) {
  auto found =
      std::lower_bound(events.begin(), events.end(), id,
                       [](const tSetAsideEvent& event, int32_t of) { return event.Id < of; });
  // The search stops at the first id not below the one asked: with ids 3 and 7, asking for 5 lands
  // on 7, hence the comparison.
  return found != events.end() && found->Id == id ? &*found : nullptr;
}

std::string WhyRejected(const tSetAsideEvent& event, const tTextRendering& rendering) {
  if (!event.Error) return {};
  try {
    std::rethrow_exception(event.Error);
  } catch (const ESException& error) {
    return rendering.ErrorMessage(error);
  }
}
