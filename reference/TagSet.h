#pragma once
// The tags of a country list as a hashed set: the report asks whether a tag
// is known for every tag an event names, and a probe of a small table beats
// a binary search with a comparison at each step.

#include <cstdint>
#include <string_view>
#include <vector>

#include "reference/CfgParse.h"

class tTagSet {
 public:
  // The set views the tags of countries, which must outlive it unchanged.
  explicit tTagSet(const tCountryCollection& countries);
  // Byte for byte, as the country list compares.
  bool Contains(std::string_view tag) const;

 private:
  std::size_t Probe(std::string_view tag) const;

  // Open addressing, linear probing, at most half full; a free slot has no data.
  std::vector<std::string_view> slots_;
};
