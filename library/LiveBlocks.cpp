#include "library/LiveBlocks.h"

#include <cstdlib>
#include <thread>

#include "library/Platform.h"

namespace {

// Holds the program's heap without ever destroying it: blocks are freed to it
// by static destructors, and the leak report walks it after all of them.
union tNeverDestroyed {
  constexpr tNeverDestroyed() : heap() {}
  ~tNeverDestroyed() {}
  tLiveBlocks heap;
};

constinit tNeverDestroyed programHeap;

}  // namespace

tLiveBlocks& ProgramHeap() {
  return programHeap.heap;
}

tLiveBlocks::~tLiveBlocks() {
  while (oldest_ != nullptr) FreeLarge(oldest_ + 1);
  if (reserved_ != nullptr) platform::ReleaseMemory(reserved_, kArenaSize + kSlabSize);
}

tLiveBlocks::tUse::tUse(tLiveBlocks& heap)
    : heap_(heap), locked_(heap.shared_.load(std::memory_order_relaxed)) {
  if (locked_)
    while (heap_.busy_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
}

tLiveBlocks::tUse::~tUse() {
  if (locked_) heap_.busy_.clear(std::memory_order_release);
}

void* tLiveBlocks::Allocate(std::size_t size, std::size_t alignment) {
  const tUse use(*this);
  if (size <= kLargestSmall && alignment <= kGranule)
    if (void* block = AllocateSmall(size)) return block;
  return AllocateLarge(size, alignment);
}

void tLiveBlocks::Free(void* block) {
  if (block == nullptr) return;
  const tUse use(*this);
  if (InArena(block))
    FreeSmall(block);
  else
    FreeLarge(block);
}

bool tLiveBlocks::InArena(const void* block) const {
  auto at = reinterpret_cast<uintptr_t>(block);
  auto start = reinterpret_cast<uintptr_t>(arena_);
  return arena_ != nullptr && at >= start && at - start < arenaUsed_;
}

void* tLiveBlocks::AllocateSmall(std::size_t size) {
  std::size_t sizeClass = size <= kGranule ? 0 : (size - 1) / kGranule;
  void* block = free_[sizeClass];
  if (block != nullptr) {
    free_[sizeClass] = free_[sizeClass]->Next;
    // The next allocation of this size reads that slot, which has long left
    // the cache when a large tree was freed in between.
    __builtin_prefetch(free_[sizeClass], 1);
  } else if ((block = Carve(sizeClass)) == nullptr) {
    return nullptr;
  }
  auto offset = reinterpret_cast<uintptr_t>(block) % kSlabSize;
  Slab& slab = *reinterpret_cast<Slab*>(static_cast<char*>(block) - offset);
  slab.Live[offset / kGranule] = static_cast<unsigned char>(1 + slab.SlotSize - size);
  ++blockCount_;
  byteCount_ += static_cast<int64_t>(size);
  return block;
}

// A new slot at the end of the size's current slab, or of a new slab when
// that one is full; nullptr when the range is exhausted or refused.
void* tLiveBlocks::Carve(std::size_t sizeClass) {
  auto slotSize = static_cast<uint32_t>((sizeClass + 1) * kGranule);
  Slab* slab = carving_[sizeClass];
  if (slab == nullptr || slab->End + slotSize > kSlabSize) {
    if (arena_ == nullptr && !arenaRefused_) {
      // Aligned to a slab, so that a block's slab is found from its address.
      reserved_ = platform::ReserveMemory(kArenaSize + kSlabSize);
      arenaRefused_ = reserved_ == nullptr;
      auto start = reinterpret_cast<uintptr_t>(reserved_);
      if (!arenaRefused_) arena_ = static_cast<char*>(reserved_) + (-start % kSlabSize);
    }
    if (arena_ == nullptr || arenaUsed_ == kArenaSize) return nullptr;
    // Fresh pages read as zero: every mark of the new slab says free.
    slab = reinterpret_cast<Slab*>(arena_ + arenaUsed_);
    arenaUsed_ += kSlabSize;
    slab->SlotSize = slotSize;
    slab->End = kFirstSlot;
    carving_[sizeClass] = slab;
  }
  void* block = reinterpret_cast<char*>(slab) + slab->End;
  slab->End += slotSize;
  return block;
}

void tLiveBlocks::FreeSmall(void* block) {
  auto offset = reinterpret_cast<uintptr_t>(block) % kSlabSize;
  Slab& slab = *reinterpret_cast<Slab*>(static_cast<char*>(block) - offset);
  unsigned char& mark = slab.Live[offset / kGranule];
  --blockCount_;
  byteCount_ -= static_cast<int64_t>(SizeOf(slab, mark));
  mark = 0;
  auto* slot = static_cast<FreeSlot*>(block);
  std::size_t sizeClass = slab.SlotSize / kGranule - 1;
  slot->Next = free_[sizeClass];
  free_[sizeClass] = slot;
}

void* tLiveBlocks::AllocateLarge(std::size_t size, std::size_t alignment) {
  if (!systemAsked_) {
    platform::KeepFreedBlocks();
    systemAsked_ = true;
  }
  // The system's blocks are aligned for a header already; a stricter
  // alignment needs room to move the block up.
  std::size_t slack = alignment > alignof(Header) ? alignment : 0;
  if (size > SIZE_MAX - sizeof(Header) - slack) return nullptr;
  void* raw = std::malloc(sizeof(Header) + slack + size);
  if (raw == nullptr) return nullptr;
  uintptr_t block = reinterpret_cast<uintptr_t>(raw) + sizeof(Header);
  if (slack != 0) block = (block + alignment - 1) & ~(uintptr_t{alignment} - 1);
  Header* header = reinterpret_cast<Header*>(block) - 1;
  *header = {newest_, nullptr, size, raw};
  if (newest_ != nullptr)
    newest_->Newer = header;
  else
    oldest_ = header;
  newest_ = header;
  ++blockCount_;
  byteCount_ += static_cast<int64_t>(size);
  return header + 1;
}

void tLiveBlocks::FreeLarge(void* block) {
  Header* header = static_cast<Header*>(block) - 1;
  if (header->Older != nullptr)
    header->Older->Newer = header->Newer;
  else
    oldest_ = header->Newer;
  if (header->Newer != nullptr)
    header->Newer->Older = header->Older;
  else
    newest_ = header->Older;
  --blockCount_;
  byteCount_ -= static_cast<int64_t>(header->Size);
  std::free(header->Raw);
}
