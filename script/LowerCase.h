#pragma once

#include <array>

#include "library/Cp866.h"

// The system's lower-case table, copied once, for loops that lower-case
// byte by byte where a call per byte would cost more than the work.
inline const std::array<char, 256>& LowerCaseTable() {
  static const std::array<char, 256> table = [] {
    std::array<char, 256> lower{};
    for (int c = 0; c < 256; ++c)
      lower[c] = static_cast<char>(LowerChar866(static_cast<unsigned char>(c)));
    return lower;
  }();
  return table;
}
