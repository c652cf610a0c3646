#include "script/ChunkStore.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

// Runs of many sizes, small ones that fill chunks and cross from one into
// the next, and long ones that need a chunk of their own: every run must
// keep its values while all later runs are stored.
// A store that is cleared between rounds, as the reader of a big file clears
// its block storage after every event, holds each round as well as the first.
TEST(ChunkStore, KeptRunsStayIntactWhileMoreAreKept) {
  const std::vector<std::size_t> sizes = {1, 31, 2,     40, 1,    64,   100, 127,   3, 5000,
                                          7, 0,  20000, 9,  8192, 8191, 1,   16380, 2, 300};
  tChunkStore<int> store;
  struct Kept {
    const int* run;
    std::size_t size;
    int first;
  };
  for (int round = 0; round < 3; ++round) {
    std::vector<Kept> kept;
    int next = round * 1000000;
    for (std::size_t size : sizes) {
      std::vector<int> values(size);
      for (int& value : values) value = next++;
      kept.push_back({store.Keep(values.data(), size), size, next - static_cast<int>(size)});
    }
    for (const Kept& k : kept)
      for (std::size_t i = 0; i < k.size; ++i)
        ASSERT_EQ(k.run[i], k.first + static_cast<int>(i))
            << "round " << round << ", run of " << k.size << " at " << i;
    store.Clear();
  }
}

}  // namespace
