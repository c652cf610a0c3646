#pragma once
// A fixed table of keywords searched by halving: each word keeps the code of
// its place in the table as written, whatever order it is searched in.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script/LowerCase.h"

template <std::size_t N>
class tKeywordTable {
 public:
  consteval explicit tKeywordTable(const std::array<std::string_view, N>& words) {
    for (std::size_t i = 0; i < N; ++i) {
      sorted_[i] = {words[i], static_cast<int16_t>(i)};
      longest_ = std::max(longest_, words[i].size());
    }
    if (longest_ > kLongestFolded) throw "a keyword longer than the lower-casing buffer";
    std::sort(sorted_.begin(), sorted_.end(),
              [](const Entry& a, const Entry& b) { return a.Word < b.Word; });
    for (std::size_t i = 1; i < N; ++i)
      if (sorted_[i - 1].Word == sorted_[i].Word) throw "a keyword twice in one table";
  }

  // The code of word compared byte for byte, or -1.
  int Find(std::string_view word) const {
    const Entry* at =
        std::lower_bound(sorted_.begin(), sorted_.end(), word,
                         [](const Entry& e, std::string_view w) { return e.Word < w; });
    return at != sorted_.end() && at->Word == word ? at->Code : -1;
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
  struct Entry {
    std::string_view Word;
    int16_t Code = -1;
  };
  std::array<Entry, N> sorted_{};
  std::size_t longest_ = 0;
};
