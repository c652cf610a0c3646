#include "library/Strings.h"

#include <gtest/gtest.h>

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
