#pragma once
// A mod's own settings for the checker, from evcheck.toml in its folder:
// which rules the formats for editors and scripts report, per-path
// exceptions, the code page of its script text and its own vocabulary.
// Plain values read whole before a run; the rules they name are the
// catalog's, which live for the program.
//
//   select = ["EVC031", "never-triggered"]   ids or names; all when left out
//   ignore = ["EVC020"]
//   encoding = 1251                          as --encoding: 1252, 1251 or "utf-8"
//   [[override]]
//   paths = ["Events/old/**"]                globs in the mod folder
//   ignore = ["EVC013"]
//   [[command]] / [[condition]]              see DeclaredWords.h

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/Catalog.h"
#include "check/TextRendering.h"
#include "check/config/DeclaredWords.h"
#include "model/ModVocabulary.h"
#include "reference/ModSource.h"

// The name of the file in the mod folder (found in any letter case).
inline constexpr std::string_view kModConfigName = "evcheck.toml";

// A rule named in one of the file's lists, at the line of its entry.
struct tConfiguredRule {
  const tRule* Rule = nullptr;
  int32_t Line = 0;
};

// An [[override]] table: the findings of its rules are not reported in the
// files its globs match.
struct tConfigOverride {
  std::vector<std::string> Paths;  // relative to the mod folder, "/" between folders
  std::vector<tConfiguredRule> Ignore;
  int32_t Line = 0;  // of the table's header
};

struct tModConfig {
  std::string File;       // its path in the mod; empty when the mod has none
  std::string ShownName;  // as its problems name it: its full name, or File
  std::vector<tConfiguredRule> Select, Ignore;
  std::vector<tConfigOverride> Overrides;
  std::optional<tScriptEncoding> Encoding;
  std::vector<tDeclaredCommand> Commands;
  std::vector<tDeclaredCondition> Conditions;
  // The words those declare, as the event model is built with them.
  tModVocabulary Vocabulary;
};

struct tConfigReading {
  tModConfig Config;
  // What is wrong with the file, as "FILE:LINE: what", FILE being its
  // full name (its path in the mod for a source without a folder) and what
  // naming the key; empty when nothing is, and then Config holds all the
  // file says.
  std::string Problem;
  // Its parts: the file's path in the mod, the line (0: the whole file) and what.
  std::string ProblemFile;
  int32_t ProblemLine = 0;
  std::string ProblemWhat;
};

// A problem at a line of the file (0: of the whole file), worded as the
// reading words its own: "FILE:LINE: what".
std::string ConfigProblem(const tModConfig& config, int32_t line, std::string_view what);

// The file's name in the mod, in the letter case it has there; empty when
// the mod has none (or its folder cannot be listed, which the run reports).
std::string ModConfigPath(const tModSource& source);
// The settings of the mod in source: none when it has no evcheck.toml.
tConfigReading ReadModConfig(const tModSource& source);
// The settings the text of a file at path in the mod gives.
tConfigReading ParseModConfig(std::string_view text, const std::string& path);
