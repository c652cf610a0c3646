#include "model/ValueList.h"

#include <gtest/gtest.h>

#include <vector>

#include "library/Errors.h"

namespace {

// An item that counts the live objects of its kind, so that a case sees
// every item freed exactly once.
struct Counted {
  static inline int live = 0;
  int Value = 0;
  explicit Counted(int value) : Value(value) { ++live; }
  Counted(Counted&& other) noexcept : Value(other.Value) { ++live; }
  Counted& operator=(Counted&& other) noexcept {
    Value = other.Value;
    return *this;
  }
  ~Counted() { --live; }
};

std::vector<int> ValuesOf(const tValueList<Counted>& list) {
  std::vector<int> values;
  for (const Counted& item : list) values.push_back(item.Value);
  return values;
}

tValueList<Counted> ListOf(int first, int count) {
  tValueList<Counted> list;
  for (int i = 0; i < count; ++i) list.Insert(Counted(first + i));
  return list;
}

// The list lives in one block that holds its count and room: growing past
// the room moves the items in order, reserved room keeps them in place, and
// whatever way a list ends, each item is freed once.
TEST(ValueList, GrowsMovesAndFreesEachItemOnce) {
  {
    tValueList<Counted> empty;
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.begin(), empty.end());
    EXPECT_THROW(empty.ItemAt(0), ECollectionException);

    tValueList<Counted> grown = ListOf(1, 9);  // past the first room of 4 and of 8
    EXPECT_EQ(ValuesOf(grown), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Counted::live, 9);
    EXPECT_EQ(grown.ItemAt(8)->Value, 9);
    EXPECT_THROW(grown.ItemAt(9), ECollectionException);
    EXPECT_THROW(grown.ItemAt(-1), ECollectionException);

    tValueList<Counted> reserved;
    reserved.Reserve(5);
    const Counted* first = &reserved.Insert(Counted(10));
    for (int i = 11; i < 15; ++i) reserved.Insert(Counted(i));
    EXPECT_EQ(reserved.begin(), first) << "within the reserved room no item moves";
    reserved.Reserve(3);
    EXPECT_EQ(reserved.begin(), first) << "less room than the items asked for changes nothing";

    tValueList<Counted> taken = grown.TakeAll();
    EXPECT_EQ(grown.Count(), 0);
    EXPECT_EQ(taken.Count(), 9);
    grown = ListOf(20, 2);
    taken = std::move(grown);  // the nine items are freed here
    EXPECT_EQ(ValuesOf(taken), (std::vector<int>{20, 21}));
    EXPECT_EQ(grown.Count(), 0);
    EXPECT_EQ(Counted::live, 2 + 5);
  }
  EXPECT_EQ(Counted::live, 0);
}

// MoveAllTo appends in order; when the target runs out of room at the
// limit, the items that found none stay, in order, and the overflow error
// is raised.
TEST(ValueList, MoveAllToKeepsWhatFindsNoRoom) {
  struct Case {
    const char* What;
    int Target;  // items the target holds first
    int Source;
    int Moved;  // of the source's items
  };
  const Case cases[] = {
      {"into an empty list", 0, 3, 3},
      {"from an empty list", 2, 0, 0},
      {"onto items", 2, 3, 3},
      {"filling the target exactly", MaxCollectionSize - 3, 3, 3},
      {"one too many", MaxCollectionSize - 3, 4, 3},
      {"into a full list", MaxCollectionSize, 2, 0},
  };
  for (const Case& c : cases) {
    {
      tValueList<Counted> target = ListOf(0, c.Target);
      tValueList<Counted> source = ListOf(100000, c.Source);
      bool raised = false;
      try {
        source.MoveAllTo(target);
      } catch (const ECollectionException&) {
        raised = true;
      }
      EXPECT_EQ(raised, c.Moved < c.Source) << c.What;
      ASSERT_EQ(target.Count(), c.Target + c.Moved) << c.What;
      for (int i = 0; i < c.Moved; ++i)
        EXPECT_EQ(target.ItemAt(static_cast<int16_t>(c.Target + i))->Value, 100000 + i) << c.What;
      ASSERT_EQ(source.Count(), c.Source - c.Moved) << c.What;
      for (int i = 0; i < source.Count(); ++i)
        EXPECT_EQ(source.ItemAt(static_cast<int16_t>(i))->Value, 100000 + c.Moved + i) << c.What;
      EXPECT_EQ(Counted::live, c.Target + c.Source) << c.What;
    }
    EXPECT_EQ(Counted::live, 0) << c.What;
  }
}

TEST(ValueList, InsertRaisesAtTheLimit) {
  tValueList<Counted> full = ListOf(0, MaxCollectionSize);
  EXPECT_THROW(full.Insert(Counted(1)), ECollectionException);
  EXPECT_EQ(full.Count(), MaxCollectionSize);
}

}  // namespace
