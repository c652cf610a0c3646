/*
 * Cuts editor text into words with UTF-16 positions and answers questions about the structure
 * around them. ScriptWordsOf splits the text into lines and CutLine cuts each one; the other
 * functions work on the resulting vector by index. No tree is built: lists are found by counting
 * braces, which is why half-typed text still gives an answer. The usual path is WordAt for a
 * position, then KeyOfValue and ListsAround, then MemberValue with the KeyIndex of a list.
 */
#include "check/lsp/ScriptWords.h"

#include <string>

namespace {

bool IsBlank(char c) {
  // Without the cast, the bytes of non-ASCII letters would be negative where char is signed and
  // would count as blanks.
  return static_cast<unsigned char>(c) <= ' ';
}

bool EndsWord(char c) {
  // A quote is not among these, so one in the middle of a word stays part of it.
  return IsBlank(c) || c == '=' || c == '{' || c == '}' || c == '#';
}

// The UTF-16 units of one UTF-8 byte: none for a continuation byte, two for
// the lead byte of a character beyond the basic plane.
int64_t Units(char c) {
  // A two-byte letter such as C3 A9 gives 1 + 0 = 1 unit, and F0 9F 98 80 gives 2 + 0 + 0 + 0 = 2.
  const auto byte = static_cast<unsigned char>(c);
  return (byte & 0xC0) == 0x80 ? 0 : byte >= 0xF0 ? 2 : 1;
}

bool Before(tUtf16Position a, tUtf16Position b) {
  return a.Line < b.Line || (a.Line == b.Line && a.Character < b.Character);
}

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// Cuts the words of one line, which starts at character 0 of line number.
void CutLine(std::string_view line, int64_t number, std::vector<tScriptWord>& words) {
  // The byte offset and the UTF-16 column move together, and only through advance; changing one
  // alone would shift every later position in the line.
  int64_t character = 0;
  std::size_t at = 0;
  auto advance = [&](std::size_t to) {
    for (; at < to; ++at) character += Units(line[at]);
  };
  while (at < line.size()) {
    const char c = line[at];
    // A "#" inside quotes does not get here, because a quoted string is consumed whole below.
    if (c == '#') return;
    if (IsBlank(c)) {
      advance(at + 1);
      continue;
    }
    tScriptWord word;
    word.Start = {number, character};
    const std::size_t begin = at;
    if (c == '=' || c == '{' || c == '}') {
      word.Kind = c == '='   ? tScriptWord::Equals
                  : c == '{' ? tScriptWord::Open
                             : tScriptWord::Close;
      advance(at + 1);
    } else if (c == '"') {
      const std::size_t close = line.find('"', at + 1);
      advance(close == std::string_view::npos ? line.size() : close + 1);
    } else {
      std::size_t end = at + 1;
      while (end < line.size() && !EndsWord(line[end])) ++end;
      advance(end);
    }
    word.Text = line.substr(begin, at - begin);
    word.End = {number, character};
    words.push_back(word);
  }
}

}  // namespace

std::vector<tScriptWord> ScriptWordsOf(std::string_view utf8) {
  std::vector<tScriptWord> words;
  int64_t number = 0;
  while (true) {
    const std::size_t end = utf8.find('\n');
    // With no line break left, end is npos and substr takes the rest, so a last line without a
    // break is cut too.
    std::string_view line = utf8.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    CutLine(line, number++, words);
    if (end == std::string_view::npos) break;
    utf8.remove_prefix(end + 1);
  }
  return words;
}

std::optional<std::size_t> WordAt(const std::vector<tScriptWord>& words, tUtf16Position position) {
  for (std::size_t index = 0; index < words.size(); ++index) {
    const tScriptWord& word = words[index];
    // Words are in text order, so none after this one can hold the position.
    if (Before(position, word.Start)) break;
    // The end counts as part of the word. In "id=1001", column 2 gives "id" although "=" starts
    // there, and column 3 gives "1001".
    if (word.Kind == tScriptWord::Word && !Before(word.End, position)) return index;
  }
  return std::nullopt;
}

std::string KeyOfValue(const std::vector<tScriptWord>& words, std::size_t index) {
  // The bound comes first, as index - 2 would wrap around for the first two words.
  if (index < 2 || words[index - 1].Kind != tScriptWord::Equals ||
      words[index - 2].Kind != tScriptWord::Word)
    return {};
  return LowerAscii(words[index - 2].Text);
}

std::vector<tEnclosingList> ListsAround(const std::vector<tScriptWord>& words, std::size_t index) {
  std::vector<tEnclosingList> lists;
  for (std::size_t at = 0; at < index && at < words.size(); ++at) {
    if (words[at].Kind == tScriptWord::Close) {
      // A stray "}" with nothing open is ignored.
      if (!lists.empty()) lists.pop_back();
    } else if (words[at].Kind == tScriptWord::Open) {
      const std::string key = KeyOfValue(words, at);
      // The key stands two words before its brace: in "event = { command = {" the braces are words
      // 2 and 5 and the keys 0 and 3. A list without a key is given the index of its own brace,
      // from which ListEnd and MemberAt count just as well.
      lists.push_back({key, key.empty() ? at : at - 2});
    }
  }
  return lists;
}

std::size_t ListEnd(const std::vector<tScriptWord>& words, std::size_t keyIndex) {
  int depth = 0;
  for (std::size_t at = keyIndex; at < words.size(); ++at) {
    if (words[at].Kind == tScriptWord::Open) ++depth;
    // The depth goes 1, 2, 1, 0 over "a = { b = { } }", so the inner brace does not end the outer
    // list.
    if (words[at].Kind == tScriptWord::Close && --depth == 0) return at;
  }
  return words.empty() ? 0 : words.size() - 1;
}

std::optional<std::size_t> MemberAt(const std::vector<tScriptWord>& words, std::size_t keyIndex,
                                    std::string_view key) {
  const std::size_t end = ListEnd(words, keyIndex);
  int depth = 0;
  for (std::size_t at = keyIndex; at <= end && at < words.size(); ++at) {
    if (words[at].Kind == tScriptWord::Open) ++depth;
    if (words[at].Kind == tScriptWord::Close) --depth;
    // Depth 1 means directly inside the list, and the value must be a plain word, so a member
    // whose value is a list is not found. The first match wins. Only the script's word is lowered
    // here, so key must be passed in small letters.
    if (depth == 1 && words[at].Kind == tScriptWord::Word && at + 2 <= end &&
        words[at + 1].Kind == tScriptWord::Equals && words[at + 2].Kind == tScriptWord::Word &&
        LowerAscii(words[at].Text) == key)
      return at + 2;
  }
  return std::nullopt;
}

std::string_view MemberValue(const std::vector<tScriptWord>& words, std::size_t keyIndex,
                             std::string_view key) {
  std::optional<std::size_t> at = MemberAt(words, keyIndex, key);
  return at ? words[*at].Text : std::string_view();
}

std::string_view Unquote(std::string_view word) {
  if (word.size() >= 2 && word.front() == '"' && word.back() == '"')
    return word.substr(1, word.size() - 2);
  // A string still being typed has no closing quote; a lone quote gives an empty view.
  if (!word.empty() && word.front() == '"') return word.substr(1);
  return word;
}

std::string LowerCased(std::string_view utf8) {
  std::string lower = LowerAscii(utf8);
  // Two-byte letters: Latin-1 capitals U+00C0-U+00DE (not U+00D7) and
  // Cyrillic capitals U+0400-U+042F.
  for (std::size_t at = 0; at + 1 < lower.size(); ++at) {
    // References let the bytes be changed in place, which works because each capital and its small
    // letter here both take two bytes.
    auto& lead = reinterpret_cast<unsigned char&>(lower[at]);
    auto& next = reinterpret_cast<unsigned char&>(lower[at + 1]);
    // The second byte 0x97 is left out because it is the multiplication sign, not a letter. C3 89
    // becomes C3 A9.
    if (lead == 0xC3 && next >= 0x80 && next <= 0x9E && next != 0x97) {
      next += 0x20;
    } else if (lead == 0xD0 && next >= 0x90 && next <= 0x9F) {
      next += 0x20;  // U+0410-U+041F to U+0430-U+043F
    } else if (lead == 0xD0 && next >= 0xA0 && next <= 0xAF) {
      // The small letters of this half lie under the next lead byte, so both bytes change: D0 A0
      // becomes D1 80.
      lead = 0xD1;  // U+0420-U+042F to U+0440-U+044F
      next -= 0x20;
    } else if (lead == 0xD0 && next >= 0x80 && next <= 0x8F) {
      lead = 0xD1;  // U+0400-U+040F to U+0450-U+045F
      next += 0x10;
    }
  }
  return lower;
}
