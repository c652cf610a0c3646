#pragma once
// The memory manager of the program: every block carries a small header that
// links it into the list of live blocks, so that at the very end of the run
// the blocks still allocated can be counted and walked without allocating.
// The program's global allocation functions go through ProgramHeap(); other
// instances serve tests.
//
// The program runs one thread, so the list takes no lock.

#include <cstddef>
#include <cstdint>

class tLiveBlocks {
 public:
  constexpr tLiveBlocks() = default;
  tLiveBlocks(const tLiveBlocks&) = delete;
  tLiveBlocks& operator=(const tLiveBlocks&) = delete;

  // A block of size bytes aligned to alignment (a power of two), or nullptr
  // when the system has no memory left.
  void* Allocate(std::size_t size, std::size_t alignment);
  // Frees a block of this heap; nullptr is ignored.
  void Free(void* block);

  int64_t BlockCount() const { return blockCount_; }
  int64_t ByteCount() const { return byteCount_; }

  // Calls visit(block, size) for every live block, oldest first. The visitor
  // must neither allocate from nor free to this heap.
  template <class Visitor>
  void ForEach(Visitor&& visit) const {
    for (const Header* header = oldest_; header != nullptr; header = header->Newer)
      visit(static_cast<const void*>(header + 1), header->Size);
  }

 private:
  struct alignas(16) Header {
    Header* Older;
    Header* Newer;
    std::size_t Size;
    void* Raw;  // what the system allocated, for freeing
  };

  Header* oldest_ = nullptr;
  Header* newest_ = nullptr;
  int64_t blockCount_ = 0;
  int64_t byteCount_ = 0;
};

// The heap of the program's allocation functions; usable before any static
// object of the program is constructed.
tLiveBlocks& ProgramHeap();
