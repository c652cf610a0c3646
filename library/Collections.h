#pragma once
// The object base and the three collections of the library:
//   tCollection<T>          an ordered list that owns its objects,
//   tSortedCollection<T,K>  a tCollection kept in key order,
//   tTempCollection<V>      a list of plain values that owns nothing.
// Counts and indexes are 16-bit; no collection holds more than
// MaxCollectionSize items.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

inline constexpr int16_t MaxCollectionSize = 16380;

// Raises the collection error of code: -1 the index info is out of bounds,
// -2 the collection is full. For containers of their own that keep the
// collections' limits and messages.
[[noreturn]] void RaiseCollectionError(int16_t code, int16_t info);

class tSObject {
 public:
  virtual ~tSObject() = default;
  virtual uint16_t StoreID() const { return 0; }
};

// The slot bookkeeping every collection shares: capacity, growth and the
// index and overflow errors.
class tCollectionBase : public tSObject {
 public:
  int16_t Count() const { return count_; }
  int16_t Capacity() const { return capacity_; }
  int16_t Delta() const { return delta_; }
  uint16_t StoreID() const override { return 50; }

 protected:
  explicit tCollectionBase(int16_t delta) : delta_(delta) {}
  // Capacity := limit, clamped to [Count, MaxCollectionSize].
  void SetCapacity(int16_t limit);
  // Makes room for one more item, or raises the overflow error.
  void GrowFor(int16_t index);
  // Raises the index error unless 0 <= index < upper (inclusive when allowEnd).
  void CheckIndex(int16_t index, bool allowEnd) const;
  [[noreturn]] static void Error(int16_t code, int16_t info);
  virtual void Reserve(int16_t capacity) = 0;

  int16_t count_ = 0;

 private:
  int16_t capacity_ = 0;
  int16_t delta_;
};

template <class Slot>
class tSlotCollection : public tCollectionBase {
 public:
  bool InsertAt(int16_t index, Slot item) {
    CheckIndex(index, true);
    if (count_ == Capacity()) GrowFor(index);
    slots_.insert(slots_.begin() + index, std::move(item));
    ++count_;
    return true;
  }
  // Moves items 0..Count-1 out, in order; the collection is empty after.
  std::vector<Slot> RemoveAll() {
    count_ = 0;
    return std::exchange(slots_, {});
  }

 protected:
  tSlotCollection(int16_t limit, int16_t delta) : tCollectionBase(delta) { SetCapacity(limit); }
  // The logical capacity follows the growth rule; the storage below it grows
  // geometrically, so that a step of 1 does not copy every item each time.
  void Reserve(int16_t capacity) override {
    std::size_t wanted = static_cast<std::size_t>(capacity);
    if (wanted > slots_.capacity()) slots_.reserve(std::max(wanted, 2 * slots_.capacity()));
  }
  Slot TakeAt(int16_t index) {
    CheckIndex(index, false);
    Slot item = std::move(slots_[index]);
    slots_.erase(slots_.begin() + index);
    --count_;
    return item;
  }

  std::vector<Slot> slots_;
};

template <class T>
class tCollection : public tSlotCollection<std::unique_ptr<T>> {
  using Base = tSlotCollection<std::unique_ptr<T>>;

 public:
  tCollection(int16_t limit, int16_t delta) : Base(limit, delta) {}
  ~tCollection() override { FreeAll(); }
  tCollection(const tCollection&) = delete;
  tCollection& operator=(const tCollection&) = delete;

  T* ItemAt(int16_t index) const {
    this->CheckIndex(index, false);
    return this->slots_[index].get();
  }
  // Appends; the collection owns the item from now on.
  bool Insert(std::unique_ptr<T> item) { return this->InsertAt(this->count_, std::move(item)); }
  // Takes the item out; the caller owns it.
  std::unique_ptr<T> RemoveAt(int16_t index) { return this->TakeAt(index); }
  // The item leaves the collection before it is freed.
  void FreeAt(int16_t index) { RemoveAt(index).reset(); }
  // Frees first to last; the items leave the collection before any is freed.
  void FreeAll() {
    for (std::unique_ptr<T>& item : this->RemoveAll()) item.reset();
  }
  // Moves every item to the end of target, in order. Should target overflow,
  // the items not yet moved stay here.
  void MoveAllTo(tCollection& target) {
    while (this->count_ > 0) target.Insert(RemoveAt(0));
  }
  int16_t IndexOf(const T* item) const {
    for (int16_t i = 0; i < this->count_; ++i)
      if (this->slots_[i].get() == item) return i;
    return -1;
  }

  auto begin() const { return Iterator{this->slots_.begin()}; }
  auto end() const { return Iterator{this->slots_.end()}; }

 private:
  struct Iterator {
    typename std::vector<std::unique_ptr<T>>::const_iterator at;
    const T& operator*() const { return **at; }
    Iterator& operator++() { return ++at, *this; }
    bool operator==(const Iterator&) const = default;
  };
};

// Kept in ascending key order; without Duplicates it holds one item per key.
template <class T, class Key>
class tSortedCollection : public tCollection<T> {
 public:
  using tCollection<T>::tCollection;

  virtual Key KeyOf(const T& item) const = 0;
  virtual int Compare(const Key& a, const Key& b) const = 0;

  // Binary search: index is the position of the equal key when found
  // (the leftmost one with Duplicates), else the position that keeps the order.
  bool Search(const Key& key, int16_t& index) const {
    int low = 0, high = this->count_ - 1;
    bool found = false;
    while (low <= high) {
      int middle = (low + high) / 2;
      int c = Compare(KeyOf(*this->slots_[middle]), key);
      if (c < 0) {
        low = middle + 1;
      } else {
        high = middle - 1;
        if (c == 0) {
          found = true;
          if (!Duplicates) low = middle;
        }
      }
    }
    index = static_cast<int16_t>(low);
    return found;
  }
  // Inserts in key order and takes the item (item becomes empty). When its key
  // is present and duplicates are banned, nothing happens and the result is
  // false: the item stays the caller's.
  bool Insert(std::unique_ptr<T>& item) {
    int16_t index;
    if (Search(KeyOf(*item), index) && !Duplicates) return false;
    return this->InsertAt(index, std::move(item));
  }
  int16_t IndexOf(const T* item) const {
    int16_t index;
    if (!Search(KeyOf(*item), index)) return -1;
    if (Duplicates)
      while (index < this->count_ && this->slots_[index].get() != item) ++index;
    return index < this->count_ ? index : -1;
  }

  bool Duplicates = false;
};

// Plain values, owned by nobody.
template <class V>
class tTempCollection : public tSlotCollection<V> {
  using Base = tSlotCollection<V>;

 public:
  tTempCollection(int16_t limit, int16_t delta) : Base(limit, delta) {}

  V ItemAt(int16_t index) const {
    this->CheckIndex(index, false);
    return this->slots_[index];
  }
  bool Insert(V value) { return this->InsertAt(this->count_, value); }
  V RemoveAt(int16_t index) { return this->TakeAt(index); }
  int16_t IndexOf(V value) const {
    for (int16_t i = 0; i < this->count_; ++i)
      if (this->slots_[i] == value) return i;
    return -1;
  }
  auto begin() const { return this->slots_.begin(); }
  auto end() const { return this->slots_.end(); }
};
