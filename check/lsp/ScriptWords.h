#pragma once
// The words of an event file as an editor has it (UTF-8 text, places in
// UTF-16 units), cut as the reader cuts them but never failing: what is
// typed is often half a block, and the editor features read the words
// around a place to tell what is there and what may be written there.
// Words view the text they were cut from, which must outlive them.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "check/lsp/BufferText.h"

struct tScriptWord {
  enum tKind : unsigned char { Word, Equals, Open, Close };
  tKind Kind = Word;
  std::string_view Text;  // a word's bytes, a quoted string with its quotes; "=", "{", "}"
  tUtf16Position Start;
  tUtf16Position End;
};

// Every word of the text in order; "#" ends a line's words, a string that
// its line does not close runs to the end of the line.
std::vector<tScriptWord> ScriptWordsOf(std::string_view utf8);

// The index of the word that holds position or ends right at it, or none.
std::optional<std::size_t> WordAt(const std::vector<tScriptWord>& words, tUtf16Position position);

// The key whose value the word at index is ("country" for SWE in
// "country = SWE"), lower-cased; empty when the word is no value.
std::string KeyOfValue(const std::vector<tScriptWord>& words, std::size_t index);

// The keys of the lists that hold the words from index on (or the place
// after the last word when index is the count), outermost first,
// lower-cased, with the index of the key of each.
struct tEnclosingList {
  std::string Key;
  std::size_t KeyIndex = 0;
};
std::vector<tEnclosingList> ListsAround(const std::vector<tScriptWord>& words, std::size_t index);

// The value of key among the direct members of the list whose key is at
// keyIndex, as written; empty when not given.
std::string_view MemberValue(const std::vector<tScriptWord>& words, std::size_t keyIndex,
                             std::string_view key);

// The index of the "}" that closes the list whose key is at keyIndex; the
// last word when it is not closed.
std::size_t ListEnd(const std::vector<tScriptWord>& words, std::size_t keyIndex);

// The index of the value of key among the direct members of the list whose
// key is at keyIndex, or none.
std::optional<std::size_t> MemberAt(const std::vector<tScriptWord>& words, std::size_t keyIndex,
                                    std::string_view key);

// A script word without its quotes.
std::string_view Unquote(std::string_view word);

// UTF-8 text with the capitals of the Latin and Cyrillic alphabets in small
// letters, for matching what a user types against names.
std::string LowerCased(std::string_view utf8);
