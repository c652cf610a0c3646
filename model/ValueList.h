#pragma once
// An ordered list of model objects held by value: the objects of a list sit
// side by side in one block of memory, with the limit and the messages of
// the library's collections.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "library/Collections.h"

template <class T>
class tValueList {
 public:
  int16_t Count() const { return static_cast<int16_t>(items_.size()); }
  // Raises the collection index error outside 0 to Count() - 1.
  const T* ItemAt(int16_t index) const {
    if (index < 0 || index >= Count()) RaiseCollectionError(-1, index);
    return &items_[static_cast<std::size_t>(index)];
  }
  auto begin() const { return items_.cbegin(); }
  auto end() const { return items_.cend(); }

  // Room for count items in all: while no more are inserted, the items
  // already in the list stay where they are.
  void Reserve(int16_t count) { items_.reserve(static_cast<std::size_t>(count)); }
  // Appends the item and gives its place in the list; raises the overflow
  // error when the list is full.
  T& Insert(T item) {
    if (Count() == MaxCollectionSize) RaiseCollectionError(-2, Count());
    return items_.emplace_back(std::move(item));
  }
  // Moves every item to the end of target, in order. Should target overflow,
  // the items that found no room stay here.
  void MoveAllTo(tValueList& target) {
    std::size_t room = static_cast<std::size_t>(MaxCollectionSize - target.Count());
    std::size_t moved = std::min(room, items_.size());
    for (std::size_t i = 0; i < moved; ++i) target.items_.push_back(std::move(items_[i]));
    items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(moved));
    if (!items_.empty()) RaiseCollectionError(-2, target.Count());
  }
  // Moves all items out, in order; the list is empty after.
  std::vector<T> TakeAll() { return std::exchange(items_, {}); }

 private:
  std::vector<T> items_;
};
