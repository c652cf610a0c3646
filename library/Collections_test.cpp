/*
 * Checks how the collections grow, refuse bad indexes, own their items and keep them sorted. Tests
 * of ownership hand each Tracked item a shared vector; its destructor adds its id there, so one
 * comparison shows both which items were freed and in what order. Errors are compared by text:
 * MessageOf turns a raised ECollectionException into its message, and IndexMessage builds the
 * expected one in code page 866.
 */
#include "library/Collections.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "library/Cp866.h"
#include "library/Errors.h"

namespace {

// Records the order in which items are freed.
struct Tracked : tSObject {
  Tracked(int id, std::vector<int>* freed) : Id(id), Freed(freed) {}
  ~Tracked() override {
    // A null Freed switches the record off, as in the sorted tests. Otherwise the vector must
    // outlive the item, so tests declare it before any collection or pointer that holds one.
    if (Freed) Freed->push_back(Id);
  }
  int Id;
  std::vector<int>* Freed;
};

struct ById : tSortedCollection<Tracked, int> {
  ById() : tSortedCollection(5, 5) {}
  int KeyOf(const Tracked& item) const override { return item.Id; }
  // The result is -1, 0 or 1: the bool a > b becomes 1 for greater and 0 for equal keys.
  int Compare(const int& a, const int& b) const override { return a < b ? -1 : a > b; }
};

// Only ECollectionException is caught; an exception of another type escapes and fails the test.
// "no error" stands for an action that ran to its end.
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ECollectionException& error) {
    return error.Message;
  }
  return "no error";
}

std::string IndexMessage(int index) {
  return Format(Ru<"Индекс коллекции (%d) вне границ">(), {index});
}

}  // namespace

TEST(Collections, CapacityFollowsTheGrowthRule) {
  struct Case {
    int16_t limit, delta;
    std::vector<int16_t> capacities;  // after each growth
  };
  // The rows fit a step of delta until a sixteenth of the capacity, rounded down, is larger: 1700
  // + 106 = 1806, then 1806 + 112 = 1918. The second row shows where the sixteenth starts to
  // count: 1020 still grows by 5, but 1025 grows by 64 to 1089.
  const Case cases[] = {
      {500, 100, {600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1806, 1918,
                  2037}},
      {1020, 5, {1025, 1089, 1157}},
      {1, 1, {2, 3, 4}},
  };
  for (const Case& c : cases) {
    tTempCollection<int> values(c.limit, c.delta);
    EXPECT_EQ(values.Capacity(), c.limit);
    for (int16_t expected : c.capacities) {
      while (values.Count() < values.Capacity()) values.Insert(0);
      // The loop above stops at a full collection, so this one insert is what forces the growth.
      values.Insert(0);
      EXPECT_EQ(values.Capacity(), expected) << "limit " << c.limit;
    }
  }
}

TEST(Collections, CreationClampsTheLimit) {
  EXPECT_EQ(tTempCollection<int>(20000, 1).Capacity(), MaxCollectionSize);
  EXPECT_EQ(tTempCollection<int>(-5, 1).Capacity(), 0);
}

TEST(Collections, TheItemAfterTheLastSlotOverflows) {
  tTempCollection<int> values(500, 100);
  for (int i = 0; i < MaxCollectionSize; ++i) values.Insert(i);
  EXPECT_EQ(MessageOf([&] { values.Insert(-1); }), Ru<"Переполнение коллекции">());
  // The refused insert must leave the count and the last item as they were.
  EXPECT_EQ(values.Count(), MaxCollectionSize);
  EXPECT_EQ(values.ItemAt(MaxCollectionSize - 1), MaxCollectionSize - 1);
}

TEST(Collections, AZeroDeltaCannotGrow) {
  // The first insert already needs room, and a delta of 0 gives none, so it reports the same
  // overflow as a full collection.
  tTempCollection<int> values(0, 0);
  EXPECT_EQ(MessageOf([&] { values.Insert(1); }), Ru<"Переполнение коллекции">());
}

TEST(Collections, IndexesOutsideTheItemsRaise) {
  // Three slots but two items: index 2 lies within the capacity and must still be refused, so the
  // limit is the count.
  tTempCollection<int> values(3, 1);
  values.Insert(7);
  values.Insert(8);
  EXPECT_EQ(MessageOf([&] { values.ItemAt(2); }), IndexMessage(2));
  EXPECT_EQ(MessageOf([&] { values.ItemAt(-1); }), IndexMessage(-1));
  EXPECT_EQ(MessageOf([&] { values.RemoveAt(2); }), IndexMessage(2));
  EXPECT_EQ(MessageOf([&] { values.InsertAt(3, 9); }), IndexMessage(3));
  // Inserting at the count itself appends, so 2 is accepted here where 3 was refused just before.
  EXPECT_EQ(MessageOf([&] { values.InsertAt(2, 9); }), "no error");
  EXPECT_EQ(values.ItemAt(2), 9);
  EXPECT_EQ(values.IndexOf(8), 1);
  EXPECT_EQ(values.IndexOf(5), -1);
  // An empty collection finds nothing, not even 0, although it has a slot.
  EXPECT_EQ(tTempCollection<int>(1, 1).IndexOf(0), -1);
}

TEST(Collections, OwningCollectionFreesFirstToLast) {
  std::vector<int> freed;
  // Declared after freed and outside the block, so the removed item outlives the collection and is
  // destroyed while the vector still exists.
  std::unique_ptr<Tracked> taken;
  {
    tCollection<Tracked> items(1, 1);
    for (int id : {1, 2, 3, 4}) items.Insert(std::make_unique<Tracked>(id, &freed));
    // Frees id 2 and leaves 1, 3, 4. RemoveAt(0) then hands 1 to the caller, so the end of the
    // block frees 3 and 4.
    items.FreeAt(1);
    EXPECT_EQ(freed, std::vector<int>{2});
    taken = items.RemoveAt(0);
    EXPECT_EQ(items.Count(), 2);
  }
  EXPECT_EQ(freed, (std::vector<int>{2, 3, 4})) << "removed items are not freed";
  EXPECT_EQ(taken->Id, 1);
}

TEST(Collections, MoveAllToKeepsOrderAndOwnership) {
  std::vector<int> freed;
  tCollection<Tracked> target(1, 1);
  {
    tCollection<Tracked> source(1, 1);
    target.Insert(std::make_unique<Tracked>(1, &freed));
    source.Insert(std::make_unique<Tracked>(2, &freed));
    source.Insert(std::make_unique<Tracked>(3, &freed));
    source.MoveAllTo(target);
    EXPECT_EQ(source.Count(), 0);
  }
  // The source is gone by now; an empty record proves that it no longer owned the items it had
  // moved.
  EXPECT_TRUE(freed.empty());
  ASSERT_EQ(target.Count(), 3);
  EXPECT_EQ(target.ItemAt(2)->Id, 3);
}

TEST(Collections, SortedSearchAndInsert) {
  ById items;
  int16_t index = -1;
  // On a miss, Search sets index to the place where the key would be inserted, which is 0 in an
  // empty collection.
  EXPECT_FALSE(items.Search(4, index));
  EXPECT_EQ(index, 0);
  for (int id : {5, -3, 9, 0}) {
    auto item = std::make_unique<Tracked>(id, nullptr);
    // Insert takes the pointer by reference: it empties it when it accepts the item and leaves it
    // alone when it refuses a duplicate key.
    EXPECT_TRUE(items.Insert(item));
    EXPECT_EQ(item, nullptr);
  }
  std::vector<int> order;
  for (const Tracked& item : items) order.push_back(item.Id);
  EXPECT_EQ(order, (std::vector<int>{-3, 0, 5, 9}));

  auto again = std::make_unique<Tracked>(5, nullptr);
  EXPECT_FALSE(items.Insert(again));
  ASSERT_NE(again, nullptr) << "a rejected item stays the caller's";
  EXPECT_EQ(items.Count(), 4);
  EXPECT_EQ(items.IndexOf(again.get()), 2) << "found by key, not by pointer";

  EXPECT_TRUE(items.Search(9, index));
  EXPECT_EQ(index, 3);
  // Key 1 belongs between 0 at index 1 and 5 at index 2, so the insertion place is 2.
  EXPECT_FALSE(items.Search(1, index));
  EXPECT_EQ(index, 2);
}

TEST(Collections, DuplicatesGoInFrontOfEqualKeys) {
  ById items;
  items.Duplicates = true;
  for (int round = 0; round < 3; ++round) {
    auto item = std::make_unique<Tracked>(7, nullptr);
    // The raw pointer is taken first because Insert empties item.
    Tracked* raw = item.get();
    items.Insert(item);
    EXPECT_EQ(items.IndexOf(raw), 0) << round;
  }
  EXPECT_EQ(items.Count(), 3);
}
