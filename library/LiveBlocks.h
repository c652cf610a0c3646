#pragma once
// The memory manager of the program. It counts the blocks and bytes it holds
// and can walk the live blocks without allocating, so that at the very end of
// the run the blocks still allocated can be reported. The program's global
// allocation functions go through ProgramHeap(); other instances serve tests.
//
// Small blocks, the bulk of a run, come from slabs of equal slots carved from
// one reserved address range: no header per block, one byte per 16 bytes of
// slab to mark the live slots and their sizes, and a free list per slot size.
// Blocks of a size made one after another lie side by side, so the objects
// of one event stay close together. Larger blocks, blocks aligned more
// strictly, and every block once the range is used up or the system refuses
// it, come from the system with a header that links them in a list.
//
// The console run has one thread, and then nothing takes a lock; once a
// heap is shared between threads (the language server reads its input on a
// thread of its own), every allocation and every free takes one.

#include <atomic>
#include <cstddef>
#include <cstdint>

class tLiveBlocks {
 public:
  constexpr tLiveBlocks() = default;
  // Returns every slab and every large block to the system.
  ~tLiveBlocks();
  tLiveBlocks(const tLiveBlocks&) = delete;
  tLiveBlocks& operator=(const tLiveBlocks&) = delete;

  // A block of size bytes aligned to alignment (a power of two), or nullptr
  // when the system has no memory left.
  void* Allocate(std::size_t size, std::size_t alignment);
  // Frees a block of this heap; nullptr is ignored.
  void Free(void* block);

  // From now on more than one thread may allocate and free; for good.
  void Share() { shared_.store(true); }

  int64_t BlockCount() const { return blockCount_; }
  int64_t ByteCount() const { return byteCount_; }

  // Calls visit(block, size) for every live block: the slabs' blocks in
  // address order, then the large blocks, oldest first. The visitor must
  // neither allocate from nor free to this heap.
  template <class Visitor>
  void ForEach(Visitor&& visit) const {
    for (std::size_t offset = 0; offset < arenaUsed_; offset += kSlabSize) {
      const Slab& slab = *reinterpret_cast<const Slab*>(arena_ + offset);
      for (uint32_t at = kFirstSlot; at < slab.End; at += slab.SlotSize)
        if (unsigned char mark = slab.Live[at / kGranule])
          visit(static_cast<const void*>(arena_ + offset + at), SizeOf(slab, mark));
    }
    for (const Header* header = oldest_; header != nullptr; header = header->Newer)
      visit(static_cast<const void*>(header + 1), header->Size);
  }

 private:
  static constexpr std::size_t kGranule = 16;  // slot sizes are multiples of it
  static constexpr std::size_t kSlabSize = 64 * 1024;
  static constexpr std::size_t kLargestSmall = 1024;
  static constexpr std::size_t kClassCount = kLargestSmall / kGranule;
  static constexpr std::size_t kArenaSize = std::size_t{1} << 30;

  // A slab: its slot size, how far slots have been carved, and a mark per
  // granule. The mark of a granule where a live block starts is 1 plus the
  // bytes the block leaves unused of its slot; every other mark is 0.
  struct Slab {
    uint32_t SlotSize;
    uint32_t End;  // offset past the last slot carved
    unsigned char Live[kSlabSize / kGranule];
  };
  static constexpr uint32_t kFirstSlot = (sizeof(Slab) + kGranule - 1) / kGranule * kGranule;

  struct FreeSlot {
    FreeSlot* Next;
  };

  struct alignas(16) Header {
    Header* Older;
    Header* Newer;
    std::size_t Size;
    void* Raw;  // what the system allocated, for freeing
  };

  static std::size_t SizeOf(const Slab& slab, unsigned char mark) {
    return slab.SlotSize - (mark - 1u);
  }
  // Holds the lock of a shared heap for its lifetime.
  class tUse {
   public:
    explicit tUse(tLiveBlocks& heap);
    ~tUse();
    tUse(const tUse&) = delete;
    tUse& operator=(const tUse&) = delete;

   private:
    tLiveBlocks& heap_;
    bool locked_;
  };

  bool InArena(const void* block) const;
  void* AllocateSmall(std::size_t size);
  void* Carve(std::size_t sizeClass);
  void FreeSmall(void* block);
  void* AllocateLarge(std::size_t size, std::size_t alignment);
  void FreeLarge(void* block);

  // The reserved range, of which [arena_, arena_ + arenaUsed_) is carved
  // into slabs; nullptr until the first small block, and for good when the
  // system refuses the range.
  char* arena_ = nullptr;
  std::size_t arenaUsed_ = 0;
  void* reserved_ = nullptr;  // as the system gave it, for returning it
  bool arenaRefused_ = false;
  // Per slot size: the free slots, and the slab new slots are carved from.
  FreeSlot* free_[kClassCount] = {};
  Slab* carving_[kClassCount] = {};

  // Whether the system's allocator was asked to keep freed large blocks.
  bool systemAsked_ = false;
  Header* oldest_ = nullptr;
  Header* newest_ = nullptr;
  int64_t blockCount_ = 0;
  int64_t byteCount_ = 0;
  // A spin lock: the other thread allocates seldom and briefly, and a lock
  // of the system might allocate itself.
  std::atomic<bool> shared_ = false;
  std::atomic_flag busy_;
};

// The heap of the program's allocation functions; usable before any static
// object of the program is constructed, and never destroyed, since the leak
// report walks it after every static object is gone.
tLiveBlocks& ProgramHeap();
