/*
 * Checks the visiting order and stopping point of FindTriggerNode, and that depth does not limit
 * it. WalkUntil records the kinds a walk meets, and one small tree is walked with several stop
 * kinds; the other tests take an absent root and a tree a million levels deep. The tests share
 * only the constant script and no changing state.
 */
#include "model/TriggerWalk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Event.h"
#include "model/ModelTestSupport.h"

namespace {

using model_test::Build;
using model_test::DeepEvent;
using model_test::Describe;

// The empty not pushes no level, so the walk goes straight on from it to year.
const char* const kTree =
    "trigger = {\n"
    "  and = { ai = yes or = { atwar = no exists = fra } }\n"
    "  not = { }\n"
    "  year = 1600\n"
    "}";

// The kinds of the nodes the walk visits, up to the one it stops at.
struct Walk {
  // Points into the walked tree, which must outlive this Walk.
  const tTrigger* Found;
  std::vector<std::string> Visited;
};

Walk WalkUntil(const tTrigger* root, TriggerKind stop) {
  Walk walk{nullptr, {}};
  // The pointer overload passes a copy of the test on, so the lambda must capture walk by
  // reference for its records to arrive here.
  walk.Found = FindTriggerNode(root, [&](const tTrigger& node) {
    walk.Visited.push_back(model_test::KindName(node.Kind));
    return node.Kind == stop;
  });
  return walk;
}

TEST(TriggerWalk, VisitsEachNodeBeforeItsConditionsAndStopsAtTheFirstHit) {
  auto tree = Build<tTrigger>(kTree).Built;
  ASSERT_NE(tree, nullptr);
  struct Case {
    TriggerKind Stop;
    std::vector<std::string> Visited;
    std::string Found;  // Describe of the node found; empty: none
  };
  // Event is not in the tree, so its walk visits all eight nodes and ends with nullptr.
  const Case cases[] = {
      {TriggerKind::Trigger, {"trigger"}, Describe(*tree)},
      {TriggerKind::Or, {"trigger", "and", "ai", "or"}, "or(atwar[yesno=1] exists[country=FRA])"},
      {TriggerKind::Exists,
       {"trigger", "and", "ai", "or", "atwar", "exists"},
       "exists[country=FRA]"},
      {TriggerKind::Not, {"trigger", "and", "ai", "or", "atwar", "exists", "not"}, "not()"},
      {TriggerKind::Event, {"trigger", "and", "ai", "or", "atwar", "exists", "not", "year"}, ""},
  };
  for (const Case& c : cases) {
    Walk walk = WalkUntil(tree.get(), c.Stop);
    EXPECT_EQ(walk.Visited, c.Visited) << c.Found;
    EXPECT_EQ(walk.Found != nullptr ? Describe(*walk.Found) : "", c.Found);
  }
}

TEST(TriggerWalk, FindsNothingWithoutATree) {
  bool called = false;
  const tTrigger* absent = nullptr;
  EXPECT_EQ(FindTriggerNode(absent, [&](const tTrigger&) { return called = true; }), nullptr);
  EXPECT_FALSE(called);
}

// Trees may nest far deeper than the call stack allows: building, walking
// and freeing must not recurse.
TEST(TriggerWalk, HandlesAMillionNestedConditions) {
  const int depth = 1000000;
  std::unique_ptr<tBlockFile> file = DeepEvent(depth, "year", "1600");
  auto event = std::make_unique<tEvent>(*file->ItemAt(0));
  // The blocks go before the walk, so the tree has to stand on its own.
  file.reset();
  int ands = 0;
  const tTrigger* leaf = FindTriggerNode(event->Trigger.get(), [&](const tTrigger& node) {
    if (node.Kind == TriggerKind::And) ++ands;
    return !IsLogical(node.Kind);
  });
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->Kind, TriggerKind::Year);
  EXPECT_EQ(leaf->Number, 1600);
  // The root is a trigger, not an and, so it adds nothing to the count.
  EXPECT_EQ(ands, depth);
  event.reset();
}

}  // namespace
