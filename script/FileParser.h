#pragma once
// The reading state of one script file: its element stream and the block
// reader on top of it.
//
// A file is read at once, or, when it is big, line by line (see
// tFileParser's constructor). Either way elements are cut a whole line at a
// time, and only when every element of the previous line has been consumed,
// so LineNo() is always the line of the current element, and a line with an
// unclosed string fails before any of its elements is seen.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "library/Collections.h"
#include "library/Messages.h"
#include "script/Block.h"
#include "script/BlockFile.h"
#include "script/StreamLines.h"

// The element codes; messages show them as numbers.
namespace ElemKind {
inline constexpr uint8_t Word = 0, Equals = 1, OpenBrace = 2, CloseBrace = 3, EndOfFile = 4;
}

// One lexical element. Its text views the file's text, so that it tells the
// element's place on its line.
struct tFileElem {
  uint8_t Kind;
  // A word's bytes, a quoted string with both quotes; the other elements
  // view no bytes, at the place of their character.
  std::string_view Text;
};

class tFileParser : public tSObject {
 public:
  // Opens the file at path and makes its first element current. fileName
  // is what messages and blocks show. A file of at most wholeTextLimit
  // bytes is read whole; a bigger one line by line, each line kept only
  // until DropBlocks drops the blocks that view it, and then TakeBlocks is
  // not to be called.
  tFileParser(std::string fileName, const std::string& path,
              std::size_t wholeTextLimit = std::numeric_limits<std::size_t>::max());
  // The same over a stream that is already open.
  tFileParser(std::string fileName, std::unique_ptr<tStream> stream,
              std::size_t wholeTextLimit = std::numeric_limits<std::size_t>::max());
  // Parses the bytes of a file that is already in memory.
  struct FromText {};
  tFileParser(std::string fileName, std::string text, FromText);
  tFileParser(const tFileParser&) = delete;
  tFileParser& operator=(const tFileParser&) = delete;

  // Makes the next element current; at the end of the file every call gives
  // another end-of-file element.
  void Next();
  // Reads one top-level block, with everything nested in it, from the
  // current element on; false at the end of the file. Raises the syntax
  // error of the first element that does not fit.
  bool ReadBlock();
  // The file with the top-level blocks read so far; the parser is done.
  std::unique_ptr<tBlockFile> TakeBlocks();
  // The top-level block the last successful ReadBlock read; it lives until
  // DropBlocks.
  const tBlock& LastBlock() const { return reading_.back(); }
  // Between top-level blocks of a file read line by line: drops every block
  // read so far. The blocks read later are counted on from them, so the top
  // level still holds at most the collection limit. A file read whole keeps
  // its tree, which is small: keeping it costs less than freeing it a block
  // at a time.
  void DropBlocks();

  const std::string& FileName() const { return file_->FileName(); }
  int32_t LineNo() const { return lineNo_; }
  uint8_t CurKind() const { return curKind_; }
  std::string_view CurText() const { return curText_; }
  // The column of the current element's first byte; 0 for the end of the file.
  int32_t CurColumn() const {
    return curKind_ == ElemKind::EndOfFile ? 0 : ColumnOf(curText_.data());
  }

 private:
  void Tokenize();
  bool MoreLines();
  // The 1-based column of a byte of the current line; 0 on a line longer
  // than an int32_t counts. Every block takes two, so the bounds are
  // settled once a line.
  int32_t ColumnOf(const char* at) const {
    return static_cast<int32_t>(reinterpret_cast<uintptr_t>(at) - columnBase_) & columnMask_;
  }
  void StartColumns(std::string_view line) {
    columnBase_ = reinterpret_cast<uintptr_t>(line.data()) - 1;
    columnMask_ =
        line.size() < static_cast<std::size_t>(std::numeric_limits<int32_t>::max()) ? -1 : 0;
  }
  // The key of a block, its "=" and its value or opening brace; true when a
  // list was opened and is still to be read.
  bool ReadHead();
  // Ends the innermost open list at its "}", which is consumed.
  void CloseList();
  // The last block read is complete and joins its list, which must have room.
  void Place() const;
  [[noreturn]] void Unexpected(const tMessage& expectation) const;

  std::unique_ptr<tBlockFile> file_;
  // A file read whole (its bytes are file_->text_): where the next line starts.
  std::size_t nextLine_ = 0;
  // A file read line by line: its lines since the blocks were last dropped.
  std::unique_ptr<tStreamLines> lines_;
  // The parser's own copy of the current line, where keys are lower-cased;
  // of a file read whole, its whole text.
  std::span<char> line_;
  // The elements of the current line not yet consumed, kept as the rest of
  // the line. The line was checked when it was read (only a quoted string
  // can fail to cut), so the rest is known to cut cleanly, and a line of
  // megabytes needs no element storage.
  std::string_view pending_;
  uintptr_t columnBase_ = 0;  // the address before the current line's first byte
  int32_t columnMask_ = 0;    // all ones, or 0 on a line too long for columns
  bool endPending_ = false;   // an end-of-file element follows pending_
  int32_t lineNo_ = 0;
  uint8_t curKind_ = ElemKind::EndOfFile;
  std::string_view curText_;

  // The blocks read and not yet stored: the complete top-level blocks, then
  // for each open list its block followed by its complete children. A list's
  // children are thus always together at the end when it closes.
  std::vector<tBlock> reading_;
  std::vector<std::size_t> open_;  // the places in reading_ of the blocks whose lists are open
  std::size_t droppedTop_ = 0;     // top-level blocks read before reading_[0]
};
