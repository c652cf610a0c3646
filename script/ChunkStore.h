#pragma once
// Storage for a great many small records that all live exactly as long as
// the store: runs of records are cut from a few big chunks, so that neither
// storing nor dropping them costs a heap call per record.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

template <class T>
class tChunkStore {
  // Dropping a chunk runs no destructor of its records.
  static_assert(std::is_trivially_destructible_v<T>);
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  tChunkStore() = default;
  tChunkStore(const tChunkStore&) = delete;
  tChunkStore& operator=(const tChunkStore&) = delete;

  // Drops every record, and the store starts small again: one that is
  // filled with a few records and dropped, again and again, must not take a
  // chunk of the largest size each time, as a new chunk costs in proportion
  // to its size.
  void Clear() {
    chunks_.clear();
    next_ = nullptr;
    room_ = 0;
    chunkSize_ = kFirstChunk;
  }

  // A copy of count records in a row; it stays where it is until the store
  // goes or is cleared.
  T* Keep(const T* records, std::size_t count) {
    T* run = Take(count);
    std::uninitialized_copy_n(records, count, run);
    return run;
  }

 private:
  // Chunks double up to the largest size, so a small file takes little room
  // and a big one few chunks.
  static constexpr std::size_t kFirstChunk = 32;
  static constexpr std::size_t kLargestChunk = 8192;

  T* Take(std::size_t count) {
    if (count > room_) {
      // A run longer than a chunk gets a chunk of its own, and the room left
      // in the current one stays for the runs that follow.
      if (count >= chunkSize_) return NewChunk(count);
      next_ = NewChunk(chunkSize_);
      room_ = chunkSize_;
      chunkSize_ = std::min(chunkSize_ * 2, kLargestChunk);
    }
    T* run = next_;
    next_ += count;
    room_ -= count;
    return run;
  }
  // A chunk is raw room: its records come into being as they are copied in,
  // so a fresh chunk costs no pass that constructs records only to overwrite
  // them (a record with a default member initialiser would take one).
  struct tFreeRoom {
    void operator()(T* room) const { ::operator delete(room); }
  };
  T* NewChunk(std::size_t size) {
    chunks_.emplace_back(static_cast<T*>(::operator new(size * sizeof(T))));
    return chunks_.back().get();
  }

  std::vector<std::unique_ptr<T, tFreeRoom>> chunks_;
  T* next_ = nullptr;
  std::size_t room_ = 0;
  std::size_t chunkSize_ = kFirstChunk;
};
