#pragma once
// Reading a script file into its top-level blocks.

#include <memory>
#include <string>

#include "script/BlockFile.h"

// Parses a whole file. fileName is what messages and blocks show; path is
// where the file is read from. Raises the first syntax or stream error and
// then leaves nothing behind.
std::unique_ptr<tBlockFile> ParseBlockFile(const std::string& fileName, const std::string& path);
inline std::unique_ptr<tBlockFile> ParseBlockFile(const std::string& fileName) {
  return ParseBlockFile(fileName, fileName);
}
