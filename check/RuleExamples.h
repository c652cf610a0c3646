#pragma once
// A minimal wrong and right example of every rule of the catalog, for
// docs/rules.md: the file they are, and the text of that file before and
// after the fix. The entries are static and live for the program.

#include <span>
#include <string_view>

struct tRuleExample {
  std::string_view Id;
  // The file the texts are, inside the mod: an event file, or text.csv.
  // Empty for a fault no script shows; the texts then say what it is.
  std::string_view File;
  std::string_view Wrong;  // lines end "\n"
  std::string_view Right;
};

// In the order of the rules' ids.
std::span<const tRuleExample> RuleExamples();
// The example of a rule; nullptr when it has none.
const tRuleExample* ExampleOf(std::string_view id);

// The tables every example is checked with, but the one it replaces.
inline constexpr std::string_view kExampleCountries = "SWE;\nDAN;\n";
inline constexpr std::string_view kExampleTexts = "SWE;Sweden;\nDAN;Denmark;\nEVT;text\n";
