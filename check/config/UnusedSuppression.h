#pragma once
// A suppression that silenced nothing in a complete run: a comment of an
// event file, or an ignore entry of the mod's evcheck.toml. A plain value.

#include <cstdint>
#include <string>

struct tUnusedSuppression {
  std::string File;  // its path in the mod
  int32_t Line = 0;
  // The ids or names it gives that silenced nothing, as written, separated
  // by ", "; empty for a comment that names none (every rule).
  std::string Words;
};
