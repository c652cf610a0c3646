#include <vector>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "script/FileParser.h"

// A block is a word, "=", then a word, a braced list of blocks, or nothing.
// Lists are read with an explicit stack of the blocks whose lists are open,
// so that no nesting depth can exhaust the call stack; children are appended
// in the same order and at the same moments as a recursive reading would.
bool tFileParser::ReadBlock(std::unique_ptr<tBlock>& block) {
  block.reset();
  if (curKind_ == ElemKind::EndOfFile) return false;
  if (curKind_ != ElemKind::Word) Unexpected(Ru<"слово">());

  std::vector<std::unique_ptr<tBlock>> open;  // outermost first; not yet in their parents
  bool opened = false;
  std::unique_ptr<tBlock> next = ReadHead(opened);
  for (;;) {
    if (opened) {
      open.push_back(std::move(next));
    } else if (open.empty()) {
      break;
    } else {
      open.back()->Children->Insert(std::move(next));
    }
    if (curKind_ == ElemKind::Word) {
      next = ReadHead(opened);
      continue;
    }
    if (curKind_ != ElemKind::CloseBrace) Unexpected(Ru<"слово или \"}\"">());
    Next();
    next = std::move(open.back());
    open.pop_back();
    opened = false;
  }
  block = std::move(next);
  return true;
}

std::unique_ptr<tBlock> tFileParser::ReadHead(bool& opened) {
  auto block = std::make_unique<tBlock>(fileName_, lineNo_, LowerCase866(curText_));
  Next();
  if (curKind_ != ElemKind::Equals) Unexpected(Ru<"\"=\"">());
  Next();
  opened = false;
  if (curKind_ == ElemKind::Word) {
    block->Value = std::move(curText_);
    Next();
  } else if (curKind_ == ElemKind::OpenBrace) {
    block->Compound = true;
    block->Children = std::make_unique<tBlockCollection>(1, 1);
    opened = true;
    Next();
  }
  // Anything else stays current: the block has no value, and whoever reads
  // next meets that element.
  return block;
}

void tFileParser::Unexpected(std::string_view expectation) const {
  Raise(EError::CreateFmt(
            Ru<"Неожиданное появление элемнта файла. Ожидается %s. Файл \"%s\", строка %d, код "
               "элемента %d.">(),
            {expectation, FileName(), lineNo_, curKind_})
            .SetRaiseOptions(1));
}
