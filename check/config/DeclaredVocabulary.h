#pragma once
// The words a mod's evcheck.toml declares, checked and made the vocabulary
// that the event model is built with: what each type name means, and why a
// declaration cannot be taken. Plain values.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/config/DeclaredWords.h"
#include "model/ModVocabulary.h"

struct tVocabularyReading {
  tModVocabulary Vocabulary;  // every declaration, when there is no Problem
  // The first declaration that cannot be taken, as "FILE:LINE: what", the
  // key named as the file says it (command.which); empty when none is.
  std::string Problem;
};

// The vocabulary of the declarations of the file shown as file, in their
// order: commands, then conditions.
tVocabularyReading DeclaredVocabulary(std::span<const tDeclaredCommand> commands,
                                      std::span<const tDeclaredCondition> conditions,
                                      std::string_view file);

// The type names a declaration may give a parameter, as documented.
std::span<const std::string_view> ArgTypeNames();
