#pragma once
// A fixed table of keywords found by hashing: each word keeps the code of its
// place in the table as written. Every key and keyword value of a script is
// looked up in one of these, so a lookup costs one hash of the word and, as a
// rule, one comparison.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script/LowerCase.h"

template <std::size_t N>
class tKeywordTable {
 public:
  consteval explicit tKeywordTable(const std::array<std::string_view, N>& words) : words_(words) {
    slots_.fill(-1);
    for (std::size_t i = 0; i < N; ++i) {
      longest_ = std::max(longest_, words[i].size());
      std::size_t at = Hash(words[i]) & kMask;
      while (slots_[at] >= 0) {
        if (words_[slots_[at]] == words[i]) throw "a keyword twice in one table";
        at = (at + 1) & kMask;
      }
      slots_[at] = static_cast<int16_t>(i);
    }
    if (longest_ > kLongestFolded) throw "a keyword longer than the lower-casing buffer";
  }

  // The code of word compared byte for byte, or -1.
  constexpr int Find(std::string_view word) const {
    if (word.size() > longest_) return -1;
    for (std::size_t at = Hash(word) & kMask;; at = (at + 1) & kMask) {
      const int16_t code = slots_[at];
      if (code < 0 || words_[code] == word) return code;
    }
  }
  // The code of word lower-cased, or -1; no word longer than the longest
  // keyword is lower-cased at all.
  int FindLowerCased(std::string_view word) const {
    if (word.size() > longest_) return -1;
    const std::array<char, 256>& table = LowerCaseTable();
    std::array<char, kLongestFolded> lower;
    for (std::size_t i = 0; i < word.size(); ++i)
      lower[i] = table[static_cast<unsigned char>(word[i])];
    return Find({lower.data(), word.size()});
  }

 private:
  static constexpr std::size_t kLongestFolded = 32;
  // At most a quarter of the slots are taken, so that a probe for a word
  // that is not there soon meets a free slot.
  static constexpr std::size_t kSlotCount = std::bit_ceil(4 * N);
  static constexpr std::size_t kMask = kSlotCount - 1;

  // FNV-1a.
  static constexpr uint32_t Hash(std::string_view word) {
    uint32_t hash = 2166136261u;
    for (char c : word) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
  }

  std::array<std::string_view, N> words_;
  std::array<int16_t, kSlotCount> slots_{};  // codes, -1 where free
  std::size_t longest_ = 0;
};
