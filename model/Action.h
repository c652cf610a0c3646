#pragma once
// A choice of an event, built from its block: the text key and the commands
// it owns.

#include <cstdint>

#include "library/Collections.h"
#include "library/CompactText.h"
#include "library/TextRange.h"
#include "model/Command.h"
#include "model/ValueList.h"
#include "script/Block.h"

// One choice of an event ("action_a" to "action_d").
class tAction : public tSObject {
 public:
  // Raises EError at the first fault of the block; its commands may be of
  // the types words declare.
  explicit tAction(const tBlock& block, const tModVocabulary& words = tModVocabulary::BuiltIn());

  tCompactText Name;  // the text key as written, quotes kept; empty when not given
  tValueList<tCommand> Commands;
  int32_t Line = 0;  // of the choice's key
  tColumns Columns;  // of the choice's key

 private:
  void TakeName(const tBlock& part);
};
