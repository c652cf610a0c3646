/*
 * Loads small country and text tables written for each case and checks the tags, display names,
 * key counts, errors and progress lines that come out. The fixture holds one tReferenceData, which
 * cases fill through Load or directly through ProgressOf and then read back as UTF-8, so that
 * expected values can be plain literals. A load does nothing while data is loaded, so a case that
 * loads again needs a fresh or freed object first.
 */
#include "reference/CfgParse.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "reference/ReferenceTestMod.h"

namespace {

class CfgParseTest : public ReferenceTestMod {
 protected:
  // Loads the tables from the given texts; the console output is dropped.
  void Load(std::string_view countries, std::string_view texts) {
    WriteFile("country.csv", countries);
    WriteFile("text.csv", texts);
    ProgressOf([&](tReferenceProgress& p) { data_.LoadReferenceData(source_, p); });
  }
  std::vector<std::string> Tags() const {
    std::vector<std::string> tags;
    // Countries() is null unless loaded, so this needs a load that succeeded. The order is that of
    // the collection, which the cases compare as it stands.
    for (const tCountryRec& country : *data_.Countries()) tags.push_back(Cp866ToUtf8(country.Tag));
    return tags;
  }
  std::map<std::string, std::string> DisplayNames() const {
    std::map<std::string, std::string> names;
    // A tag without a text stays in the map with an empty name, so the cases list it as "" instead
    // of leaving it out.
    for (const tCountryRec& country : *data_.Countries())
      names[Cp866ToUtf8(country.Tag)] = Cp866ToUtf8(country.DisplayName);
    return names;
  }
  void ExpectNothingLoaded() const {
    EXPECT_FALSE(data_.ReferenceLoaded());
    EXPECT_EQ(data_.Countries(), nullptr);
    EXPECT_EQ(data_.TextKeys(), nullptr);
  }

  tReferenceData data_;
};

using Names = std::map<std::string, std::string>;

}  // namespace

TEST_F(CfgParseTest, TakesATagFromEveryLineWithItsSemicolonFourth) {
  struct Case {
    const char* lines;
    std::vector<std::string> tags;  // in ascending order
  };
  // The ";" is counted after leading blanks are trimmed: "  swe;x" has it fourth and gives SWE.
  // "ENGL;x" and "tur ;x" have it fifth, "ab;x" third, ";x" first, and "fra" has none, so none of
  // these gives a tag. "end" is passed over in either case although its ";" is fourth.
  const Case cases[] = {
      {"eng;England;x\n", {"ENG"}},
      {"  swe;x\n", {"SWE"}},
      {"\tnor;\t\n", {"NOR"}},
      {"ENGL;x\n;x\nab;x\ntur ;x\nfra\n\n", {}},
      {"end;x\nEND;x\n", {}},
      {"eng;a\nENG;b\n", {"ENG"}},
      {"#ab;no comments here\n", {"#AB"}},
      {"шве;x\n", {"ШВЕ"}},
      // A CR before the line end is trimmed; the last line needs no end.
      {"swe;x\r\nnor;x", {"NOR", "SWE"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    tReferenceData fresh;
    // Without the swap the second case would still see the tags of the first, as its load would do
    // nothing. The old tables go into fresh and are freed with it at the end of the round.
    std::swap(data_, fresh);
    Load(c.lines, "");
    EXPECT_EQ(Tags(), c.tags) << c.lines;
  }
}

TEST_F(CfgParseTest, TextLinesGiveKeysAndTheDisplayNamesOfTags) {
  struct Case {
    const char* lines;
    int32_t keys;
    Names names;  // of ENG, NOR and SWE
  };
  // Keys are counted once ignoring case: Key1, KEY1 and key1 make 1. For a repeated tag the later
  // text wins, so ENG ends as Britain. An empty key counts too, which makes 2 together with "eng
  // ".
  const Case cases[] = {
      {"eng;England;\n", 1, {{"ENG", "England"}, {"NOR", ""}, {"SWE", ""}}},
      {"ENG;England;x\nENG;Britain;\n", 1, {{"ENG", "Britain"}, {"NOR", ""}, {"SWE", ""}}},
      {"nor;;\nswe;Швеция;extra\n", 2, {{"ENG", ""}, {"NOR", ""}, {"SWE", "Швеция"}}},
      {"SOME_KEY;one semicolon is enough\n", 1, {{"ENG", ""}, {"NOR", ""}, {"SWE", ""}}},
      {"KEY;text # note ; here\n# only a note\n   \n", 1, {{"ENG", ""}, {"NOR", ""}, {"SWE", ""}}},
      {"Key1;a\nKEY1;b\nkey1;c\n", 1, {{"ENG", ""}, {"NOR", ""}, {"SWE", ""}}},
      // The key keeps what stands before its ";": "eng " is no tag.
      {"eng ;x\n;empty key\n", 2, {{"ENG", ""}, {"NOR", ""}, {"SWE", ""}}},
      {"  swe;  Sweden ;\n", 1, {{"ENG", ""}, {"NOR", ""}, {"SWE", "  Sweden "}}},
  };
  for (const Case& c : cases) {
    tReferenceData fresh;
    std::swap(data_, fresh);
    Load("ENG;\nNOR;\nSWE;\n", c.lines);
    // An ASSERT, since the next line dereferences TextKeys(), which is null when nothing is
    // loaded.
    ASSERT_TRUE(data_.ReferenceLoaded()) << c.lines;
    EXPECT_EQ(data_.TextKeys()->Count(), c.keys) << c.lines;
    EXPECT_EQ(DisplayNames(), c.names) << c.lines;
  }
}

TEST_F(CfgParseTest, TextKeysAreFoundIgnoringCase) {
  Load("ENG;\n", "Some_Key;x\nТэг;x\n");
  const tStrings& keys = *data_.TextKeys();
  EXPECT_GE(keys.IndexOfName("SOME_KEY"), 0);
  EXPECT_GE(keys.IndexOfName(Utf8ToCp866("ТЭГ")), 0);
  // A name is matched whole: "SOME" only begins Some_Key, so it is not found.
  EXPECT_EQ(keys.IndexOfName("SOME"), -1);
}

TEST_F(CfgParseTest, MalformedTextLinesEndTheLoadWithNothingLoaded) {
  struct Case {
    const char* lines;
    const char* message;
  };
  // A tag's line needs a second ";" where another key gets by with one: KEY;x passes and
  // ENG;England fails. The bad line is the second in each case, as the check of error.Line
  // expects.
  const Case cases[] = {
      {"ENG;England;\n  just words\n",
       "Странная строка - без \";\" в файле text.csv - \"  just words\""},
      {"KEY;x\nENG;England\n",
       "Странная строка - с одним \";\" в файле text.csv - \"ENG;England\""},
      // The comment is cut before the second ";" is looked for; the raw line is shown.
      {"KEY;x\neng;England # x;\n",
       "Странная строка - с одним \";\" в файле text.csv - \"eng;England # x;\""},
  };
  for (const Case& c : cases) {
    // No swap is needed here: a failed load leaves data_ empty for the next case.
    WriteFile("country.csv", "ENG;\n");
    WriteFile("text.csv", c.lines);
    std::string output;
    try {
      output = ProgressOf([&](tReferenceProgress& p) { data_.LoadReferenceData(source_, p); });
      ADD_FAILURE() << "no error for " << c.lines;
    } catch (const EError& error) {
      EXPECT_EQ(Cp866ToUtf8(error.Message), c.message);
      // The line of text.csv is kept with the error.
      EXPECT_EQ(error.File, "text.csv");
      EXPECT_EQ(error.Line, 2) << c.lines;
    }
    ExpectNothingLoaded();
  }
}

TEST_F(CfgParseTest, AMissingFileRaisesTheStreamErrorWithItsFullPath) {
  // Only text.csv is there, so the error must come from country.csv, which is read first.
  WriteFile("text.csv", "ENG;England;\n");
  try {
    ProgressOf([&](tReferenceProgress& p) { data_.LoadReferenceData(source_, p); });
    ADD_FAILURE() << "no error";
  } catch (const EStreamException& error) {
    EXPECT_EQ(error.Status, -2);
    std::string path = std::string(kFolder) + "/country.csv";
    EXPECT_NE(error.Message.find(path), std::string::npos) << error.Message;
  }
  ExpectNothingLoaded();
}

TEST_F(CfgParseTest, LoadsOncePerFree) {
  WriteFile("country.csv", "ENG;\nNOR;\n");
  WriteFile("text.csv", "ENG;England;\n");
  // NOR is reported only after text.csv is read, since any line of it could still name the tag.
  // The 2 is the line of NOR in country.csv.
  const std::string once =
      "reading country.csv\ntags 2\nreading text.csv\nkeys 1\nnameless NOR country.csv:2\nloaded\n";
  EXPECT_EQ(ProgressOf([&](tReferenceProgress& p) { data_.LoadReferenceData(source_, p); }), once);
  EXPECT_EQ(ProgressOf([&](tReferenceProgress& p) { data_.LoadReferenceData(source_, p); }), "");
  data_.FreeReferenceData();
  ExpectNothingLoaded();
  EXPECT_EQ(ProgressOf([&](tReferenceProgress& p) { data_.LoadReferenceData(source_, p); }), once);
  EXPECT_TRUE(data_.ReferenceLoaded());
}

TEST_F(CfgParseTest, FindsTheFilesIgnoringTheCaseOfTheirNames) {
  WriteFile("COUNTRY.CSV", "ENG;\n");
  WriteFile("Text.Csv", "ENG;England;\n");
  ProgressOf([&](tReferenceProgress& p) { data_.LoadReferenceData(source_, p); });
  EXPECT_EQ(DisplayNames(), (Names{{"ENG", "England"}}));
}

TEST_F(CfgParseTest, PrefersTheExactName) {
  // In listing order "Country.csv" comes before "country.csv", so taking the first match that
  // ignores case would give FRA.
  WriteFile("Country.csv", "FRA;\n");
  WriteFile("country.csv", "ENG;\n");
  WriteFile("text.csv", "");
  ProgressOf([&](tReferenceProgress& p) { data_.LoadReferenceData(source_, p); });
  EXPECT_EQ(Tags(), std::vector<std::string>{"ENG"});
}
