/*
 * Keeps the logical capacity of the collections within bounds and turns a bad index or a full
 * collection into an exception. Growth runs from GrowFor through SetCapacity to the derived
 * class's Reserve, which provides the storage.
 */
#include "library/Collections.h"

#include <algorithm>

#include "library/Cp866.h"
#include "library/Errors.h"

void tCollectionBase::SetCapacity(int16_t limit) {
  int16_t capacity = limit < count_ ? count_ : std::min(limit, MaxCollectionSize);
  capacity_ = capacity;
  Reserve(capacity);
}

void tCollectionBase::GrowFor(int16_t index) {
  // Above a capacity of 1024 the step is at least a sixteenth of it, capped at 256 unless delta_
  // is larger: 3200 with a delta_ of 10 grows by 200.
  int step = capacity_ <= 1024 ? delta_ : std::max<int>(delta_, std::min(256, capacity_ / 16));
  SetCapacity(static_cast<int16_t>(std::min(capacity_ + step, 32767)));
  // Still no free slot: the capacity was already at MaxCollectionSize, or the step was 0.
  if (capacity_ == count_) Error(-2, index);
}

void tCollectionBase::CheckIndex(int16_t index, bool allowEnd) const {
  if (index < 0 || index > count_ || (index == count_ && !allowEnd)) Error(-1, index);
}

void tCollectionBase::Error(int16_t code, int16_t info) {
  RaiseCollectionError(code, info);
}

void RaiseCollectionError(int16_t code, int16_t info) {
  switch (code) {
    case -1:
      Raise(ECollectionException(Format(Ru<"Индекс коллекции (%d) вне границ">(), {info})));
    case -2:
      Raise(ECollectionException(std::string(Ru<"Переполнение коллекции">())));
    default:
      Raise(ECollectionException(std::string()));
  }
}
