#pragma once
// The messages of the script reader: the syntax errors, each of which ends
// the run.

#include "library/Messages.h"

namespace script_messages {

inline constexpr tMessage kUnclosedString{"EVC201", "unclosed-string",
                                          Ru<"Незакрытая строка. Файл \"%s\", строка %d.">(),
                                          "A quoted string is not closed on its line."};
// The element codes the messages end with: 0 a word, 1 "=", 2 "{", 3 "}", 4 the end of the file.
inline constexpr tMessage kExpectedWord{
    "EVC202", "expected-key",
    Ru<"Неожиданное появление элемнта файла. Ожидается слово. Файл \"%s\", строка %d, код "
       "элемента %d.">(),
    "Expected a key here."};
inline constexpr tMessage kExpectedWordOrClose{
    "EVC203", "expected-key-or-closing-brace",
    Ru<"Неожиданное появление элемнта файла. Ожидается слово или \"}\". Файл \"%s\", строка %d, "
       "код элемента %d.">(),
    "Expected a key or \"}\" here; a brace may be missing."};
inline constexpr tMessage kExpectedEquals{
    "EVC204", "expected-equals",
    Ru<"Неожиданное появление элемнта файла. Ожидается \"=\". Файл \"%s\", строка %d, код "
       "элемента %d.">(),
    "Expected \"=\" after the key."};

inline constexpr const tMessage* kAll[] = {&kUnclosedString, &kExpectedWord, &kExpectedWordOrClose,
                                           &kExpectedEquals};

}  // namespace script_messages
