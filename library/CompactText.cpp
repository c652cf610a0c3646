#include "library/CompactText.h"

#include <cstring>

void tCompactText::Assign(std::string_view text) {
  if (text.size() <= kInPlace) {
    bytes_[0] = static_cast<char>(1 + 2 * text.size());
    // An empty view may have no bytes at all to copy from.
    if (!text.empty()) std::memcpy(bytes_.data() + 1, text.data(), text.size());
    return;
  }
  const std::size_t size = text.size();
  char* block = new char[sizeof size + size];
  std::memcpy(block, &size, sizeof size);
  std::memcpy(block + sizeof size, text.data(), size);
  std::memcpy(bytes_.data(), &block, sizeof block);
}
