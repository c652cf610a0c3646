#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "script/FileParser.h"
#include "script/ScriptMessages.h"

namespace {

// Whether the eight bytes of chunk hold no capital letter and no byte above
// 127. Adding 0x80 - 'A' to a byte below 128 sets its high bit exactly when
// it is 'A' or above, and adding 0x80 - 'Z' - 1 when it is above 'Z'; a
// carry out of a byte comes only from a high byte, which fails anyway.
bool IsLowerAscii(uint64_t chunk) {
  constexpr uint64_t kOnes = 0x0101010101010101, kHighBits = 0x8080808080808080;
  const uint64_t fromA = chunk + kOnes * (0x80 - 'A');
  const uint64_t pastZ = chunk + kOnes * (0x80 - 'Z' - 1);
  return ((chunk | (fromA & ~pastZ)) & kHighBits) == 0;
}

uint64_t Load8(const char* at) {
  uint64_t chunk;
  std::memcpy(&chunk, at, sizeof chunk);
  return chunk;
}

// Whether the word has nothing to lower-case, as nearly every key (below
// 128 the system's table changes only 'A' to 'Z'): tested eight bytes at a
// time, the last eight overlapping those before them. A shorter word is
// read with the bytes after it, up to readable, and they are shifted out
// (the first byte of a chunk is its lowest); false when there are not eight
// bytes to read.
bool IsLowerAscii(std::string_view word, const char* readable) {
  static_assert(std::endian::native == std::endian::little);
  const std::size_t size = word.size();
  if (size < 8) {
    if (size == 0) return true;
    if (readable - word.data() < 8) return false;
    return IsLowerAscii(Load8(word.data()) << (8 * (8 - size)));
  }
  for (std::size_t at = 0; at + 8 < size; at += 8)
    if (!IsLowerAscii(Load8(word.data() + at))) return false;
  return IsLowerAscii(Load8(word.data() + size - 8));
}

// The word lower-cased where it stands: text is the parser's own copy of the
// word's line, and a key's bytes are read by nothing but the key.
std::string_view LowerInPlace(std::string_view word, std::span<char> text) {
  if (IsLowerAscii(word, text.data() + text.size())) return word;
  const std::array<char, 256>& lower = kCase866.Lower;
  char* at = text.data() + (word.data() - text.data());
  for (char* c = at; c < at + word.size(); ++c) *c = lower[static_cast<unsigned char>(*c)];
  return {at, word.size()};
}

}  // namespace

// A block is a word, "=", then a word, a braced list of blocks, or nothing.
// Open lists are kept on an explicit stack, so that no nesting depth can
// exhaust the call stack; a block joins its list when it is complete, at the
// moment a recursive reading would append it.
bool tFileParser::ReadBlock() {
  if (curKind_ == ElemKind::EndOfFile) return false;
  if (curKind_ != ElemKind::Word) Unexpected(script_messages::kExpectedWord);
  for (;;) {
    if (!ReadHead()) Place();
    while (!open_.empty() && curKind_ != ElemKind::Word) {
      if (curKind_ != ElemKind::CloseBrace) Unexpected(script_messages::kExpectedWordOrClose);
      Next();
      CloseList();
    }
    if (open_.empty()) return true;
  }
}

std::unique_ptr<tBlockFile> tFileParser::TakeBlocks() {
  file_->top_ = file_->ListOf(reading_.data(), reading_.size());
  reading_.clear();
  return std::move(file_);
}

void tFileParser::DropBlocks() {
  if (!lines_) return;
  droppedTop_ += reading_.size();
  reading_.clear();
  file_->DropLists();
  // The current element and the elements still pending are on the current
  // line; every line before it held only blocks that are gone now.
  lines_->DropOld();
}

bool tFileParser::ReadHead() {
  reading_.push_back({.File = &file_->FileName(),
                      .Key = LowerInPlace(curText_, line_),
                      .Value = {},
                      .Children = nullptr,
                      .Line = lineNo_,
                      .Column = ColumnOf(curText_.data()),
                      .ValueLine = 0,
                      .ValueColumn = 0});
  Next();
  if (curKind_ != ElemKind::Equals) Unexpected(script_messages::kExpectedEquals);
  Next();
  if (curKind_ == ElemKind::Word) {
    tBlock& block = reading_.back();
    block.Value = curText_;
    block.ValueLine = lineNo_;
    block.ValueColumn = ColumnOf(curText_.data());
    Next();
  } else if (curKind_ == ElemKind::OpenBrace) {
    // The list's Children come when it closes; until then the block is
    // known as open by its place in open_.
    tBlock& block = reading_.back();
    block.ValueLine = lineNo_;
    block.ValueColumn = ColumnOf(curText_.data());
    open_.push_back(reading_.size() - 1);
    Next();
    return true;
  }
  // Anything else stays current: the block has no value, and whoever reads
  // next meets that element.
  return false;
}

void tFileParser::CloseList() {
  const std::size_t head = open_.back();
  open_.pop_back();
  const std::size_t first = head + 1;
  reading_[head].Children = file_->KeepList(reading_.data() + first, reading_.size() - first);
  reading_.resize(first);
  Place();
}

void tFileParser::Place() const {
  const std::size_t first = open_.empty() ? 0 : open_.back() + 1;
  const std::size_t index = reading_.size() - 1 - first + (open_.empty() ? droppedTop_ : 0);
  if (index >= static_cast<std::size_t>(MaxCollectionSize))
    RaiseCollectionError(-2, static_cast<int16_t>(index));
}

void tFileParser::Unexpected(const tMessage& expectation) const {
  Raise(EError::CreateFmt(expectation, {FileName(), lineNo_, curKind_})
            .Covering(
                tTextRange::OnLine(lineNo_, CurColumn(), std::max<std::size_t>(curText_.size(), 1)))
            .SetRaiseOptions(kLogOnRaise));
}
