#pragma once
// Where a section hit points: the line of the element the rule is about (a
// trigger node, a command, a choice) where the model keeps it, else the
// line of the event.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/Event.h"

// section is an index of Sections(); detail is what the rule answered with.
int32_t HitLine(std::size_t section, const tEvent& event, std::string_view detail);
