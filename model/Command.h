#pragma once
// A command of a choice, built from its block: its kind and the typed
// fields of its parameters. A command keeps nothing of the block nor of the
// vocabulary it was built with.

#include <cstdint>

#include "library/Collections.h"
#include "library/CompactText.h"
#include "library/TextRange.h"
#include "model/ModVocabulary.h"
#include "model/Vocabulary.h"
#include "script/Block.h"

// One "command" block of a choice. A field the kind does not set stays empty or 0.
class tCommand : public tSObject {
 public:
  // Raises EError at the first fault of the block. A type that no built-in
  // command has may be one that words declare.
  explicit tCommand(const tBlock& block, const tModVocabulary& words = tModVocabulary::BuiltIn());

  // The texts first and the byte-sized fields together keep a command small;
  // an event set holds a great many of them.
  tCompactText Country;  // upper-cased
  tCompactText Ident;
  int32_t Province = 0;
  int32_t Number2 = 0;
  // An event id for "trigger" and "sleepevent", and for a declared command
  // that names an event.
  int32_t Number = 0;
  // Where the command's findings point: the value of "which" when given,
  // else the "command" key.
  int32_t Line = 0;
  tColumns Columns;
  CommandKind Kind = CommandKind::None;
  ReligionKind Religion{};
  PolicyKind Policy{};
  TechGroupKind TechGroup{};
};

// Whether the command fires the event of its Number, as "trigger" does: so
// does a declared command that names an event.
inline bool FiresEvent(const tCommand& command) {
  return command.Kind == CommandKind::Trigger || command.Kind == CommandKind::DeclaredEvent;
}
