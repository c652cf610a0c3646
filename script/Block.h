#pragma once
// One node of a parsed script: a key with a value or a braced list of nested
// blocks, and the file and line it came from.

#include <cstdint>
#include <memory>
#include <string>

#include "library/Collections.h"

class tBlock;
using tBlockCollection = tCollection<tBlock>;

class tBlock : public tSObject {
 public:
  tBlock(std::shared_ptr<const std::string> fileName, int32_t line, std::string key)
      : File(std::move(fileName)), Line(line), Key(std::move(key)) {}
  // Frees the whole tree below without deep recursion.
  ~tBlock() override;

  const std::string& FileName() const { return *File; }

  std::shared_ptr<const std::string> File;     // the name as passed to the parser
  int32_t Line;                                // the line of the key, 1-based
  std::string Key;                             // lower-cased
  bool Compound = false;                       // the value is a braced list
  std::string Value;                           // as written, quotes kept; empty when compound
  std::unique_ptr<tBlockCollection> Children;  // present exactly when Compound
};
