#pragma once
// Raising a model builder's error at a block: the position suffix of its
// message and the file and line the error keeps.

#include <initializer_list>
#include <string>
#include <vector>

#include "library/Errors.h"
#include "library/Messages.h"
#include "script/Block.h"
#include "script/ScriptValues.h"

// The position suffix of a message about the block. Builders make it only
// when they raise: formatting every block's position would cost more than
// building the model.
inline std::string WhereOf(const tBlock& block) {
  return Where(block.FileName(), block.Line);
}

// Raises a message whose last argument is the position of the block, with
// the block's file and line kept in the error, and the range of the text it
// is about: by default the block's key.
[[noreturn]] inline void RaiseAtBlock(const tMessage& text, std::initializer_list<tFormatArg> args,
                                      const tBlock& at, tBlockPart about) {
  const tTextRange range = about.Range();
  const std::string where = WhereOf(at);
  std::vector<tFormatArg> all(args);
  all.emplace_back(where);
  Raise(EError::CreateFmt(text, all)
            .At(at.FileName(), at.Line)
            .Covering(range)
            .SetRaiseOptions(kLogOnRaise));
}
[[noreturn]] inline void RaiseAtBlock(const tMessage& text, std::initializer_list<tFormatArg> args,
                                      const tBlock& at) {
  RaiseAtBlock(text, args, at, tBlockPart::KeyOf(at));
}
