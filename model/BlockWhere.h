#pragma once

#include <string>

#include "library/ScriptValues.h"
#include "script/Block.h"

// The position suffix of a message about the block. Builders make it only
// when they raise: formatting every block's position would cost more than
// building the model.
inline std::string WhereOf(const tBlock& block) {
  return Where(block.FileName(), block.Line);
}
