#pragma once
// A command of a choice, built from its block: its kind and the typed
// fields of its parameters.

#include <cstdint>

#include "library/Collections.h"
#include "library/CompactText.h"
#include "library/TextRange.h"
#include "model/Vocabulary.h"
#include "script/Block.h"

// One "command" block of a choice. A field the kind does not set stays empty or 0.
class tCommand : public tSObject {
 public:
  // Raises EError at the first fault of the block.
  explicit tCommand(const tBlock& block);

  // The texts first and the byte-sized fields together keep a command small;
  // an event set holds a great many of them.
  tCompactText Country;  // upper-cased
  tCompactText Ident;
  int32_t Province = 0;
  int32_t Number2 = 0;
  int32_t Number = 0;  // an event id for "trigger" and "sleepevent"
  // Where the command's findings point: the value of "which" when given,
  // else the "command" key.
  int32_t Line = 0;
  tColumns Columns;
  CommandKind Kind = CommandKind::None;
  ReligionKind Religion{};
  PolicyKind Policy{};
  TechGroupKind TechGroup{};
};
