#include "check/EventSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Sets of every size up to a few steps past a power of two, of odd ids
// (the even ids between them are missing), starting at several places: each
// id is found at its position, and ids below, between and above are not.
TEST(PositionOfId, FindsEachIdAtItsPlaceAndNoOther) {
  constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
  constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();
  // The lowest id of each set; it is odd, and so are the ids above it.
  const int32_t firsts[] = {1, -41, kLowest + 1, kHighest - 2 * 40};
  for (int32_t first : firsts)
    for (int size = 0; size <= 40; ++size) {
      std::vector<int32_t> ids;
      for (int i = 0; i < size; ++i) ids.push_back(first + 2 * i);
      for (int i = 0; i < size; ++i) {
        EXPECT_EQ(PositionOfId(ids, ids[i]), i) << "first " << first << ", size " << size;
        EXPECT_EQ(PositionOfId(ids, ids[i] - 1), -1) << "below " << ids[i] << ", size " << size;
      }
      int32_t above = size > 0 ? ids.back() + 1 : first;
      EXPECT_EQ(PositionOfId(ids, above), -1) << "above, first " << first << ", size " << size;
      EXPECT_EQ(PositionOfId(ids, kLowest), -1) << "first " << first << ", size " << size;
      EXPECT_EQ(PositionOfId(ids, kHighest), -1) << "first " << first << ", size " << size;
    }
}

}  // namespace
