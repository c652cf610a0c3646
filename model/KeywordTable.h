#pragma once
// A fixed table of keywords found by hashing: each word keeps the code of its
// place in the table as written. Every key and keyword value of a script is
// looked up in one of these, so a lookup reads no more of the word than it
// must: the hash takes its size and three of its bytes, and the one
// comparison a lookup makes as a rule lower-cases the word as it goes.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "library/Cp866.h"

template <std::size_t N>
class tKeywordTable {
 public:
  consteval explicit tKeywordTable(const std::array<std::string_view, N>& words) : words_(words) {
    slots_.fill(-1);
    for (std::size_t i = 0; i < N; ++i) {
      longest_ = std::max(longest_, words[i].size());
      std::size_t at = Hash(kAsWritten.data(), words[i]);
      while (slots_[at] >= 0) {
        if (words_[slots_[at]] == words[i]) throw "a keyword twice in one table";
        at = (at + 1) & kMask;
      }
      slots_[at] = static_cast<int16_t>(i);
    }
  }

  // The code of word compared byte for byte, or -1.
  int Find(std::string_view word) const { return FindThrough(kAsWritten.data(), word); }
  // The code of word lower-cased, or -1.
  int FindLowerCased(std::string_view word) const {
    return FindThrough(kCase866.Lower.data(), word);
  }

 private:
  // At most a quarter of the slots are taken, so that a probe for a word
  // that is not there soon meets a free slot.
  static constexpr std::size_t kSlotBits = std::bit_width(std::bit_ceil(4 * N) - 1);
  static constexpr std::size_t kMask = (std::size_t{1} << kSlotBits) - 1;

  // A word is read through a table of 256 bytes: this one, or the lower-case one.
  static constexpr std::array<char, 256> kAsWritten = [] {
    std::array<char, 256> same{};
    for (int c = 0; c < 256; ++c) same[c] = static_cast<char>(c);
    return same;
  }();

  static constexpr char Byte(const char* through, std::string_view word, std::size_t at) {
    return through[static_cast<unsigned char>(word[at])];
  }

  // The size and the first, middle and last bytes: the keywords of a table
  // differ in these but for a few pairs, and a lookup compares the whole
  // word anyway. The top bits of the product mix them all.
  static constexpr std::size_t Hash(const char* through, std::string_view word) {
    uint64_t sample = word.size();
    if (!word.empty())
      sample |= uint64_t{static_cast<unsigned char>(Byte(through, word, 0))} << 8 |
                uint64_t{static_cast<unsigned char>(Byte(through, word, word.size() / 2))} << 16 |
                uint64_t{static_cast<unsigned char>(Byte(through, word, word.size() - 1))} << 24;
    return static_cast<std::size_t>((sample * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits));
  }

  static bool Equal(std::string_view keyword, const char* through, std::string_view word) {
    if (keyword.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
      if (keyword[i] != Byte(through, word, i)) return false;
    return true;
  }

  int FindThrough(const char* through, std::string_view word) const {
    if (word.size() > longest_) return -1;
    for (std::size_t at = Hash(through, word);; at = (at + 1) & kMask) {
      const int16_t code = slots_[at];
      if (code < 0 || Equal(words_[code], through, word)) return code;
    }
  }

  std::array<std::string_view, N> words_;
  std::array<int16_t, std::size_t{1} << kSlotBits> slots_{};  // codes, -1 where free
  std::size_t longest_ = 0;
};
