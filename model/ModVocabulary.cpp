#include "model/ModVocabulary.h"

#include <algorithm>

#include "library/Cp866.h"
#include "model/Vocabulary.h"

namespace {

// A word the script reader can cut out whole: printable ASCII (a word of the
// mod's config is UTF-8, a script's is its code page), none of the bytes
// that end a word, start a string or a comment.
bool IsScriptWord(std::string_view word) {
  if (word.empty()) return false;
  return std::all_of(word.begin(), word.end(), [](char c) {
    return c > ' ' && c < 0x7F && c != '=' && c != '{' && c != '}' && c != '"' && c != '#';
  });
}

template <class Word>
int FindWord(const std::vector<Word>& words, std::string_view word) {
  auto found = std::find_if(words.begin(), words.end(),
                            [&](const Word& declared) { return declared.Word == word; });
  return found == words.end() ? -1 : static_cast<int>(found - words.begin());
}

}  // namespace

tModVocabulary::tRefusal tModVocabulary::AddCommand(std::string_view word, tArgType which,
                                                    tArgType value) {
  const std::string lower = LowerCase866(word);
  if (!IsScriptWord(lower)) return tRefusal::NotAWord;
  if (FindCommandKind(lower)) return tRefusal::BuiltIn;
  if (FindWord(commands_, lower) >= 0) return tRefusal::Twice;
  if (which == tArgType::YesNo || value == tArgType::YesNo) return tRefusal::NotForCommands;
  if (which == value && (which == tArgType::Event || which == tArgType::Tag))
    return tRefusal::TwoOfAKind;
  commands_.push_back({lower, which, value});
  return tRefusal::None;
}

tModVocabulary::tRefusal tModVocabulary::AddCondition(std::string_view word, tArgType value) {
  const std::string lower = LowerCase866(word);
  if (!IsScriptWord(lower)) return tRefusal::NotAWord;
  if (FindTriggerKind(lower)) return tRefusal::BuiltIn;
  if (FindWord(conditions_, lower) >= 0) return tRefusal::Twice;
  if (value == tArgType::NotTaken) return tRefusal::NotTaken;
  conditions_.push_back({lower, value});
  return tRefusal::None;
}

// A mod declares a few words, and only a script word that is not built in
// is looked for here: a scan costs less than keeping an index.
int tModVocabulary::FindCommand(std::string_view type) const {
  if (commands_.empty()) return -1;
  return FindWord(commands_, LowerCase866(type));
}

int tModVocabulary::FindCondition(std::string_view key) const {
  return FindWord(conditions_, key);
}

const tModVocabulary& tModVocabulary::BuiltIn() {
  static const tModVocabulary none;
  return none;
}
