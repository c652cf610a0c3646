#include "script/FileParse.h"

#include "script/FileParser.h"

std::unique_ptr<tBlockCollection> ParseBlockFile(const std::string& fileName,
                                                 const std::string& path) {
  tFileParser parser(fileName, path);
  auto blocks = std::make_unique<tBlockCollection>(5, 5);
  std::unique_ptr<tBlock> block;
  while (parser.ReadBlock(block)) blocks->Insert(std::move(block));
  return blocks;
}
