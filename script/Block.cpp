#include "script/Block.h"

#include <vector>

// A tree may be nested deeper than the call stack allows, so the blocks below
// are taken out of their lists onto a work list and freed one by one, each
// with an empty list of its own.
tBlock::~tBlock() {
  if (!Children) return;
  std::vector<std::unique_ptr<tBlock>> work = Children->RemoveAll();
  while (!work.empty()) {
    std::unique_ptr<tBlock> block = std::move(work.back());
    work.pop_back();
    if (block->Children) {
      for (auto& child : block->Children->RemoveAll()) work.push_back(std::move(child));
    }
  }
}
