#include "script/FileParse.h"

#include "script/FileParser.h"

std::unique_ptr<tBlockFile> ParseBlockFile(const std::string& fileName, const std::string& path) {
  tFileParser parser(fileName, path);
  while (parser.ReadBlock()) {
  }
  return parser.TakeBlocks();
}
