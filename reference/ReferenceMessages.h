#pragma once
// The messages of the reference data: a malformed line of text.csv, which
// ends the run.

#include "library/Messages.h"

namespace reference_messages {

inline constexpr tMessage kTextLineWithoutSemicolon{
    "EVC301", "text-line-without-semicolon",
    Ru<"Странная строка - без \";\" в файле text.csv - \"%s\"">(),
    "A line of text.csv has no \";\" after its key: \"%s\"."};
inline constexpr tMessage kTextLineWithOneSemicolon{
    "EVC302", "country-text-without-second-semicolon",
    Ru<"Странная строка - с одним \";\" в файле text.csv - \"%s\"">(),
    "The line of text.csv for a country tag needs a \";\" after the display name: \"%s\"."};

inline constexpr const tMessage* kAll[] = {&kTextLineWithoutSemicolon, &kTextLineWithOneSemicolon};

}  // namespace reference_messages
