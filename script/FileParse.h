#pragma once
// Reading a script file into its top-level blocks.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "library/Streams.h"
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

// Reads the file once and calls visit with each top-level block as soon as
// it is complete, in file order; a block is not to be used after its call.
// A syntax or stream error is raised when the reading reaches it, after the
// visits of the blocks before it: a visitor that builds from the blocks
// holds what it built until VisitBlocks returns, so that nothing built from
// a file that fails is used.
//
// A tree takes several times the bytes of its file. A file of more than
// wholeTreeLimit bytes is therefore read line by line, each line kept only
// as long as the blocks on it, and each top-level block dropped after its
// visit; a smaller one is read whole and its tree kept to the end.
void VisitBlocks(const std::string& fileName, const std::string& path,
                 const std::function<void(const tBlock&)>& visit,
                 std::size_t wholeTreeLimit = kWholeTreeLimit);
// The same over a stream that is already open.
void VisitBlocks(const std::string& fileName, std::unique_ptr<tStream> stream,
                 const std::function<void(const tBlock&)>& visit,
                 std::size_t wholeTreeLimit = kWholeTreeLimit);
