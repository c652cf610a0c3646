#pragma once
// tCompactText: a text in 8 bytes. Up to 7 bytes stand in place; a longer
// text gets a block of its own, which it owns. The event model holds millions
// of short texts (country tags, flags, text keys), and a std::string takes
// four times the room for each of them.

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>

class tCompactText {
 public:
  tCompactText() = default;
  tCompactText(std::string_view text) { Assign(text); }
  tCompactText(const tCompactText& other) { Assign(other.View()); }
  tCompactText(tCompactText&& other) noexcept : bytes_(other.bytes_) { other.bytes_ = kEmpty; }
  tCompactText& operator=(const tCompactText& other) { return *this = tCompactText(other); }
  tCompactText& operator=(tCompactText&& other) noexcept {
    if (this != &other) {
      Release();
      bytes_ = std::exchange(other.bytes_, kEmpty);
    }
    return *this;
  }
  tCompactText& operator=(std::string_view text) { return *this = tCompactText(text); }
  // In the header, like View: the model frees and reads millions of these,
  // nearly all of them in place, where a call would cost more than the work.
  ~tCompactText() {
    if (!InPlace()) delete[] Block();
  }

  std::string_view View() const {
    if (InPlace())
      return {bytes_.data() + 1,
              static_cast<std::size_t>(static_cast<unsigned char>(bytes_[0]) >> 1)};
    const char* block = Block();
    std::size_t size;
    std::memcpy(&size, block, sizeof size);
    return {block + sizeof size, size};
  }
  operator std::string_view() const { return View(); }
  // Only an empty text stands in place with no bytes after its first.
  bool empty() const { return bytes_[0] == kEmpty[0]; }
  std::size_t size() const { return View().size(); }

  friend bool operator==(const tCompactText& a, const tCompactText& b) {
    return a.View() == b.View();
  }
  friend bool operator==(const tCompactText& a, std::string_view b) { return a.View() == b; }

 private:
  // In place, the first byte is 1 plus twice the count of the bytes that
  // follow it. Otherwise the 8 bytes are the address of the block, which
  // holds the text's size and then its bytes; a block is aligned, so the
  // lowest bit of its address, which on this byte order lies in the first
  // byte, is 0.
  static_assert(std::endian::native == std::endian::little);
  static constexpr std::size_t kInPlace = 7;
  static constexpr std::array<char, 8> kEmpty = {1};

  bool InPlace() const { return (bytes_[0] & 1) != 0; }
  void Assign(std::string_view text);
  void Release() {
    if (!InPlace()) delete[] Block();
    bytes_ = kEmpty;
  }
  const char* Block() const {
    const char* block;
    std::memcpy(&block, bytes_.data(), sizeof block);
    return block;
  }

  alignas(8) std::array<char, 8> bytes_ = kEmpty;
};
