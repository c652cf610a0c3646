#include "library/CompactText.h"

#include <cstring>
#include <utility>

tCompactText& tCompactText::operator=(tCompactText&& other) noexcept {
  if (this != &other) {
    Release();
    bytes_ = std::exchange(other.bytes_, kEmpty);
  }
  return *this;
}

std::string_view tCompactText::View() const {
  if (InPlace())
    return {bytes_.data() + 1,
            static_cast<std::size_t>(static_cast<unsigned char>(bytes_[0]) >> 1)};
  const char* block = Block();
  std::size_t size;
  std::memcpy(&size, block, sizeof size);
  return {block + sizeof size, size};
}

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

void tCompactText::Release() {
  if (!InPlace()) delete[] Block();
  bytes_ = kEmpty;
}

const char* tCompactText::Block() const {
  const char* block;
  std::memcpy(&block, bytes_.data(), sizeof block);
  return block;
}
