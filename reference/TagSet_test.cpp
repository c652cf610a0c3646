/*
 * Checks a tag set against country lists built in memory: listed tags are found, near misses and
 * tags asked of an empty list are not.
 */
#include "reference/TagSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<tCountryCollection> CountriesOf(const std::vector<std::string>& tags) {
  auto countries = std::make_unique<tCountryCollection>();
  for (const std::string& tag : tags) {
    auto record = std::make_unique<tCountryRec>(tag);
    countries->Insert(record);
  }
  return countries;
}

}  // namespace

TEST(TagSet, ContainsExactlyTheTagsOfTheList) {
  // Enough tags that many share a first probe.
  std::vector<std::string> tags = {"SWE", "NOR", "\x80\x81\x82", "#AB"};
  // 26 * 5 = 130 tags and the four above make 134, so the table doubles from 16 until it holds
  // 268: 512 slots.
  for (char a = 'A'; a <= 'Z'; ++a)
    for (char b = 'A'; b <= 'E'; ++b) tags.push_back(std::string{'Q', a, b});
  auto countries = CountriesOf(tags);
  // The set only views the tags, so the list is declared first and destroyed last.
  tTagSet set(*countries);
  for (const std::string& tag : tags) EXPECT_TRUE(set.Contains(tag)) << tag;

  struct Case {
    std::string tag;
    bool known;
  };
  const Case cases[] = {
      {"swe", false},  // byte for byte: the rules pass upper-cased tags
      {"SW", false},          {"SWED", false},         {"", false},
      {"-1", false},          {"QZF", false},          {"QZE", true},
      {"\x80\x81\x82", true}, {"\xA0\x81\x82", false}, {std::string("SW\0", 3), false},
  };
  for (const Case& c : cases) EXPECT_EQ(set.Contains(c.tag), c.known) << c.tag;
}

// Even with no tags the table has 16 free slots, so a probe ends at its first one.
TEST(TagSet, AnEmptyListKnowsNoTag) {
  auto countries = CountriesOf({});
  tTagSet set(*countries);
  for (const char* tag : {"", "SWE", "END"}) EXPECT_FALSE(set.Contains(tag)) << tag;
}
