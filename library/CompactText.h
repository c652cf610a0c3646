#pragma once
// tCompactText: a text in 8 bytes. Up to 7 bytes stand in place; a longer
// text gets a block of its own, which it owns. The event model holds millions
// of short texts (country tags, flags, text keys), and a std::string takes
// four times the room for each of them.

#include <array>
#include <bit>
#include <cstddef>
#include <string_view>

class tCompactText {
 public:
  tCompactText() = default;
  tCompactText(std::string_view text) { Assign(text); }
  tCompactText(const tCompactText& other) { Assign(other.View()); }
  tCompactText(tCompactText&& other) noexcept : bytes_(other.bytes_) { other.bytes_ = kEmpty; }
  tCompactText& operator=(const tCompactText& other) { return *this = tCompactText(other); }
  tCompactText& operator=(tCompactText&& other) noexcept;
  tCompactText& operator=(std::string_view text) { return *this = tCompactText(text); }
  ~tCompactText() { Release(); }

  std::string_view View() const;
  operator std::string_view() const { return View(); }
  bool empty() const { return bytes_ == kEmpty; }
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
  void Release();
  const char* Block() const;

  alignas(8) std::array<char, 8> bytes_ = kEmpty;
};
