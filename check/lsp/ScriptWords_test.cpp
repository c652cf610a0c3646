#include "check/lsp/ScriptWords.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The words as "text@line:start-end", one after another.
std::string Shown(const std::vector<tScriptWord>& words) {
  std::string shown;
  for (const tScriptWord& word : words)
    shown += (shown.empty() ? "" : " ") + std::string(word.Text) + "@" +
             std::to_string(word.Start.Line) + ":" + std::to_string(word.Start.Character) + "-" +
             std::to_string(word.End.Character);
  return shown;
}

TEST(ScriptWordsTest, WordsAreCutAsTheReaderCutsThemWithUtf16Columns) {
  struct tCase {
    const char* Text;
    const char* Words;
  } cases[] = {
      {"id=1001", "id@0:0-2 =@0:2-3 1001@0:3-7"},
      {"a = { b }\r\nc", "a@0:0-1 =@0:2-3 {@0:4-5 b@0:6-7 }@0:8-9 c@1:0-1"},
      {"name = \"A b\" # x = y", "name@0:0-4 =@0:5-6 \"A b\"@0:7-12"},
      // A string its line does not close runs to the line's end.
      {"name = \"A b\nc", "name@0:0-4 =@0:5-6 \"A b@0:7-11 c@1:0-1"},
      // "\u00e9" is one unit, "\U0001F600" two.
      {"\u00e9a = \U0001F600b", "\u00e9a@0:0-2 =@0:3-4 \U0001F600b@0:5-8"},
      {"a#b\n\tc", "a@0:0-1 c@1:1-2"},
  };
  for (const tCase& c : cases) EXPECT_EQ(Shown(ScriptWordsOf(c.Text)), c.Words) << c.Text;
  EXPECT_EQ(ScriptWordsOf("a = {")[2].Kind, tScriptWord::Open);
}

TEST(ScriptWordsTest, TheWordsAroundAPlaceTellWhatItIs) {
  const std::vector<tScriptWord> words = ScriptWordsOf(
      "event = {\n"
      "  id = 7\n"
      "  action_a = { command = { Type = Trigger which = 8 } }\n"
      "}\n"
      "event = { id = 9");
  // The "8" of "which", the "7" of "id", between words.
  std::optional<std::size_t> eight = WordAt(words, {2, 50});
  ASSERT_TRUE(eight);
  EXPECT_EQ(words[*eight].Text, "8");
  EXPECT_EQ(WordAt(words, {2, 51}), eight);  // right after it
  EXPECT_FALSE(WordAt(words, {2, 52}));
  EXPECT_FALSE(WordAt(words, {1, 1}));
  EXPECT_EQ(KeyOfValue(words, *eight), "which");
  EXPECT_EQ(KeyOfValue(words, *WordAt(words, {1, 2})), "");  // "id" is a key
  std::vector<tEnclosingList> lists = ListsAround(words, *eight);
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[0].Key + "," + lists[1].Key + "," + lists[2].Key, "event,action_a,command");
  EXPECT_EQ(MemberValue(words, lists[2].KeyIndex, "type"), "Trigger");
  EXPECT_EQ(MemberValue(words, lists[0].KeyIndex, "id"), "7");
  // Members of nested lists are not the list's own.
  EXPECT_EQ(MemberValue(words, lists[0].KeyIndex, "which"), "");
  EXPECT_EQ(words[ListEnd(words, lists[0].KeyIndex)].Start.Line, 3);
  // The second event is not closed: it runs to the last word.
  EXPECT_EQ(ListsAround(words, words.size()).size(), 1u);
  EXPECT_EQ(ListEnd(words, words.size() - 6), words.size() - 1);
  EXPECT_EQ(MemberValue(words, words.size() - 6, "id"), "9");
}

TEST(ScriptWordsTest, UnquotingAndLowerCasing) {
  EXPECT_EQ(Unquote("\"EVT\""), "EVT");
  EXPECT_EQ(Unquote("\"EVT"), "EVT");
  EXPECT_EQ(Unquote("EVT"), "EVT");
  EXPECT_EQ(LowerCased("Gustav VASA \u00c9\u00d7 \u0416\u0420\u0401"),
            "gustav vasa \u00e9\u00d7 \u0436\u0440\u0451");
}

}  // namespace
