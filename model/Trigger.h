#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "library/Collections.h"
#include "model/Vocabulary.h"
#include "script/Block.h"

class tTrigger;
using tTriggerCollection = tCollection<tTrigger>;

// One node of a trigger condition tree. Logical kinds (IsLogical) hold their
// sub-conditions; every other kind is a leaf whose parameters fill the
// typed fields. A field the kind does not set stays empty or 0.
class tTrigger : public tSObject {
 public:
  // Builds the node and, for a logical kind, its whole subtree; raises
  // EError at the first fault. Any depth is built without deep recursion.
  explicit tTrigger(const tBlock& block);
  // Frees the subtree without deep recursion.
  ~tTrigger() override;

  TriggerKind Kind{};
  std::unique_ptr<tTriggerCollection> Conditions;  // present exactly for logical kinds
  uint8_t YesNo = 0;                               // 0 none, 1 "no", 2 "yes"
  std::string Country;                             // upper-cased
  std::string Country2;                            // upper-cased
  int32_t Number = 0;
  ContinentKind Continent{};
  int32_t Province = 0;
  std::string Ident;
  ReligionKind Religion{};
  PolicyKind Policy{};

 private:
  struct NodeOnly {};
  // Builds this node alone: a logical node gets an empty Conditions.
  tTrigger(const tBlock& block, NodeOnly);
  // Builds the subtree below this logical node from the block's children.
  void BuildConditions(const tBlock& block);
};
