#pragma once
// What the machine formats add to the message of an error about a word that
// its vocabulary lacks, so that a typo reads apart from a word the game does
// not know: every valid word when there are few, else the nearest ones.

#include <span>
#include <string>
#include <string_view>

#include "check/TextRendering.h"
#include "library/Errors.h"

// The hint, with a space before it, for an error of ValidWordsOf's messages
// whose first argument is the word; empty for any other error.
std::string WordHint(const ESException& error, tLanguage language);

// The words nearest to word by edit distance, ASCII case ignored, in their
// order among words; up to three, all of them at the same distance.
std::vector<std::string_view> NearestWords(std::string_view word,
                                           std::span<const std::string_view> words);
