#pragma once
// tStrings: a set of names compared without regard to case (code page 866),
// in which a name already present is not added again. This is the part of the
// library's string list that the checker uses.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

// The case-insensitive name order: where two names differ, their upper-case
// bytes decide as unsigned bytes; equal prefixes put the shorter name first.
int NameCompare(std::string_view a, std::string_view b);

class tStrings {
 public:
  tStrings();
  tStrings(const tStrings&) = delete;
  tStrings& operator=(const tStrings&) = delete;

  // Adds a name unless an equal one (in any case) is present; the first one stays.
  void Add(std::string_view name);
  int32_t Count() const { return count_; }
  // Whether an equal name (in any case) is present: one hash probe, the test
  // the report's rules ask for every text key.
  bool Contains(std::string_view name) const;
  // For each of names, whether Contains would find it. The slots of a few
  // names are fetched before the first of them is compared, so that their
  // cache misses overlap: a report tests the keys of an event together, long
  // after the table was filled and left the cache. present has a place for
  // every name.
  void ContainsEach(std::span<const std::string_view> names, std::span<bool> present) const;

  // The names in name order, for the few callers that need positions. The
  // order is built when first asked for after a change.
  int32_t IndexOfName(std::string_view name) const;
  // Binary search: true and the equal name's index, or false and the index
  // that keeps the order.
  bool FindName(std::string_view name, int32_t& index) const;
  std::string_view NameAt(int32_t index) const;

 private:
  // A slot of the hash table: a name's hash and the place where the list
  // keeps the name. Eight bytes, so that the table of a large text file
  // stays as small as it can while it is filled and when it is asked.
  static constexpr uint32_t kFree = UINT32_MAX;
  struct Slot {
    uint32_t Hash = 0;
    uint32_t Place = kFree;
  };

  // The position of the slot that holds the name equal to name, or of the
  // free slot where the probe for it ends.
  std::size_t Probe(std::string_view name, uint32_t hash) const;
  void Rehash(std::size_t slotCount);
  // A stable copy of name, and its place: views into it stay valid while
  // the list lives. A place is a block's number in its upper 16 bits and an
  // offset in the block in its lower 16; at the offset stand the name's
  // size (4 bytes) and its bytes.
  uint32_t Keep(std::string_view name);
  std::string_view Kept(uint32_t place) const;
  void SortByName() const;

  // Open addressing, linear probing, at most three quarters full.
  std::vector<Slot> slots_;
  int32_t count_ = 0;
  // The names, in blocks that never move: 64 KB each, or one of its own for
  // a name that fills more.
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t blockUsed_ = 0;
  std::size_t blockFree_ = 0;
  // The names in name order; valid while its size is Count().
  mutable std::vector<std::string_view> byName_;
};
