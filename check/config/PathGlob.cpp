#include "check/config/PathGlob.h"

#include <vector>

namespace {

enum class tPart { Char, OneChar, InFolder, Folders, Anything };

struct tToken {
  tPart Part;
  char Char = 0;
};

char Folded(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// "**/" is any number of whole folders, "**" at the end anything at all:
// either only where it begins the glob or follows a "/". Elsewhere "**" is
// a "*".
std::vector<tToken> Tokens(std::string_view glob) {
  std::vector<tToken> tokens;
  for (std::size_t i = 0; i < glob.size(); ++i) {
    const char c = glob[i];
    if (c == '?') {
      tokens.push_back({tPart::OneChar});
    } else if (c != '*') {
      tokens.push_back({tPart::Char, Folded(c)});
    } else if (i + 1 < glob.size() && glob[i + 1] == '*' && (i == 0 || glob[i - 1] == '/') &&
               (i + 2 == glob.size() || glob[i + 2] == '/')) {
      tokens.push_back({i + 2 == glob.size() ? tPart::Anything : tPart::Folders});
      i += i + 2 == glob.size() ? 1 : 2;
    } else {
      tokens.push_back({tPart::InFolder});
      while (i + 1 < glob.size() && glob[i + 1] == '*') ++i;
    }
  }
  return tokens;
}

}  // namespace

bool GlobMatches(std::string_view glob, std::string_view path) {
  // reached[j]: the tokens so far match the first j characters of the path.
  const std::size_t n = path.size();
  std::vector<char> reached(n + 1, 0), next(n + 1, 0);
  reached[0] = 1;
  for (const tToken& token : Tokens(glob)) {
    bool earlier = false;  // reached before j, for a run of whole folders
    for (std::size_t j = 0; j <= n; ++j) {
      const char before = j > 0 ? path[j - 1] : 0;
      const bool step = j > 0 && reached[j - 1];
      switch (token.Part) {
        case tPart::Char:
          next[j] = step && Folded(before) == token.Char;
          break;
        case tPart::OneChar:
          next[j] = step && before != '/';
          break;
        case tPart::InFolder:
          next[j] = reached[j] || (j > 0 && next[j - 1] && before != '/');
          break;
        case tPart::Anything:
          next[j] = reached[j] || (j > 0 && next[j - 1]);
          break;
        case tPart::Folders:
          earlier = earlier || step;
          next[j] = reached[j] || (before == '/' && earlier);
          break;
      }
    }
    reached.swap(next);
  }
  if (reached[n]) return true;
  for (std::size_t j = 0; j < n; ++j)
    if (path[j] == '/' && reached[j]) return true;
  return false;
}
