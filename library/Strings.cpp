#include "library/Strings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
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

constexpr uint64_t kEachByte = 0x0101010101010101u;
constexpr uint64_t kTopBits = 0x8080808080808080u;

// Eight bytes of a name, read as one number, upper-cased. Nearly every key
// is ASCII, and then its letters are found all at once: no byte is 0x80 or
// more, so adding 0x80 - 'a' to each sets its top bit from 'a' on, and
// adding 0x80 - 'z' - 1 from past 'z' on, without a carry into the next
// byte; the bytes with the first bit and not the second lose their 0x20.
// Other bytes go through the table.
uint64_t UpperEight(uint64_t eight) {
  if ((eight & kTopBits) != 0) {
    uint64_t upper = 0;
    for (int i = 0; i < 64; i += 8) upper |= uint64_t{kUpper[(eight >> i) & 0xFF]} << i;
    return upper;
  }
  const uint64_t fromA = eight + kEachByte * (0x80 - 'a');
  const uint64_t pastZ = eight + kEachByte * (0x80 - 'z' - 1);
  return eight ^ ((fromA & ~pastZ & kTopBits) >> 2);
}

uint64_t Mix(uint64_t hash, uint64_t eight) {
  hash = (hash ^ eight) * 0x9E3779B97F4A7C15u;
  return hash ^ (hash >> 32);
}

// Eight bytes at a time; a name that does not fill its last eight is mixed
// with its last eight bytes, which overlap the ones before, and a name of
// fewer bytes is padded with zeros.
uint64_t MixIgnoringCase(uint64_t hash, std::string_view bytes) {
  uint64_t eight = 0;
  if (bytes.size() < 8) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
      eight |= uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    return Mix(hash, UpperEight(eight));
  }
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::memcpy(&eight, bytes.data() + at, 8);
    hash = Mix(hash, UpperEight(eight));
  }
  if (at < bytes.size()) {
    std::memcpy(&eight, bytes.data() + bytes.size() - 8, 8);
    hash = Mix(hash, UpperEight(eight));
  }
  return hash;
}

// Over the upper-case bytes, so that names equal in any case hash alike. A
// long name is hashed by its length and its two ends only: a description of
// megabytes is looked up as a key too, and the comparison that follows a hit
// reads it whole anyway.
uint32_t HashIgnoringCase(std::string_view name) {
  constexpr std::size_t kEnd = 32;
  uint64_t hash = name.size();
  if (name.size() <= 2 * kEnd) {
    hash = MixIgnoringCase(hash, name);
  } else {
    hash = MixIgnoringCase(hash, name.substr(0, kEnd));
    hash = MixIgnoringCase(hash, name.substr(name.size() - kEnd));
  }
  return static_cast<uint32_t>((hash * 0xD6E8FEB86659FD93u) >> 32);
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
constexpr std::size_t kBlockSize = 64 * 1024;  // offsets in a block fit 16 bits
constexpr std::size_t kMaxBlocks = 0xFFFF;     // so that no place is kFree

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
    if (slot.Place == kFree || (slot.Hash == hash && EqualIgnoringCase(Kept(slot.Place), name)))
      return at;
  }
}

bool tStrings::Contains(std::string_view name) const {
  return slots_[Probe(name, HashIgnoringCase(name))].Place != kFree;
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
      present[first + i] = slots_[Probe(names[first + i], hashes[i])].Place != kFree;
  }
}

void tStrings::Add(std::string_view name) {
  uint32_t hash = HashIgnoringCase(name);
  // The probe ends at a free slot: the name is not there.
  std::size_t at = Probe(name, hash);
  if (slots_[at].Place != kFree) return;
  if (4 * (static_cast<std::size_t>(count_) + 1) > 3 * slots_.size()) {
    Rehash(2 * slots_.size());
    at = Probe(name, hash);
  }
  slots_[at] = {hash, Keep(name)};
  ++count_;
}

// The slots hold the hashes, so the names are not read again.
void tStrings::Rehash(std::size_t slotCount) {
  std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slotCount));
  const std::size_t mask = slotCount - 1;
  for (const Slot& slot : old) {
    if (slot.Place == kFree) continue;
    std::size_t at = slot.Hash & mask;
    while (slots_[at].Place != kFree) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

uint32_t tStrings::Keep(std::string_view name) {
  constexpr std::size_t kSizeBytes = sizeof(uint32_t);
  const std::size_t room = kSizeBytes + name.size();
  if (room > blockFree_) {
    // A place has room for 65 535 blocks (all 4 GB of names) and a name's
    // size for 4 GB; past that the names do not fit, as memory would not.
    if (blocks_.size() == kMaxBlocks || name.size() > UINT32_MAX) throw std::bad_alloc();
    const std::size_t size = std::max(kBlockSize, room);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    blockUsed_ = 0;
    blockFree_ = size;
  }
  char* kept = blocks_.back().get() + blockUsed_;
  const auto size = static_cast<uint32_t>(name.size());
  std::memcpy(kept, &size, kSizeBytes);
  // An empty view may have no bytes at all to copy from.
  if (!name.empty()) std::memcpy(kept + kSizeBytes, name.data(), name.size());
  const auto place = static_cast<uint32_t>((blocks_.size() - 1) << 16 | blockUsed_);
  blockUsed_ += room;
  blockFree_ -= room;
  return place;
}

std::string_view tStrings::Kept(uint32_t place) const {
  const char* kept = blocks_[place >> 16].get() + (place & 0xFFFF);
  uint32_t size;
  std::memcpy(&size, kept, sizeof size);
  return {kept + sizeof size, size};
}

void tStrings::SortByName() const {
  if (byName_.size() == static_cast<std::size_t>(count_)) return;
  byName_.clear();
  for (const Slot& slot : slots_)
    if (slot.Place != kFree) byName_.push_back(Kept(slot.Place));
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
