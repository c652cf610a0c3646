/*
 * Compares a rejected word with the valid ones and words the result as a suggestion in English or
 * Russian. WordHint first checks that the error is one it can help with, then quotes the whole
 * vocabulary if it is short, or else passes it to NearestWords, which picks the closest entries by
 * Distance.
 */
#include "check/WordHints.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "model/Vocabulary.h"

namespace {

// All the words are listed when there are no more than these.
constexpr std::size_t kListedWords = 8;
constexpr std::size_t kNearestWords = 3;

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The Levenshtein distance, in one row: the words are short.
std::size_t Distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // diagonal keeps the previous row's value at j - 1, which the single row has overwritten by
    // the time it is needed. From "suni" to "sunni" the result is 1, for one inserted n.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t change = diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, change});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string Quoted(const std::vector<std::string_view>& words) {
  std::string out;
  for (std::string_view word : words) {
    if (!out.empty()) out += ", ";
    out += '"';
    out += word;
    out += '"';
  }
  return out;
}

}  // namespace

std::vector<std::string_view> NearestWords(std::string_view word,
                                           std::span<const std::string_view> words) {
  std::vector<std::string_view> nearest;
  std::size_t best = SIZE_MAX;
  for (std::string_view candidate : words) {
    const std::size_t distance = Distance(word, candidate);
    // A strictly nearer word drops those gathered so far and an equal one joins them up to the
    // limit, so all the results share one distance. For an empty word the distance is the
    // candidate's length, and the shortest wins.
    if (distance < best) {
      best = distance;
      nearest.clear();
    }
    if (distance == best && nearest.size() < kNearestWords) nearest.push_back(candidate);
  }
  return nearest;
}

std::string WordHint(const ESException& error, tLanguage language) {
  if (error.Text == nullptr || error.Args.empty()) return {};
  const std::span<const std::string_view> words = ValidWordsOf(*error.Text);
  // Null when the first argument holds something other than a string; there is then no word to
  // compare.
  const std::string* word = std::get_if<std::string>(&error.Args[0]);
  if (words.empty() || word == nullptr) return {};
  const bool english = language == tLanguage::En;
  if (words.size() <= kListedWords)
    return (english ? " Valid: " : " Допустимые: ") +
           Quoted(std::vector<std::string_view>(words.begin(), words.end())) + ".";
  return (english ? " Did you mean " : " Возможно, имелось в виду ") +
         Quoted(NearestWords(*word, words)) + "?";
}
