#include "check/FileResults.h"

#include <functional>

void tFileResults::Clear() {
  files_.clear();
  lent_.clear();
  reused_ = 0;
}

std::size_t tFileResults::HashOf(std::string_view bytes) {
  return std::hash<std::string_view>{}(bytes);
}

tFileResults::tFile* tFileResults::Unchanged(std::string_view name, std::string_view bytes) {
  for (tFile& file : files_)
    if (file.Name == name)
      return file.Size == bytes.size() && file.Hash == HashOf(bytes) ? &file : nullptr;
  return nullptr;
}

void TakeBackEvents(tFileResults& results, tEventCollection& events) {
  for (std::unique_ptr<tEvent>& event : events.RemoveAll()) {
    auto [file, slot] = results.lent_.at(event.get());
    results.files_[file].Events[slot] = std::move(event);
  }
  results.lent_.clear();
}
