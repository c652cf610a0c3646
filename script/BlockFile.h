#pragma once
// The blocks of one script file, as ParseBlockFile returns them: the file's
// text, which the blocks view, and the storage of every block and list.

#include <cstddef>
#include <cstdint>
#include <string>

#include "script/Block.h"
#include "script/ChunkStore.h"

class tBlockFile {
 public:
  explicit tBlockFile(std::string fileName) : fileName_(std::move(fileName)) {}
  tBlockFile(const tBlockFile&) = delete;
  tBlockFile& operator=(const tBlockFile&) = delete;

  const std::string& FileName() const { return fileName_; }

  // The top-level blocks, in file order.
  const tBlockList& Blocks() const { return top_; }
  int16_t Count() const { return top_.Count(); }
  const tBlock* ItemAt(int16_t index) const { return top_.ItemAt(index); }
  const tBlock* begin() const { return top_.begin(); }
  const tBlock* end() const { return top_.end(); }

 private:
  friend class tFileParser;

  // A list of copies of count blocks, kept as long as the file.
  const tBlockList* KeepList(const tBlock* blocks, std::size_t count) {
    const tBlockList list = ListOf(blocks, count);
    return lists_.Keep(&list, 1);
  }
  tBlockList ListOf(const tBlock* blocks, std::size_t count) {
    return {count > 0 ? blocks_.Keep(blocks, count) : nullptr, static_cast<int16_t>(count)};
  }
  // Drops the storage of every list kept so far; the text stays.
  void DropLists() {
    blocks_.Clear();
    lists_.Clear();
  }

  std::string fileName_;
  std::string text_;  // the file's bytes, keys lower-cased in place
  tChunkStore<tBlock> blocks_;
  tChunkStore<tBlockList> lists_;
  tBlockList top_;
};
