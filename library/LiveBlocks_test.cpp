#include "library/LiveBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Walk = std::vector<std::pair<const void*, std::size_t>>;

Walk Walked(const tLiveBlocks& heap) {
  Walk blocks;
  heap.ForEach([&](const void* block, std::size_t size) { blocks.emplace_back(block, size); });
  return blocks;
}

// The walk sorted by address, to compare with blocks kept in a map.
Walk Sorted(Walk walk) {
  std::sort(walk.begin(), walk.end());
  return walk;
}

Walk Expected(const std::map<const void*, std::size_t>& live) {
  return Walk(live.begin(), live.end());
}

}  // namespace

TEST(LiveBlocks, CountsAndWalksTheLiveBlocks) {
  tLiveBlocks heap;
  // Small blocks of three slot sizes, and two blocks that come from the
  // system: one too large for a slot, one aligned more strictly.
  void* a = heap.Allocate(20, 16);
  void* b = heap.Allocate(0, 16);
  void* c = heap.Allocate(3000, 16);
  void* d = heap.Allocate(7, 16);
  void* e = heap.Allocate(40, 64);
  void* f = heap.Allocate(1024, 16);
  EXPECT_EQ(heap.BlockCount(), 6);
  EXPECT_EQ(heap.ByteCount(), 20 + 0 + 3000 + 7 + 40 + 1024);
  Walk walk = Walked(heap);
  ASSERT_EQ(walk.size(), 6u);
  // The slabs' blocks by address, then the large ones oldest first.
  EXPECT_TRUE(std::is_sorted(walk.begin(), walk.begin() + 4)) << "slab blocks by address";
  EXPECT_EQ(Sorted(Walk(walk.begin(), walk.begin() + 4)),
            Sorted({{a, 20}, {b, 0}, {d, 7}, {f, 1024}}));
  EXPECT_EQ(Walk(walk.begin() + 4, walk.end()), (Walk{{c, 3000}, {e, 40}}));

  // Out of the middle and from both kinds: the rest stays walkable.
  heap.Free(b);
  heap.Free(c);
  EXPECT_EQ(Sorted(Walked(heap)), Sorted({{a, 20}, {d, 7}, {e, 40}, {f, 1024}}));
  heap.Free(a);
  heap.Free(d);
  heap.Free(e);
  heap.Free(f);
  heap.Free(nullptr);
  EXPECT_EQ(heap.BlockCount(), 0);
  EXPECT_EQ(heap.ByteCount(), 0);
  EXPECT_TRUE(Walked(heap).empty());
}

TEST(LiveBlocks, EverySizeIsCountedExactly) {
  tLiveBlocks heap;
  // Each size at and around the slot boundaries, up to the largest slot and past it.
  std::map<const void*, std::size_t> live;
  int64_t bytes = 0;
  for (std::size_t size = 0; size <= 1100; ++size) {
    void* block = heap.Allocate(size, 8);
    ASSERT_NE(block, nullptr);
    live[block] = size;
    bytes += static_cast<int64_t>(size);
  }
  EXPECT_EQ(heap.ByteCount(), bytes);
  EXPECT_EQ(Sorted(Walked(heap)), Expected(live));
  // Every third one freed: the sizes of those left stay exact.
  int n = 0;
  for (auto it = live.begin(); it != live.end();) {
    if (n++ % 3 != 0) {
      ++it;
      continue;
    }
    bytes -= static_cast<int64_t>(it->second);
    heap.Free(const_cast<void*>(it->first));
    it = live.erase(it);
  }
  EXPECT_EQ(heap.BlockCount(), static_cast<int64_t>(live.size()));
  EXPECT_EQ(heap.ByteCount(), bytes);
  EXPECT_EQ(Sorted(Walked(heap)), Expected(live));
  for (auto& [block, size] : live) heap.Free(const_cast<void*>(block));
  EXPECT_EQ(heap.ByteCount(), 0);
}

TEST(LiveBlocks, ManySlabsAndReusedSlots) {
  tLiveBlocks heap;
  // Enough blocks of one size for several slabs.
  std::vector<void*> blocks;
  for (int i = 0; i < 5000; ++i) blocks.push_back(heap.Allocate(48, 16));
  EXPECT_EQ(Walked(heap).size(), blocks.size());
  EXPECT_EQ(heap.ByteCount(), 48 * 5000);
  // A freed slot is the next one given out for its size, so that memory does
  // not grow while a run frees and allocates alike; other sizes keep theirs.
  void* freed = blocks[1234];
  heap.Free(freed);
  void* other = heap.Allocate(100, 16);
  EXPECT_NE(other, freed);
  EXPECT_EQ(heap.Allocate(33, 16), freed) << "48 and 33 share a slot size";
  heap.Free(other);
  for (void* block : blocks) heap.Free(block);
  EXPECT_EQ(heap.BlockCount(), 0);
  EXPECT_TRUE(Walked(heap).empty());
}

TEST(LiveBlocks, BlocksAreDistinctUsableAndAligned) {
  tLiveBlocks heap;
  std::vector<std::pair<void*, std::size_t>> blocks;
  for (std::size_t alignment : {1, 8, 16, 32, 64, 4096})
    for (std::size_t size : {0, 1, 16, 17, 24, 100, 1024, 1025, 5000}) {
      void* block = heap.Allocate(size, alignment);
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % std::max<std::size_t>(alignment, 16), 0u)
          << "alignment " << alignment << ", size " << size;
      std::memset(block, static_cast<int>(blocks.size()), size);
      blocks.emplace_back(block, size);
    }
  // No block overlaps another: each still holds its own filling.
  for (std::size_t i = 0; i < blocks.size(); ++i)
    for (std::size_t k = 0; k < blocks[i].second; ++k)
      ASSERT_EQ(static_cast<unsigned char*>(blocks[i].first)[k], i) << "block " << i;
  EXPECT_EQ(heap.BlockCount(), static_cast<int64_t>(blocks.size()));
  for (auto& [block, size] : blocks) heap.Free(block);
  EXPECT_EQ(heap.BlockCount(), 0);
}

TEST(LiveBlocks, ARequestTooLargeGetsNoBlock) {
  tLiveBlocks heap;
  EXPECT_EQ(heap.Allocate(SIZE_MAX - 8, 16), nullptr);
  EXPECT_EQ(heap.Allocate(SIZE_MAX - 8, 4096), nullptr);
  EXPECT_EQ(heap.BlockCount(), 0);
  EXPECT_EQ(heap.ByteCount(), 0);
}

TEST(LiveBlocks, ASharedHeapServesThreadsAtOnce) {
  tLiveBlocks heap;
  heap.Share();
  // Each thread fills its blocks with its own byte, of sizes small and
  // large; a block handed out twice, or a free list torn by the other
  // thread, shows as a block that lost its filling or a count that is off.
  auto work = [&heap](unsigned char mark, bool& intact) {
    intact = true;
    std::vector<std::pair<void*, std::size_t>> blocks;
    for (int round = 0; round < 3000; ++round) {
      for (std::size_t size : {8, 24, 100, 1000, 5000}) {
        void* block = heap.Allocate(size, 16);
        std::memset(block, mark, size);
        blocks.emplace_back(block, size);
      }
      for (std::size_t i = round % 2; i < blocks.size(); i += 2) {
        auto* bytes = static_cast<unsigned char*>(blocks[i].first);
        intact &= std::all_of(bytes, bytes + blocks[i].second,
                              [mark](unsigned char b) { return b == mark; });
        heap.Free(blocks[i].first);
        blocks[i].first = nullptr;
      }
      std::erase_if(blocks, [](const auto& block) { return block.first == nullptr; });
    }
    for (auto& [block, size] : blocks) heap.Free(block);
  };
  bool firstIntact = false, secondIntact = false;
  std::thread second(work, static_cast<unsigned char>(2), std::ref(secondIntact));
  work(1, firstIntact);
  second.join();
  EXPECT_TRUE(firstIntact);
  EXPECT_TRUE(secondIntact);
  EXPECT_EQ(heap.BlockCount(), 0);
  EXPECT_EQ(heap.ByteCount(), 0);
}
