/*
 * Carries the events and section hits built from each event file over from one run to the next.
 * During a run the events are lent to its event set; lent_ tells, by position in that set, which
 * file and slot an event came from, so HitsOf finds its hits there and TakeBackEvents puts it
 * back.
 */
#include "check/FileResults.h"

#include <algorithm>
#include <functional>
#include <iterator>

void tFileResults::Clear() {
  ClearFiles();
  reference_.Clear();
}

void tFileResults::ClearFiles() {
  files_.clear();
  lent_.clear();
  reused_ = 0;
  lastIds_.clear();
  ChangedIds.clear();
}

void tFileResults::BeginSections(const tKnownIds& ids, int64_t referenceVersion) {
  ++Run;
  ReferenceVersion = referenceVersion;
  ChangedIds.clear();
  const std::span<const int32_t> now = ids.Ids();
  // Both lists must be in ascending order. What stays is the ids in one list but not the other:
  // {1, 3, 5} before and {3, 5, 8} now give {1, 8}.
  std::set_symmetric_difference(lastIds_.begin(), lastIds_.end(), now.begin(), now.end(),
                                std::back_inserter(ChangedIds));
  lastIds_.assign(now.begin(), now.end());
}

tKeptHits* tFileResults::HitsOf(const tEvent& event, std::size_t position) {
  if (position >= lent_.size() || lent_[position].Event != &event) return nullptr;
  return &files_[lent_[position].File].Hits[lent_[position].Slot];
}

std::size_t tFileResults::HashOf(std::string_view bytes) {
  return std::hash<std::string_view>{}(bytes);
}

tFileResults::tFile* tFileResults::Kept(std::string_view name) {
  for (tFile& file : files_)
    if (file.Name == name) return &file;
  return nullptr;
}

void TakeBackEvents(tFileResults& results, tEventCollection& events) {
  std::vector<std::unique_ptr<tEvent>> lent = events.RemoveAll();
  // The whole set is compared before the first event is moved, so a mismatch never leaves it half
  // returned.
  bool whole = lent.size() == results.lent_.size();
  for (std::size_t position = 0; whole && position < lent.size(); ++position)
    whole = results.lent_[position].Event == lent[position].get();
  for (std::size_t position = 0; whole && position < lent.size(); ++position) {
    const tFileResults::tLent& place = results.lent_[position];
    results.files_[place.File].Events[place.Slot] = std::move(lent[position]);
  }
  // A set that is not the one lent cannot be given back: the next run
  // builds every file again.
  if (!whole) results.Clear();
  results.lent_.clear();
}
