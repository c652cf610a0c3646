#pragma once
// The reading state of one script file: its element stream and the block
// reader on top of it.
//
// Elements are cut from the file a whole line at a time, and only when every
// element of the previous line has been consumed, so LineNo() is always the
// line of the current element, and a line with an unclosed string fails
// before any of its elements is seen.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "library/Collections.h"
#include "library/Streams.h"
#include "script/Block.h"

// The element codes; messages show them as numbers.
namespace ElemKind {
inline constexpr uint8_t Word = 0, Equals = 1, OpenBrace = 2, CloseBrace = 3, EndOfFile = 4;
}

// One lexical element. A word's text views the line it was cut from.
struct tFileElem {
  uint8_t Kind;
  std::string_view Text;  // a quoted string keeps both quotes; empty unless a word
};

class tFileParser : public tSObject {
 public:
  // Opens the file at path and makes its first element current. fileName is
  // what messages and blocks show.
  tFileParser(std::string fileName, const std::string& path);
  tFileParser(const tFileParser&) = delete;
  tFileParser& operator=(const tFileParser&) = delete;

  // Makes the next element current; at the end of the file every call gives
  // another end-of-file element.
  void Next();
  // Reads one block from the current element on; false, and no block, at the
  // end of the file. Raises the syntax error of the first element that does
  // not fit, and then nothing read so far is left.
  bool ReadBlock(std::unique_ptr<tBlock>& block);

  const std::string& FileName() const { return *fileName_; }
  int32_t LineNo() const { return lineNo_; }
  uint8_t CurKind() const { return curKind_; }
  const std::string& CurText() const { return curText_; }

 private:
  void Tokenize();
  // The key of a block, its "=" and its value or opening brace; opened tells
  // whether a list was opened and is still to be read.
  std::unique_ptr<tBlock> ReadHead(bool& opened);
  [[noreturn]] void Unexpected(std::string_view expectation) const;

  tDosStream stream_;
  // The elements of the current line not yet consumed, kept as the rest of
  // the line. The whole line was cut once when it was read, so the rest is
  // known to cut cleanly, and a line of megabytes needs no element storage.
  std::string_view pending_;
  bool endPending_ = false;  // an end-of-file element follows pending_
  std::string line_;
  std::shared_ptr<const std::string> fileName_;
  int32_t lineNo_ = 0;
  uint8_t curKind_ = ElemKind::EndOfFile;
  std::string curText_;
};
