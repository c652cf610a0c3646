#include "library/LiveBlocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

using Walk = std::vector<std::pair<const void*, std::size_t>>;

Walk Walked(const tLiveBlocks& heap) {
  Walk blocks;
  heap.ForEach([&](const void* block, std::size_t size) { blocks.emplace_back(block, size); });
  return blocks;
}

}  // namespace

TEST(LiveBlocks, CountsAndWalksTheLiveBlocksOldestFirst) {
  tLiveBlocks heap;
  void* a = heap.Allocate(20, 16);
  void* b = heap.Allocate(0, 16);
  void* c = heap.Allocate(300, 16);
  void* d = heap.Allocate(7, 16);
  EXPECT_EQ(heap.BlockCount(), 4);
  EXPECT_EQ(heap.ByteCount(), 327);
  EXPECT_EQ(Walked(heap), (Walk{{a, 20}, {b, 0}, {c, 300}, {d, 7}}));

  // Out of the middle, then both ends: the list stays linked either way.
  heap.Free(b);
  EXPECT_EQ(Walked(heap), (Walk{{a, 20}, {c, 300}, {d, 7}}));
  heap.Free(a);
  heap.Free(d);
  EXPECT_EQ(Walked(heap), (Walk{{c, 300}}));
  void* e = heap.Allocate(1, 16);
  EXPECT_EQ(Walked(heap), (Walk{{c, 300}, {e, 1}}));
  heap.Free(c);
  heap.Free(e);
  heap.Free(nullptr);
  EXPECT_EQ(heap.BlockCount(), 0);
  EXPECT_EQ(heap.ByteCount(), 0);
  EXPECT_TRUE(Walked(heap).empty());
}

TEST(LiveBlocks, BlocksAreDistinctUsableAndAligned) {
  tLiveBlocks heap;
  std::vector<std::pair<void*, std::size_t>> blocks;
  for (std::size_t alignment : {1, 8, 16, 32, 64, 4096})
    for (std::size_t size : {0, 1, 24, 100}) {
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
