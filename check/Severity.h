#pragma once
// How grave a finding is: an error (a malformed event, or a fault that ends
// the run) or a warning (an event listed in a report section, say).

#include <string_view>

enum class tSeverity { Error, Warning };

// "error" or "warning", as the machine formats write it.
constexpr std::string_view SeverityName(tSeverity severity) {
  return severity == tSeverity::Error ? "error" : "warning";
}
