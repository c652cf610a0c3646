#include "reference/TagSet.h"

namespace {

// Tags are a few bytes long: compared in place rather than by a library call.
bool SameTag(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

uint32_t HashTag(std::string_view tag) {
  uint32_t hash = 2166136261u;
  for (char c : tag) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

}  // namespace

tTagSet::tTagSet(const tCountryCollection& countries) {
  std::size_t size = 16;
  while (size < 2 * static_cast<std::size_t>(countries.Count())) size *= 2;
  slots_.resize(size);
  // A record's tag is a string, whose data is never null, even when empty.
  for (const tCountryRec& country : countries) slots_[Probe(country.Tag)] = country.Tag;
}

std::size_t tTagSet::Probe(std::string_view tag) const {
  std::size_t mask = slots_.size() - 1;
  std::size_t at = HashTag(tag) & mask;
  while (slots_[at].data() != nullptr && !SameTag(slots_[at], tag)) at = (at + 1) & mask;
  return at;
}

bool tTagSet::Contains(std::string_view tag) const {
  return slots_[Probe(tag)].data() != nullptr;
}
