#include "check/FileResults.h"

#include <algorithm>
#include <functional>
#include <iterator>

void tFileResults::Clear() {
  files_.clear();
  lent_.clear();
  reused_ = 0;
  lastIds_.clear();
  ChangedIds.clear();
  reference_.Clear();
}

void tFileResults::BeginSections(const tKnownIds& ids, int64_t referenceVersion) {
  ++Run;
  ReferenceVersion = referenceVersion;
  ChangedIds.clear();
  const std::span<const int32_t> now = ids.Ids();
  std::set_symmetric_difference(lastIds_.begin(), lastIds_.end(), now.begin(), now.end(),
                                std::back_inserter(ChangedIds));
  lastIds_.assign(now.begin(), now.end());
}

tKeptHits* tFileResults::HitsOf(const tEvent& event) {
  auto lent = lent_.find(&event);
  if (lent == lent_.end()) return nullptr;
  auto [file, slot] = lent->second;
  return &files_[file].Hits[slot];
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
  for (std::unique_ptr<tEvent>& event : events.RemoveAll()) {
    auto [file, slot] = results.lent_.at(event.get());
    results.files_[file].Events[slot] = std::move(event);
  }
  results.lent_.clear();
}
