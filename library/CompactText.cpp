#include "library/CompactText.h"

#include <cstring>
#include <utility>

tCompactText& tCompactText::operator=(tCompactText&& other) noexcept {
  if (this != &other) {
    Release();
    bytes_ = std::exchange(other.bytes_, {});
  }
  return *this;
}

std::string_view tCompactText::View() const {
  if (bytes_[kTag] != kInBlock)
    return {bytes_.data(), static_cast<std::size_t>(static_cast<unsigned char>(bytes_[kTag]))};
  const char* block = Block();
  std::size_t size;
  std::memcpy(&size, block, sizeof size);
  return {block + sizeof size, size};
}

void tCompactText::Assign(std::string_view text) {
  if (text.size() <= kInPlace) {
    // An empty view may have no bytes at all to copy from.
    if (!text.empty()) std::memcpy(bytes_.data(), text.data(), text.size());
    bytes_[kTag] = static_cast<char>(text.size());
    return;
  }
  const std::size_t size = text.size();
  char* block = new char[sizeof size + size];
  std::memcpy(block, &size, sizeof size);
  std::memcpy(block + sizeof size, text.data(), size);
  std::memcpy(bytes_.data(), &block, sizeof block);
  bytes_[kTag] = kInBlock;
}

void tCompactText::Release() {
  if (bytes_[kTag] == kInBlock) delete[] Block();
  bytes_ = {};
}

const char* tCompactText::Block() const {
  const char* block;
  std::memcpy(&block, bytes_.data(), sizeof block);
  return block;
}
