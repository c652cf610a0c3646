#pragma once
// The words a mod's evcheck.toml adds to the script vocabulary, as the file
// says them: command types ([[command]] tables) and trigger conditions
// ([[condition]] tables). Plain values, owned by whoever holds them; what
// each type name means and whether a word clashes with a known one is
// decided where they become words of the model.

#include <cstdint>
#include <string>

// A [[command]] table: type = "...", and for which and value the type of
// value each takes ("number", "tag", "event", ...); Which or Value is empty
// when the table leaves that parameter out.
struct tDeclaredCommand {
  std::string Type;
  std::string Which;
  std::string Value;
  int32_t Line;  // of the table's header in the file
};

// A [[condition]] table: name = "...", and the type of its value; Value is
// empty when the table leaves it out.
struct tDeclaredCondition {
  std::string Name;
  std::string Value;
  int32_t Line;  // of the table's header in the file
};
