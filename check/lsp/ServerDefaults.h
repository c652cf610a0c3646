#pragma once
// What the language server starts with, from the command line: the settings
// a client may change, and where the mod and the rules document are.

#include <cstdint>
#include <string>

#include "check/TextRendering.h"

struct tServerDefaults {
  tScriptEncoding Encoding = tScriptEncoding::Cp1252;
  int64_t DebounceMs = 150;
  std::string Folder;     // the mod when the client names no workspace; empty: none
  std::string RulesHref;  // the rules document's URL
};
