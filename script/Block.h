#pragma once
// One node of a parsed script: a key with a value or a braced list of nested
// blocks, and the file, lines and columns they came from.
//
// Blocks view the text of their file and are stored in the file's
// tBlockFile (script/BlockFile.h); they own nothing and live exactly as long
// as that file, so a tree of any size or depth goes when the file's few
// buffers are dropped.

#include <cstdint>
#include <string>
#include <string_view>

#include "library/Collections.h"
#include "library/TextRange.h"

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
  // Whether the value is a braced list.
  bool Compound() const { return Children != nullptr; }
  // The key's bytes as the file has them.
  tTextRange KeyRange() const { return tTextRange::OnLine(Line, Column, Key.size()); }
  // The value's bytes, or the "{" of a list; no place when there is no value.
  tTextRange ValueRange() const {
    return tTextRange::OnLine(ValueLine, ValueColumn, Compound() ? 1 : Value.size());
  }
  // The value's when there is one, else the key's.
  tTextRange ValueOrKeyRange() const { return ValueLine > 0 ? ValueRange() : KeyRange(); }
  // The same as spots, for the model to keep.
  tTextSpot KeySpot() const { return {Line, tColumns(Column, Key.size())}; }
  // The value's of a plain block that has one, else the key's.
  tTextSpot WordValueOrKeySpot() const {
    if (Value.empty()) return KeySpot();
    return {ValueLine, tColumns(ValueColumn, Value.size())};
  }

  // In this order the fields leave no gaps: a file may hold a great many blocks.
  const std::string* File;     // the name as passed to the parser, shared by the file's blocks
  std::string_view Key;        // lower-cased
  std::string_view Value;      // as written, quotes kept; empty when compound
  const tBlockList* Children;  // present exactly when the value is a braced list
  int32_t Line;                // the line of the key, 1-based
  // The 1-based byte columns of the key and of the value or the "{" of its
  // list, and the value's line; 0 for a column past the first 2 GB of its
  // line. ValueLine is 0 when the block has no value.
  int32_t Column;
  int32_t ValueLine;
  int32_t ValueColumn;
};

// The key or the value of a block, as the text an error is about: cheap to
// pass, made a range only when an error is raised.
struct tBlockPart {
  const tBlock* Block;
  bool IsKey;
  static tBlockPart KeyOf(const tBlock& block) { return {&block, true}; }
  static tBlockPart ValueOf(const tBlock& block) { return {&block, false}; }
  // A value that is not given is told by its key.
  tTextRange Range() const { return IsKey ? Block->KeyRange() : Block->ValueOrKeyRange(); }
};

inline const tBlock* tBlockList::ItemAt(int16_t index) const {
  if (index < 0 || index >= count_) RaiseCollectionError(-1, index);
  return first_ + index;
}

inline const tBlock* tBlockList::end() const {
  return first_ + count_;
}
