/*
 * Checks the choice of the nearest words on a fixed list of six, then the wording of whole hints
 * for errors built from the model's messages. The second part depends on the real vocabularies:
 * the continents are few enough to be listed, the religions are not.
 */
#include "check/WordHints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ModelMessages.h"

namespace {

std::vector<std::string_view> Words(std::initializer_list<std::string_view> words) {
  return words;
}

}  // namespace

TEST(WordHints, FindTheNearestWords) {
  const std::vector<std::string_view> words =
      Words({"catholic", "protestant", "reformed", "orthodox", "sunni", "confucianism"});
  struct tCase {
    std::string_view Word;
    std::vector<std::string_view> Nearest;
  };
  const tCase cases[] = {
      {"confucian", {"confucianism"}},
      {"CATHOLIC", {"catholic"}},
      {"reformd", {"reformed"}},
      {"suni", {"sunni"}},
      {"", {"sunni"}},
      {"zzzzzzzzzzzzzzzz", {"catholic", "protestant", "reformed"}},  // ties: the first three
  };
  // The sixteen z's match no letter, so all six words tie at distance 16 and the limit of three
  // cuts the list.
  for (const tCase& c : cases) EXPECT_EQ(NearestWords(c.Word, words), c.Nearest) << c.Word;
}

// A few valid words are all named; of many, the nearest; other errors get
// no hint.
TEST(WordHints, NameTheValidWords) {
  const EError continent = EError::CreateFmt(model_messages::kUnknownContinent, {"eurasia", "x"});
  EXPECT_EQ(WordHint(continent, tLanguage::En),
            " Valid: \"europe\", \"america\", \"asia\", \"africa\", \"oceania\".");
  const EError religion = EError::CreateFmt(model_messages::kUnknownReligion, {"confucian", "x"});
  EXPECT_EQ(WordHint(religion, tLanguage::En), " Did you mean \"confucianism\"?");
  EXPECT_EQ(WordHint(religion, tLanguage::Ru), " Возможно, имелось в виду \"confucianism\"?");
  // An empty word is at distance 0 from an empty entry, so a bare pair of quotes in the hint would
  // show that such an entry had been suggested.
  const EError command = EError::CreateFmt(model_messages::kUnknownCommand, {"", "x"});
  EXPECT_EQ(WordHint(command, tLanguage::En).find("\"\""), std::string::npos);
  const EError other = EError::CreateFmt(model_messages::kBadDay, {"x", "f", 1});
  EXPECT_EQ(WordHint(other, tLanguage::En), "");
}
