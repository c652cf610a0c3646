#pragma once
// Reading a script file into its top-level blocks.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "script/BlockFile.h"

// Parses a whole file. fileName is what messages and blocks show; path is
// where the file is read from. Raises the first syntax or stream error and
// then leaves nothing behind.
std::unique_ptr<tBlockFile> ParseBlockFile(const std::string& fileName, const std::string& path);
// Parses the bytes of a whole file given in memory.
std::unique_ptr<tBlockFile> ParseBlockText(const std::string& fileName, std::string text);
inline std::unique_ptr<tBlockFile> ParseBlockFile(const std::string& fileName) {
  return ParseBlockFile(fileName, fileName);
}

// Files of more bytes than this are not held as a whole tree (see VisitBlocks).
inline constexpr std::size_t kWholeTreeLimit = 2 * 1024 * 1024;

// Calls visit with each top-level block of the file, in file order; a block
// lives only during its call. The first syntax or stream error of the file is
// raised before the first call, just as ParseBlockFile raises it, so that
// nothing is built from a file that fails.
//
// A tree takes several times the bytes of its file. A file of more than
// wholeTreeLimit bytes is therefore read twice, line by line, each line kept
// only as long as the blocks on it: once for its syntax, dropping every
// block as soon as it is read, then once more, dropping each block when it
// has been visited. (A file changed between the two readings is seen as it
// is at the second.)
void VisitBlocks(const std::string& fileName, const std::string& path,
                 const std::function<void(const tBlock&)>& visit,
                 std::size_t wholeTreeLimit = kWholeTreeLimit);
