#pragma once
// One node of a parsed script: a key with a value or a braced list of nested
// blocks, and the file and line it came from.
//
// Blocks view the text of their file and are stored in the file's
// tBlockFile (script/BlockFile.h); they own nothing and live exactly as long
// as that file, so a tree of any size or depth goes when the file's few
// buffers are dropped.

#include <cstdint>
#include <string>
#include <string_view>

#include "library/Collections.h"

class tBlock;

// The nested blocks of a list, stored one after another, in file order.
class tBlockList {
 public:
  tBlockList() = default;
  tBlockList(const tBlock* first, int16_t count) : first_(first), count_(count) {}

  int16_t Count() const { return count_; }
  // Raises the collection index error outside 0 to Count() - 1.
  const tBlock* ItemAt(int16_t index) const;

  const tBlock* begin() const { return first_; }
  const tBlock* end() const;

 private:
  const tBlock* first_ = nullptr;
  int16_t count_ = 0;
};

class tBlock {
 public:
  const std::string& FileName() const { return *File; }

  // In this order the fields leave no gaps: a file may hold a great many blocks.
  const std::string* File;     // the name as passed to the parser, shared by the file's blocks
  std::string_view Key;        // lower-cased
  std::string_view Value;      // as written, quotes kept; empty when compound
  const tBlockList* Children;  // present exactly when Compound
  int32_t Line;                // the line of the key, 1-based
  bool Compound;               // the value is a braced list
};

inline const tBlock* tBlockList::ItemAt(int16_t index) const {
  if (index < 0 || index >= count_) RaiseCollectionError(-1, index);
  return first_ + index;
}

inline const tBlock* tBlockList::end() const {
  return first_ + count_;
}
