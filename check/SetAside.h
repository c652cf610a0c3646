#pragma once
// An event that some event file defines but that is not in the event set:
// its block was rejected for an error, and no other event has its id. A
// reference to its id is then no reference to a missing event.

#include <cstdint>
#include <exception>
#include <span>
#include <string>

#include "check/TextRendering.h"
#include "library/TextRange.h"

struct tSetAsideEvent {
  int32_t Id = 0;
  std::string File;          // as messages name it
  tTextSpot Key;             // the block's "event" key
  std::exception_ptr Error;  // why it was rejected: an ESException
};

// The one of id in events (ascending by id, ids distinct), or nullptr.
const tSetAsideEvent* FindSetAside(std::span<const tSetAsideEvent> events, int32_t id);

// Why event was rejected, as rendering words an error: its message without
// the position.
std::string WhyRejected(const tSetAsideEvent& event, const tTextRendering& rendering);
