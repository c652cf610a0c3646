#pragma once
// tCompactText: a text in 16 bytes. Up to 15 bytes stand in place; a longer
// text gets a block of its own, which it owns. The event model holds millions
// of short texts (country tags, flags, text keys), and a std::string takes
// twice the room for each of them.

#include <array>
#include <cstddef>
#include <string_view>

class tCompactText {
 public:
  tCompactText() = default;
  tCompactText(std::string_view text) { Assign(text); }
  tCompactText(const tCompactText& other) { Assign(other.View()); }
  tCompactText(tCompactText&& other) noexcept : bytes_(other.bytes_) { other.bytes_ = {}; }
  tCompactText& operator=(const tCompactText& other) { return *this = tCompactText(other); }
  tCompactText& operator=(tCompactText&& other) noexcept;
  tCompactText& operator=(std::string_view text) { return *this = tCompactText(text); }
  ~tCompactText() { Release(); }

  std::string_view View() const;
  operator std::string_view() const { return View(); }
  bool empty() const { return bytes_[kTag] == 0; }
  std::size_t size() const { return View().size(); }

  friend bool operator==(const tCompactText& a, const tCompactText& b) {
    return a.View() == b.View();
  }
  friend bool operator==(const tCompactText& a, std::string_view b) { return a.View() == b; }

 private:
  // In place, the last byte counts the bytes before it. A text in a block
  // has the block's address in the first bytes and kInBlock in the last;
  // the block holds the text's size and then its bytes.
  static constexpr std::size_t kInPlace = 15;
  static constexpr std::size_t kTag = 15;
  static constexpr char kInBlock = static_cast<char>(0xFF);

  void Assign(std::string_view text);
  void Release();
  const char* Block() const;

  alignas(8) std::array<char, 16> bytes_{};  // all zero: the empty text
};
