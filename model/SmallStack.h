#pragma once
// A stack for the work lists of tree walks: its first items sit in the
// object itself, and only a deeper tree makes it take memory from the heap.

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

template <class T, std::size_t InPlace>
class tSmallStack {
 public:
  bool Empty() const { return size_ == 0; }
  T& Top() { return size_ <= InPlace ? inPlace_[size_ - 1] : spilled_.back(); }
  void Push(T item) {
    if (size_ < InPlace)
      inPlace_[size_] = std::move(item);
    else
      spilled_.push_back(std::move(item));
    ++size_;
  }
  // The top item, taken off the stack.
  T Pop() {
    T item = std::move(Top());
    if (size_ > InPlace) spilled_.pop_back();
    --size_;
    return item;
  }

 private:
  std::array<T, InPlace> inPlace_;
  std::vector<T> spilled_;
  std::size_t size_ = 0;
};
