#include "library/Strings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "library/Cp866.h"

TEST(Strings, NameCompareIgnoresCase) {
  struct Case {
    std::string a, b;
    int sign;
  };
  const Case cases[] = {
      {"ab", "abc", -1},
      {"ab", "AB", 0},
      {"b", "A", 1},
      {"_", "a", 1},  // compared upper-cased: "_" (5F) after "A" (41)
      {std::string(Ru<"Тэг">()), std::string(Ru<"ТЭГ">()), 0},
      {std::string(Ru<"ёж">()), std::string(Ru<"Ёж">()), 0},
      {"", "", 0},
      {"", "a", -1},
  };
  for (const Case& c : cases) {
    int result = NameCompare(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " / " << c.b;
  }
}

TEST(Strings, KeepsOneNamePerCaseInsensitiveKey) {
  tStrings list;
  EXPECT_EQ(list.IndexOfName("x"), -1);
  EXPECT_FALSE(list.Contains(""));
  for (const char* name : {"b", "ABC", "a", "abc", "c", "B"}) list.Add(name);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.IndexOfName("C"), 3);
  EXPECT_EQ(list.IndexOfName("aBc"), 1);
  EXPECT_EQ(list.NameAt(1), "ABC") << "the name added first stays";
  EXPECT_EQ(list.IndexOfName("ab"), -1);
  list.Add("0");
  list.Add("A");
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.IndexOfName("0"), 0);
  EXPECT_EQ(list.NameAt(1), "a");
}

// Contains answers exactly where NameCompare finds an equal name.
TEST(Strings, ContainsIsTheCaseInsensitiveEquality) {
  tStrings list;
  const std::string tag(Ru<"Тэг">());
  for (const std::string& name :
       {std::string("EVT_NAME"), tag, std::string("a;b"), std::string("\xF1"), std::string("")})
    list.Add(name);
  struct Case {
    std::string name;
    bool present;
  };
  const Case cases[] = {
      {"EVT_NAME", true},
      {"evt_name", true},
      {"Evt_Name", true},
      {"EVT_NAM", false},
      {"EVT_NAME ", false},
      {std::string(Ru<"ТЭГ">()), true},
      {std::string(Ru<"тэг">()), true},
      {std::string(Ru<"ТЭК">()), false},
      {"A;B", true},
      {"\xF0", true},  // Ё and ё
      {"\xF2", false},
      {"", true},
      {std::string("EVT_NAME\0", 9), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list.Contains(c.name), c.present) << c.name;
    EXPECT_EQ(list.IndexOfName(c.name) >= 0, c.present) << c.name;
  }
  // The same answers for all cases asked at once, more than one batch of
  // them, and for every shorter run of them from the start. Each place
  // starts with the wrong answer; the places after the run stay as they are.
  std::vector<std::string_view> names;
  for (const Case& c : cases) names.push_back(c.name);
  for (std::size_t count = 0; count <= names.size(); ++count) {
    auto present = std::make_unique<bool[]>(count + 1);
    for (std::size_t i = 0; i < count; ++i) present[i] = !cases[i].present;
    present[count] = true;
    list.ContainsEach({names.data(), count}, {present.get(), count});
    for (std::size_t i = 0; i < count; ++i)
      EXPECT_EQ(present[i], cases[i].present) << cases[i].name << " of " << count;
    EXPECT_TRUE(present[count]) << count;
  }
}

// Enough names for the table to grow many times: each is found in any case,
// counted once, and the names kept first stay as they were added.
TEST(Strings, ALargeTableFindsEveryName) {
  tStrings list;
  std::vector<std::string> names;
  for (int i = 0; i < 20000; ++i) names.push_back("Key_" + std::to_string(i) + "_x");
  for (const std::string& name : names) list.Add(name);
  std::string_view first = list.NameAt(0);
  for (const std::string& name : names) list.Add(UpperCase866(name));
  EXPECT_EQ(list.Count(), 20000);
  EXPECT_EQ(list.NameAt(0), first);
  for (const std::string& name : names) {
    ASSERT_TRUE(list.Contains(LowerCase866(name))) << name;
    ASSERT_FALSE(list.Contains(name + "y")) << name;
  }
  // Name order compares the bytes: "0" (30) before "_" (5F) before nothing else here.
  EXPECT_EQ(list.NameAt(0), "Key_0_x");
  EXPECT_EQ(list.NameAt(1), "Key_10000_x");
  EXPECT_EQ(list.IndexOfName("KEY_9_X"), 19999);
}

// Long names are hashed by their ends: names that differ only in the middle
// are still different names, and a long name is found in any case.
TEST(Strings, LongNamesDifferingOnlyInTheMiddleStayApart) {
  const std::string ends(40, 'e');
  auto name = [&](std::string_view middle) { return ends + std::string(middle) + ends; };
  tStrings list;
  for (const char* middle : {"one", "two", "ONE", "t" "\x90" "o"}) list.Add(name(middle));
  EXPECT_EQ(list.Count(), 3);  // "one" and "ONE" are one name
  struct Case {
    std::string name;
    bool present;
  };
  const Case cases[] = {
      {name("one"), true},     {name("One"), true},         {name("TWO"), true},
      {name("t\xE0o"), true},  // Р and р
      {name("six"), false},    {name("on"), false},         {name("onee"), false},
      {UpperCase866(name("two")), true},
  };
  for (const Case& c : cases) EXPECT_EQ(list.Contains(c.name), c.present) << c.name;
}

// Each byte, in a place of the first eight bytes of a name and in a place of
// the last, among letters of both cases: the name is found with exactly the
// bytes there that NameCompare takes as equal to it. Keys are hashed eight
// bytes at a time, ASCII letters folded together and other bytes by table.
TEST(Strings, EveryByteInEveryPlaceFoldsAsNameCompareDoes) {
  const std::string base = "AbCdEfGhIjKlMnO";
  const std::string lower = LowerCase866(base);
  for (std::size_t place : {0u, 5u, 7u, 8u, 14u}) {
    for (int byte = 0; byte < 256; ++byte) {
      std::string name = base;
      name[place] = static_cast<char>(byte);
      tStrings list;
      list.Add(name);
      for (int other = 0; other < 256; ++other) {
        std::string probe = lower;
        probe[place] = static_cast<char>(other);
        ASSERT_EQ(list.Contains(probe), NameCompare(probe, name) == 0)
            << "place " << place << ", byte " << byte << ", probe byte " << other;
      }
    }
  }
}

// Names are kept in blocks of 64 KB, a longer one in a block of its own:
// names that fill a block exactly, just fail to, or need their own block,
// between short ones, are all kept whole and found.
TEST(Strings, NamesAroundTheBlockSizeAreKeptWhole) {
  const std::size_t sizes[] = {0, 3, 65531, 65532, 65533, 1, 70000, 65536, 2, 65535, 5};
  std::vector<std::string> names;
  for (std::size_t size : sizes) {
    std::string name(size, 'n');
    if (size >= 2) name.front() = name.back() = static_cast<char>('a' + names.size());
    names.push_back(name);
  }
  tStrings list;
  for (const std::string& name : names) list.Add(name);
  EXPECT_EQ(list.Count(), static_cast<int32_t>(names.size()));
  for (const std::string& name : names) {
    EXPECT_TRUE(list.Contains(UpperCase866(name))) << name.size();
    int32_t index = list.IndexOfName(name);
    ASSERT_GE(index, 0) << name.size();
    EXPECT_EQ(list.NameAt(index), name) << name.size();
  }
  EXPECT_FALSE(list.Contains(std::string(65532, 'n')));
}
