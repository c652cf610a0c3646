#include "library/Strings.h"

#include <algorithm>

#include "library/Cp866.h"

int NameCompare(std::string_view a, std::string_view b) {
  std::size_t length = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < length; ++i) {
    if (a[i] == b[i]) continue;
    int x = UpperChar866(static_cast<unsigned char>(a[i]));
    int y = UpperChar866(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

namespace {
bool NameLess(const std::string& a, const std::string& b) { return NameCompare(a, b) < 0; }
bool NameEqual(const std::string& a, const std::string& b) { return NameCompare(a, b) == 0; }
}  // namespace

void tStrings::Add(std::string_view name) { names_.emplace_back(name); }

void tStrings::Settle() const {
  if (settled_ == names_.size()) return;
  auto middle = names_.begin() + static_cast<std::ptrdiff_t>(settled_);
  // Stable, so that of equal names the one added first comes first and stays.
  std::stable_sort(middle, names_.end(), NameLess);
  std::inplace_merge(names_.begin(), middle, names_.end(), NameLess);
  names_.erase(std::unique(names_.begin(), names_.end(), NameEqual), names_.end());
  settled_ = names_.size();
}

int32_t tStrings::Count() const {
  Settle();
  return static_cast<int32_t>(names_.size());
}

bool tStrings::FindName(std::string_view name, int32_t& index) const {
  Settle();
  auto at = std::lower_bound(names_.begin(), names_.end(), name,
                             [](const std::string& a, std::string_view b) {
                               return NameCompare(a, b) < 0;
                             });
  index = static_cast<int32_t>(at - names_.begin());
  return at != names_.end() && NameCompare(*at, name) == 0;
}

int32_t tStrings::IndexOfName(std::string_view name) const {
  int32_t index;
  return FindName(name, index) ? index : -1;
}

const std::string& tStrings::NameAt(int32_t index) const {
  Settle();
  return names_.at(static_cast<std::size_t>(index));
}
