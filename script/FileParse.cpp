/*
 * Drives tFileParser until ReadBlock returns false at the end of the input; a parse keeps all
 * blocks and returns them as one tree, a visit hands them out one by one.
 */
#include "script/FileParse.h"

#include "script/FileParser.h"

namespace {

std::unique_ptr<tBlockFile> ReadAllBlocks(tFileParser& parser) {
  while (parser.ReadBlock()) {
  }
  return parser.TakeBlocks();
}

}  // namespace

std::unique_ptr<tBlockFile> ParseBlockFile(const std::string& fileName, const std::string& path) {
  tFileParser parser(fileName, path);
  return ReadAllBlocks(parser);
}

std::unique_ptr<tBlockFile> ParseBlockText(const std::string& fileName, std::string text) {
  tFileParser parser(fileName, std::move(text), tFileParser::FromText{});
  return ReadAllBlocks(parser);
}

void VisitBlocks(const std::string& fileName, const std::string& path,
                 const std::function<void(const tBlock&)>& visit, std::size_t wholeTreeLimit) {
  VisitBlocks(fileName, std::make_unique<tDosStream>(path), visit, wholeTreeLimit);
}

void VisitBlocks(const std::string& fileName, std::unique_ptr<tStream> stream,
                 const std::function<void(const tBlock&)>& visit, std::size_t wholeTreeLimit) {
  tFileParser parser(fileName, std::move(stream), wholeTreeLimit);
  while (parser.ReadBlock()) {
    visit(parser.LastBlock());
    // Only after the visit: dropping frees the lists the block's Children point to. A file read
    // whole keeps its blocks here.
    parser.DropBlocks();
  }
}
