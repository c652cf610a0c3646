#include "script/FileParse.h"

#include "script/FileParser.h"

std::unique_ptr<tBlockFile> ParseBlockFile(const std::string& fileName, const std::string& path) {
  tFileParser parser(fileName, path);
  while (parser.ReadBlock()) {
  }
  return parser.TakeBlocks();
}

void VisitBlocks(const std::string& fileName, const std::string& path,
                 const std::function<void(const tBlock&)>& visit, std::size_t wholeTreeLimit) {
  tFileParser parser(fileName, path);
  if (parser.TextSize() <= wholeTreeLimit) {
    while (parser.ReadBlock()) {
    }
    const std::unique_ptr<tBlockFile> file = parser.TakeBlocks();
    for (const tBlock& block : *file) visit(block);
    return;
  }
  while (parser.ReadBlock()) parser.DropBlocks();
  parser.Rewind();
  while (parser.ReadBlock()) {
    visit(parser.LastBlock());
    parser.DropBlocks();
  }
}
