#pragma once
// The trigger condition tree of an event, built from its block: each node
// owns its sub-conditions, and keeps nothing of the block nor of the
// vocabulary it was built with.

#include <cstdint>

#include "library/Collections.h"
#include "library/CompactText.h"
#include "library/TextRange.h"
#include "model/ModVocabulary.h"
#include "model/ValueList.h"
#include "model/Vocabulary.h"
#include "script/Block.h"

class tTrigger;
using tTriggerCollection = tValueList<tTrigger>;

// One node of a trigger condition tree. Logical kinds (IsLogical) hold their
// sub-conditions; every other kind is a leaf whose parameters fill the
// typed fields. A field the kind does not set stays empty or 0.
class tTrigger : public tSObject {
 public:
  // Builds the node and, for a logical kind, its whole subtree; raises
  // EError at the first fault. Any depth is built without deep recursion.
  // A key that no built-in condition has may be one that words declare.
  explicit tTrigger(const tBlock& block, const tModVocabulary& words = tModVocabulary::BuiltIn());
  // Frees the subtree without deep recursion.
  ~tTrigger() override;
  // A node moves with its subtree, which stays where it is.
  tTrigger(tTrigger&&) noexcept = default;
  tTrigger& operator=(tTrigger&&) noexcept = default;

  // The texts first and the byte-sized fields together keep a node small;
  // an event set holds a great many of them, most of them leaves, whose
  // Conditions take no more than a pointer.
  tTriggerCollection Conditions;  // empty for every kind but the logical ones
  tCompactText Country;           // upper-cased
  tCompactText Country2;          // upper-cased
  tCompactText Ident;
  int32_t Number = 0;  // an event id for "event" and a declared condition that names one
  int32_t Province = 0;
  // Where the node's findings point: the value of a plain leaf, the country
  // of a braced leaf that names one, else the node's key.
  int32_t Line = 0;
  tColumns Columns;
  TriggerKind Kind{};
  uint8_t YesNo = 0;  // 0 none, 1 "no", 2 "yes"
  ContinentKind Continent{};
  ReligionKind Religion{};
  PolicyKind Policy{};

 private:
  struct NodeOnly {};
  // Builds this node alone: a logical node gets an empty Conditions with
  // room for every condition of its block.
  tTrigger(const tBlock& block, const tModVocabulary& words, NodeOnly);
  // Builds the subtree below this logical node from the block's children.
  void BuildConditions(const tBlock& block, const tModVocabulary& words);
  void TakeDeclared(const tBlock& block, const tConditionWord& declared);
};

// Whether the node tests the event of its Number, as "event" does: so does
// a declared condition that names an event.
inline bool TestsEvent(const tTrigger& node) {
  return node.Kind == TriggerKind::Event || node.Kind == TriggerKind::DeclaredEvent;
}
