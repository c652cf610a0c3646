#pragma once
// An ordered list of model objects held by value: the objects of a list sit
// side by side in one block of memory, with the limit and the messages of
// the library's collections. The list itself is a single pointer, to a block
// that holds the count and the room before the objects; a list that never
// had room has no block. An event set holds hundreds of thousands of lists
// (the commands of every choice, the conditions of every logical trigger
// node), most of them short, so each saves an allocation and 16 bytes on a
// list that would hold its own count and room.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "library/Collections.h"

template <class T>
class tValueList {
 public:
  tValueList() = default;
  tValueList(tValueList&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  tValueList& operator=(tValueList&& other) noexcept {
    if (this != &other) {
      Free();
      block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
  }
  ~tValueList() { Free(); }

  int16_t Count() const { return block_ != nullptr ? block_->Count : 0; }
  // Raises the collection index error outside 0 to Count() - 1.
  const T* ItemAt(int16_t index) const {
    if (index < 0 || index >= Count()) RaiseCollectionError(-1, index);
    return begin() + index;
  }
  const T* begin() const { return Items(); }
  const T* end() const { return Items() + Count(); }
  T* begin() { return Items(); }
  T* end() { return Items() + Count(); }

  // Room for count items in all: while no more are inserted, the items
  // already in the list stay where they are.
  void Reserve(int16_t count) {
    if (count > Room()) Regrow(count);
  }
  // Appends the item and gives its place in the list; raises the overflow
  // error when the list is full.
  T& Insert(T item) {
    if (Count() == MaxCollectionSize) RaiseCollectionError(-2, Count());
    if (Count() == Room())
      Regrow(static_cast<int16_t>(std::min<int>(MaxCollectionSize, std::max(4, 2 * Room()))));
    T* placed = new (Items() + block_->Count) T(std::move(item));
    ++block_->Count;
    return *placed;
  }
  // Moves every item to the end of target, in order. Should target overflow,
  // the items that found no room stay here.
  void MoveAllTo(tValueList& target) {
    const auto moved =
        static_cast<int16_t>(std::min(MaxCollectionSize - target.Count(), int{Count()}));
    target.Reserve(static_cast<int16_t>(target.Count() + moved));
    for (int16_t i = 0; i < moved; ++i) target.Insert(std::move(Items()[i]));
    // The items left move up to the start of the list.
    T* items = Items();
    for (int16_t i = moved; i < Count(); ++i) items[i - moved] = std::move(items[i]);
    for (int16_t i = Count() - moved; i < Count(); ++i) items[i].~T();
    if (block_ != nullptr) block_->Count = static_cast<int16_t>(block_->Count - moved);
    if (Count() > 0) RaiseCollectionError(-2, target.Count());
  }
  // Moves all items out, in order; the list is empty after.
  tValueList TakeAll() { return std::move(*this); }

 private:
  struct Header {
    int16_t Count;
    int16_t Room;
  };
  // Where the items start in a block. A function, so that a node may hold
  // a list of its own type, which is not complete where the list is declared.
  static constexpr std::size_t ItemsAt() {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    return (sizeof(Header) + alignof(T) - 1) / alignof(T) * alignof(T);
  }

  int16_t Room() const { return block_ != nullptr ? block_->Room : 0; }
  T* Items() const {
    return block_ != nullptr
               ? std::launder(reinterpret_cast<T*>(reinterpret_cast<char*>(block_) + ItemsAt()))
               : nullptr;
  }

  // A block of room for room items takes the items over, in order.
  void Regrow(int16_t room) {
    void* raw = ::operator new(ItemsAt() + sizeof(T) * static_cast<std::size_t>(room));
    Header* block = new (raw) Header{0, room};
    T* items = reinterpret_cast<T*>(static_cast<char*>(raw) + ItemsAt());
    for (T& item : *this) new (items + block->Count++) T(std::move(item));
    Free();
    block_ = block;
  }

  void Free() {
    if (block_ == nullptr) return;
    for (T& item : *this) item.~T();
    ::operator delete(block_);
    block_ = nullptr;
  }

  Header* block_ = nullptr;
};
