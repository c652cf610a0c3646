#pragma once
// tStrings: a list of names kept in name order, compared without regard to
// case (code page 866), in which a name already present is not added again.
// This is the part of the library's string list that the checker uses.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The case-insensitive name order: where two names differ, their upper-case
// bytes decide as unsigned bytes; equal prefixes put the shorter name first.
int NameCompare(std::string_view a, std::string_view b);

class tStrings {
 public:
  // Adds a name unless an equal one (in any case) is present; the first one stays.
  void Add(std::string_view name);
  int32_t Count() const;
  // The index of the name in name order, or -1.
  int32_t IndexOfName(std::string_view name) const;
  // Binary search: true and the equal name's index, or false and the index
  // that keeps the order.
  bool FindName(std::string_view name, int32_t& index) const;
  const std::string& NameAt(int32_t index) const;

 private:
  // Names arrive in any order and are put in order when next asked for, so
  // that loading a large table costs a sort, not an insertion per name.
  void Settle() const;

  mutable std::vector<std::string> names_;
  mutable std::size_t settled_ = 0;  // names_[0, settled_) are ordered and distinct
};
