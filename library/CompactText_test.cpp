/*
 * Checks that tCompactText returns exactly the bytes it was given, whether they stand in place or
 * in a block of their own. The same samples go through construction, copy, move and assignment,
 * and assignment runs over every pair of old and new text, so each switch between the two layouts
 * occurs.
 */
#include "library/CompactText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Texts on both sides of the room in place, texts with a zero byte, and
// texts whose bytes would read as the mark of a text in place.
std::vector<std::string> SampleTexts() {
  // Explicit lengths keep the bytes after a zero, where a C string would end. Seven bytes is the
  // longest text in place and eight the shortest with a block. The odd byte values have their
  // lowest bit set, as the mark does, so they would show up a mark read from the wrong place.
  return {"",
          "A",
          "ENG",
          std::string("a\0b", 3),
          std::string(7, '\0'),
          std::string(7, 'x'),
          std::string("\x01\x03\x05\x07\x09\x0B\x0D", 7),
          std::string(8, 'z'),
          std::string(8, '\x01'),
          std::string(100000, 'w') + "\xFF"};
}

TEST(CompactTextTest, HoldsEveryTextAsGiven) {
  static_assert(sizeof(tCompactText) == 8);
  for (const std::string& text : SampleTexts()) {
    const tCompactText held(text);
    EXPECT_EQ(held.View(), text) << text.size();
    EXPECT_EQ(held.size(), text.size());
    EXPECT_EQ(held.empty(), text.empty());
    EXPECT_TRUE(held == std::string_view(text));
  }
}

TEST(CompactTextTest, CopiesAndMovesLeaveEachTextWhole) {
  for (const std::string& text : SampleTexts()) {
    tCompactText original(text);
    tCompactText copy(original);
    EXPECT_EQ(copy.View(), text);
    EXPECT_EQ(original.View(), text) << "a copy leaves the original";
    tCompactText moved(std::move(original));
    EXPECT_EQ(moved.View(), text);
    // The move resets the source to the empty mark; otherwise both destructors would delete the
    // same block.
    EXPECT_TRUE(original.empty()) << "a moved-from text is empty";

    // Assignment over a short and over a long text frees what was there.
    for (const std::string& before : SampleTexts()) {
      tCompactText target(before);
      target = copy;
      EXPECT_EQ(target.View(), text);
      tCompactText other(before);
      other = std::move(target);
      EXPECT_EQ(other.View(), text);
      other = std::string_view(before);
      EXPECT_EQ(other.View(), before);
    }
    const tCompactText& same = copy;
    copy = same;
    EXPECT_EQ(copy.View(), text) << "self-assignment";
    // The view points into copy's own storage. Assignment builds a temporary from it before
    // releasing the old block, so the bytes are still there to be read.
    copy = copy.View();
    EXPECT_EQ(copy.View(), text) << "assigning its own bytes";
  }
}

TEST(CompactTextTest, ComparesByBytes) {
  EXPECT_TRUE(tCompactText("ENG") == tCompactText("ENG"));
  EXPECT_FALSE(tCompactText("ENG") == tCompactText("FRA"));
  EXPECT_FALSE(tCompactText("ENG") == tCompactText("EN"));
  EXPECT_TRUE(tCompactText(std::string(20, 'a')) == std::string(20, 'a'));
  EXPECT_FALSE(tCompactText(std::string(20, 'a')) == std::string(21, 'a'));
  // Here a text in place meets one too long for it; the lengths differ although the first seven
  // bytes agree.
  EXPECT_FALSE(tCompactText(std::string(7, 'a')) == std::string(8, 'a'));
  EXPECT_TRUE(tCompactText() == "");
}

}  // namespace
