#include "library/Strings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "library/Cp866.h"

namespace {

// The upper-case table in reach of the compiler: looking up names touches
// every byte of every key, so no call per byte.
const std::array<unsigned char, 256> kUpper = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = UpperChar866(static_cast<unsigned char>(c));
  return table;
}();

unsigned char Upper(char c) {
  return kUpper[static_cast<unsigned char>(c)];
}

uint64_t MixIgnoringCase(uint64_t hash, std::string_view bytes) {
  for (char c : bytes) hash = (hash ^ Upper(c)) * 1099511628211u;
  return hash;
}

// FNV-1a over the upper-case bytes, so that names equal in any case hash
// alike. A long name is hashed by its length and its two ends only: a
// description of megabytes is looked up as a key too, and the comparison
// that follows a hit reads it whole anyway.
uint32_t HashIgnoringCase(std::string_view name) {
  constexpr std::size_t kEnd = 32;
  uint64_t hash = 14695981039346656037u;
  if (name.size() <= 2 * kEnd) {
    hash = MixIgnoringCase(hash, name);
  } else {
    hash = MixIgnoringCase(hash ^ name.size(), name.substr(0, kEnd));
    hash = MixIgnoringCase(hash, name.substr(name.size() - kEnd));
  }
  return static_cast<uint32_t>(hash ^ (hash >> 32));
}

// Exactly NameCompare(a, b) == 0.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Scripts mostly write a key as the table does: one fast comparison.
  if (a == b) return true;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

constexpr std::size_t kFirstSlots = 64;
constexpr std::size_t kBlockSize = 64 * 1024;

}  // namespace

int NameCompare(std::string_view a, std::string_view b) {
  std::size_t length = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < length; ++i) {
    if (a[i] == b[i]) continue;
    int x = Upper(a[i]);
    int y = Upper(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

tStrings::tStrings() : slots_(kFirstSlots) {}

std::size_t tStrings::Probe(std::string_view name, uint32_t hash) const {
  std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.Data == nullptr || (slot.Hash == hash && EqualIgnoringCase(slot.Name(), name)))
      return at;
  }
}

bool tStrings::Contains(std::string_view name) const {
  return slots_[Probe(name, HashIgnoringCase(name))].Data != nullptr;
}

void tStrings::ContainsEach(std::span<const std::string_view> names,
                            std::span<bool> present) const {
  constexpr std::size_t kTogether = 8;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t first = 0; first < names.size(); first += kTogether) {
    const std::size_t count = std::min(kTogether, names.size() - first);
    std::array<uint32_t, kTogether> hashes;
    for (std::size_t i = 0; i < count; ++i) {
      hashes[i] = HashIgnoringCase(names[first + i]);
      __builtin_prefetch(&slots_[hashes[i] & mask]);
    }
    for (std::size_t i = 0; i < count; ++i)
      present[first + i] = slots_[Probe(names[first + i], hashes[i])].Data != nullptr;
  }
}

void tStrings::Add(std::string_view name) {
  uint32_t hash = HashIgnoringCase(name);
  // The probe ends at a free slot: the name is not there.
  std::size_t at = Probe(name, hash);
  if (slots_[at].Data != nullptr) return;
  if (4 * (static_cast<std::size_t>(count_) + 1) > 3 * slots_.size()) {
    Rehash(2 * slots_.size());
    at = Probe(name, hash);
  }
  std::string_view kept = Keep(name);
  slots_[at] = {kept.data(), static_cast<uint32_t>(kept.size()), hash};
  ++count_;
}

void tStrings::Rehash(std::size_t slotCount) {
  std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slotCount));
  for (const Slot& slot : old)
    if (slot.Data != nullptr) slots_[Probe(slot.Name(), slot.Hash)] = slot;
}

std::string_view tStrings::Keep(std::string_view name) {
  // Even an empty name gets an address, since a null one marks a free slot.
  if (name.size() > blockFree_ || blocks_.empty()) {
    std::size_t size = std::max(kBlockSize, name.size());
    blocks_.push_back(std::make_unique<char[]>(size));
    blockNext_ = blocks_.back().get();
    blockFree_ = size;
  }
  char* kept = blockNext_;
  std::memcpy(kept, name.data(), name.size());
  blockNext_ += name.size();
  blockFree_ -= name.size();
  return {kept, name.size()};
}

void tStrings::SortByName() const {
  if (byName_.size() == static_cast<std::size_t>(count_)) return;
  byName_.clear();
  for (const Slot& slot : slots_)
    if (slot.Data != nullptr) byName_.push_back(slot.Name());
  // The names are distinct, so no two compare equal and any sort will do.
  std::sort(byName_.begin(), byName_.end(),
            [](std::string_view a, std::string_view b) { return NameCompare(a, b) < 0; });
}

bool tStrings::FindName(std::string_view name, int32_t& index) const {
  SortByName();
  auto at = std::lower_bound(
      byName_.begin(), byName_.end(), name,
      [](std::string_view a, std::string_view b) { return NameCompare(a, b) < 0; });
  index = static_cast<int32_t>(at - byName_.begin());
  return at != byName_.end() && NameCompare(*at, name) == 0;
}

int32_t tStrings::IndexOfName(std::string_view name) const {
  int32_t index;
  return FindName(name, index) ? index : -1;
}

std::string_view tStrings::NameAt(int32_t index) const {
  SortByName();
  return byName_.at(static_cast<std::size_t>(index));
}
