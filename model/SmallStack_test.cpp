#include "model/SmallStack.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr std::size_t kInPlace = 4;

// Pushes and pops in the given order (a positive number n pushes the next n
// values, a negative one pops that many) and returns what the pops gave.
std::vector<int> PoppedAfter(const std::vector<int>& steps) {
  tSmallStack<std::unique_ptr<int>, kInPlace> stack;
  std::vector<int> popped;
  int next = 0;
  for (int step : steps) {
    for (int i = 0; i < step; ++i) {
      stack.Push(std::make_unique<int>(next));
      EXPECT_EQ(*stack.Top(), next);
      ++next;
    }
    for (int i = 0; i < -step; ++i) popped.push_back(*stack.Pop());
  }
  EXPECT_TRUE(stack.Empty());
  return popped;
}

TEST(SmallStack, PopsInReverseOrderOnBothSidesOfItsInPlaceRoom) {
  struct Case {
    std::vector<int> steps;
    std::vector<int> popped;
  };
  const Case cases[] = {
      {{}, {}},
      {{1, -1}, {0}},
      {{4, -4}, {3, 2, 1, 0}},
      {{5, -5}, {4, 3, 2, 1, 0}},
      {{9, -9}, {8, 7, 6, 5, 4, 3, 2, 1, 0}},
      // Back and forth across the boundary between the room and the heap.
      {{5, -2, 2, -5}, {4, 3, 6, 5, 2, 1, 0}},
      {{4, -1, 2, -1, 1, -5}, {3, 5, 6, 4, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PoppedAfter(c.steps), c.popped) << c.steps.size();
  }
}

}  // namespace
