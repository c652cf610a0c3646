#pragma once
// Walking a trigger tree without recursion: trees may nest deeper than the
// call stack allows.

#include "model/SmallStack.h"
#include "model/Trigger.h"

// Depth-first pre-order from root (a node, then each of its conditions in
// order with its subtree): the first node for which test returns true, or
// nullptr when there is none. test is called as test(const tTrigger&).
template <class Test>
const tTrigger* FindTriggerNode(const tTrigger& root, Test test) {
  if (test(root)) return &root;
  // The condition lists being walked, each from its next node to its end;
  // the list grows with the depth of the tree, not with its width, and only
  // a tree deeper than any real one needs heap memory for it.
  struct Level {
    const tTrigger* Next;
    const tTrigger* End;
  };
  auto levelOf = [](const tTriggerCollection& conditions) {
    return Level{conditions.begin(), conditions.end()};
  };
  tSmallStack<Level, 32> levels;
  if (root.Conditions.Count() > 0) levels.Push(levelOf(root.Conditions));
  while (!levels.Empty()) {
    Level& level = levels.Top();
    if (level.Next == level.End) {
      levels.Pop();
      continue;
    }
    const tTrigger& node = *level.Next++;
    if (test(node)) return &node;
    if (node.Conditions.Count() > 0) levels.Push(levelOf(node.Conditions));
  }
  return nullptr;
}

// The same for a tree that may be absent: nullptr root finds nothing.
template <class Test>
const tTrigger* FindTriggerNode(const tTrigger* root, Test test) {
  return root != nullptr ? FindTriggerNode(*root, test) : nullptr;
}
