#include "script/FileParse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "library/Streams.h"
#include "script/ScriptFileTest.h"
#include "script/StreamLines.h"

namespace {

// A tree in one line: key@line=value or key@line{children}, blocks separated
// by blanks; texts in UTF-8. Checks the fields every block must agree on.
std::string Render(const tBlockList& blocks) {
  std::string out;
  for (const tBlock& block : blocks) {
    EXPECT_EQ(block.FileName(), kScriptName);
    if (!out.empty()) out += ' ';
    out += Cp866ToUtf8(block.Key) + "@" + std::to_string(block.Line);
    if (block.Compound()) {
      EXPECT_EQ(block.Value, "") << block.Key;
      out += "{" + Render(*block.Children) + "}";
    } else {
      out += "=" + Cp866ToUtf8(block.Value);
    }
  }
  return out;
}

std::string Unexpected(const std::string& expectation, int line, int code) {
  return "Неожиданное появление элемнта файла. Ожидается " + expectation + ". Файл \"" +
         kScriptName + "\", строка " + std::to_string(line) + ", код элемента " +
         std::to_string(code) + ".";
}
const std::string kWord = "слово", kEquals = "\"=\"", kWordOrClose = "слово или \"}\"";

struct Outcome {
  std::string tree;   // rendered blocks when parsing succeeds
  std::string error;  // the message otherwise
  std::string errorClass;
  std::string range;  // the error's, as RangeText gives it
};

// "LINE:COLUMN-LINE:COLUMN", or the line alone when there are no columns.
std::string RangeText(const tTextRange& range) {
  if (!range.HasColumns()) return std::to_string(range.Line);
  return std::to_string(range.Line) + ":" + std::to_string(range.Column) + "-" +
         std::to_string(range.EndLine) + ":" + std::to_string(range.EndColumn);
}

Outcome Parse(const std::string& path) {
  Outcome outcome;
  try {
    outcome.tree = Render(ParseBlockFile(kScriptName, path)->Blocks());
  } catch (const ESException& e) {
    outcome.error = MessageOf(e);
    outcome.errorClass = e.ClassName();
    outcome.range = RangeText(e.Range);
  }
  return outcome;
}

class FileParseTest : public ScriptFileTest {};

}  // namespace

TEST_F(FileParseTest, BuildsBlocks) {
  struct Case {
    std::string script;  // UTF-8, written as code page 866
    std::string tree;
  };
  const Case cases[] = {
      {"a = b", "a@1=b"},
      {"Event = { ID = 5 }", "event@1{id@1=5}"},
      {"a = {}", "a@1{}"},
      {"a = { b = }", "a@1{b@1=}"},
      {"a =", "a@1="},
      {"a = b c = d", "a@1=b c@1=d"},
      {"a = 1 a = 2 A = 3", "a@1=1 a@1=2 a@1=3"},
      {"x = { a = } y = z", "x@1{a@1=} y@1=z"},
      {"", ""},
      {"# only\r\n# comments\r\n", ""},
      // Keys are lower-cased, Cyrillic ones too; values keep their case.
      {"EvEnT = YES", "event@1=YES"},
      {"СОБЫТИЕ = Да ЁЖ = Ёж", "событие@1=Да ёж@1=Ёж"},
      {"\"Key A\" = \"Value B\"", "\"key a\"@1=\"Value B\""},
      {"id=$1F", "id@1=$1F"},
      // A key's line is where the key stands, not where its value does.
      {"\r\n\r\na\r\n=\r\nb", "a@3=b"},
      {"event = {\r\n  id = 1\r\n\r\n  trigger = {\r\n    and = { a = b }\r\n  }\r\n}\r\n"
       "event = { id = 2 }",
       "event@1{id@2=1 trigger@4{and@5{a@5=b}}} event@8{id@8=2}"},
      // LF-only line ends are line ends too.
      {"a = { b = c }\nd = e\n", "a@1{b@1=c} d@2=e"},
      {"a = b\n# a comment\nc = d", "a@1=b c@3=d"},
      {"a = {\n b = c\n}", "a@1{b@2=c}"},
  };
  for (const Case& c : cases) {
    Outcome outcome = Parse(Write(c.script));
    EXPECT_EQ(outcome.error, "") << c.script;
    EXPECT_EQ(outcome.tree, c.tree) << c.script;
  }
}

// Keys are lower-cased by the system's table, whatever their bytes: each
// byte that can stand in a word, at the first, the last and the middle
// places of keys shorter than, just as long as, and longer than eight
// bytes, the last key right at the end of the file; read whole and line by
// line.
TEST_F(FileParseTest, KeysAreLowerCasedWhateverTheirBytes) {
  std::vector<std::string> keys;
  for (int b = 0x21; b < 0x100; ++b) {
    const char c = static_cast<char>(b);
    if (c == '=' || c == '{' || c == '}' || c == '"' || c == '#') continue;
    for (std::size_t size : {1, 2, 7, 8, 9, 15, 16, 17})
      for (std::size_t place : {std::size_t{0}, size / 2, size - 1}) {
        std::string key(size, 'k');
        key[place] = c;
        keys.push_back(key);
      }
  }
  std::string script;
  for (const std::string& key : keys) script += key + " = v\r\n";
  script += "EnD=";
  keys.push_back("EnD");
  const std::string path = WriteBytes(script);
  for (std::size_t limit : {std::size_t{0}, kWholeTreeLimit}) {
    std::vector<std::string> read;
    VisitBlocks(
        kScriptName, path, [&](const tBlock& block) { read.emplace_back(block.Key); }, limit);
    ASSERT_EQ(read.size(), keys.size()) << limit;
    for (std::size_t i = 0; i < keys.size(); ++i)
      ASSERT_EQ(read[i], LowerCase866(keys[i])) << limit << " " << Cp866ToUtf8(keys[i]);
  }
}

// Each block in file order as "key@LINE:COLUMN", then "=value@LINE:COLUMN"
// or "{@LINE:COLUMN" for a list; columns count the bytes of the line.
std::string Places(const tBlockList& blocks) {
  std::string out;
  for (const tBlock& block : blocks) {
    const tTextRange key = block.KeyRange(), value = block.ValueRange();
    EXPECT_EQ(key.EndColumn - key.Column, static_cast<int32_t>(block.Key.size()));
    out += " " + Cp866ToUtf8(block.Key) + "@" + std::to_string(key.Line) + ":" +
           std::to_string(key.Column);
    if (block.Compound()) {
      EXPECT_EQ(value.EndColumn, value.Column + 1) << "a list's range is its brace";
      out += "{@" + std::to_string(value.Line) + ":" + std::to_string(value.Column);
      out += Places(*block.Children);
    } else if (value.Line > 0) {
      EXPECT_EQ(value.EndColumn - value.Column, static_cast<int32_t>(block.Value.size()));
      out += "=" + Cp866ToUtf8(block.Value) + "@" + std::to_string(value.Line) + ":" +
             std::to_string(value.Column);
    }
  }
  return out;
}

TEST_F(FileParseTest, BlocksKnowWhereTheirKeyAndValueStand) {
  struct Case {
    std::string script;  // UTF-8, written as code page 866
    std::string places;
  };
  const Case cases[] = {
      {"a = b", " a@1:1=b@1:5"},
      {"\t  Key=\"v w\"\tc = { d = 1 }", " key@1:4=\"v w\"@1:8 c@1:14{@1:18 d@1:20=1@1:24"},
      // A value or a brace may stand on a later line than its key.
      {"a =\r\n\r\n  b", " a@1:1=b@3:3"},
      {"x = {\r\n  y = 2\r\n}", " x@1:1{@1:5 y@2:3=2@2:7"},
      {"x =\n{ y = 2 }", " x@1:1{@2:1 y@2:3=2@2:7"},
      // Code page 866 takes one byte a letter.
      {"СОБЫТИЕ = Да", " событие@1:1=Да@1:11"},
      {"a = b # c = d\r\n  e = \"f\"g = h", " a@1:1=b@1:5 e@2:3=\"f\"@2:7 g@2:10=h@2:14"},
      {"a =", " a@1:1"},
      {"a = { b = }", " a@1:1{@1:5 b@1:7"},
  };
  for (const Case& c : cases) {
    const std::string path = Write(c.script);
    EXPECT_EQ(Places(ParseBlockFile(kScriptName, path)->Blocks()), c.places) << c.script;
    std::string visited;
    VisitBlocks(
        kScriptName, path, [&](const tBlock& block) { visited += Places(tBlockList(&block, 1)); },
        0);
    EXPECT_EQ(visited, c.places) << "read line by line: " << c.script;
  }
}

TEST_F(FileParseTest, ReportsTheFirstSyntaxError) {
  struct Case {
    std::string script;
    std::string error;
    std::string range;
  };
  // The range is the offending element's; the end of the file has none.
  const Case cases[] = {
      {"a b", Unexpected(kEquals, 1, 0), "1:3-1:4"},
      {"a = {\r\n  b {", Unexpected(kEquals, 2, 2), "2:5-2:6"},
      {"a = { b }", Unexpected(kEquals, 1, 3), "1:9-1:10"},
      {"a", Unexpected(kEquals, 1, 4), "1"},
      {"= b", Unexpected(kWord, 1, 1), "1:1-1:2"},
      {"{ a = b }", Unexpected(kWord, 1, 2), "1:1-1:2"},
      {"a = b\r\n}", Unexpected(kWord, 2, 3), "2:1-2:2"},
      {"a = }", Unexpected(kWord, 1, 3), "1:5-1:6"},
      {"a = = b", Unexpected(kWord, 1, 1), "1:5-1:6"},
      {"x = { a = = }", Unexpected(kWordOrClose, 1, 1), "1:11-1:12"},
      {"x = {\t{ } }", Unexpected(kWordOrClose, 1, 2), "1:7-1:8"},
      {"\t a \"b\"", Unexpected(kEquals, 1, 0), "1:5-1:8"},
      // An unclosed list is found at the end, on the last line, blank and comment lines included.
      {"a = { b = c\r\n\r\n# end\r\n", Unexpected(kWordOrClose, 3, 4), "3"},
      {"a = {\r\n  b = {\r\n", Unexpected(kWordOrClose, 2, 4), "2"},
      {"a = {\n b = c\n", Unexpected(kWordOrClose, 2, 4), "2"},
      // The range of an unclosed string is its opening quote.
      {"a = b\r\nc = \"d", UnclosedString(2), "2:5-2:6"},
      {"a = { b = \"#\" }", UnclosedString(1), "1:11-1:12"},
      {"  x = \"a\" \"b", UnclosedString(1), "1:11-1:12"},
  };
  for (const Case& c : cases) {
    Outcome outcome = Parse(Write(c.script));
    EXPECT_EQ(outcome.tree, "") << c.script;
    EXPECT_EQ(outcome.error, c.error) << c.script;
    EXPECT_EQ(outcome.errorClass, "EError") << c.script;
    EXPECT_EQ(outcome.range, c.range) << c.script;
  }
}

TEST_F(FileParseTest, MessageIsCodePage866) {
  try {
    ParseBlockFile(kScriptName, Write("a b"));
    FAIL() << "parsed";
  } catch (const EError& e) {
    EXPECT_EQ(e.Message, std::string(Ru<"Неожиданное появление элемнта файла. Ожидается \"=\". "
                                        "Файл \"Events\\t.txt\", строка 1, код элемента 0.">()));
  }
}

TEST_F(FileParseTest, ReadsFromPathAndShowsTheGivenName) {
  const std::string path = Write("a = { b = c }", "other.txt");
  auto blocks = ParseBlockFile(kScriptName, path);
  ASSERT_EQ(blocks->Count(), 1);
  const tBlock* block = blocks->ItemAt(0);
  EXPECT_EQ(block->FileName(), kScriptName);
  EXPECT_EQ(block->Children->ItemAt(0)->File, block->File) << "one name shared by a file's blocks";

  EXPECT_EQ(ParseBlockFile(path)->ItemAt(0)->FileName(), path);
}

TEST_F(FileParseTest, MissingFileIsAStreamError) {
  EXPECT_THROW(ParseBlockFile(kScriptName, (std::filesystem::path(dir_) / "missing.txt").string()),
               EStreamException);
}

TEST_F(FileParseTest, ListsHoldAtMostTheCollectionLimit) {
  auto list = [](int count) {
    std::string script;
    for (int i = 0; i < count; ++i) script += "k = v\r\n";
    return script;
  };
  struct Case {
    std::string script;
    int16_t count;  // blocks in the innermost list, or -1 for the overflow
  };
  const Case cases[] = {
      {list(MaxCollectionSize), MaxCollectionSize},
      {list(MaxCollectionSize + 1), -1},
      {"a = {\r\n" + list(MaxCollectionSize) + "}", MaxCollectionSize},
      {"a = {\r\n" + list(MaxCollectionSize + 1) + "}", -1},
  };
  for (const Case& c : cases) {
    const bool nested = c.script[0] == 'a';
    const std::string path = Write(c.script);
    if (c.count < 0) {
      Outcome outcome = Parse(path);
      EXPECT_EQ(outcome.errorClass, "ECollectionException") << nested;
      EXPECT_EQ(outcome.error, "Переполнение коллекции") << nested;
      continue;
    }
    auto blocks = ParseBlockFile(kScriptName, path);
    const tBlockList& inner = nested ? *blocks->ItemAt(0)->Children : blocks->Blocks();
    ASSERT_EQ(inner.Count(), c.count) << nested;
    EXPECT_EQ(inner.ItemAt(c.count - 1)->Line, c.count + (nested ? 1 : 0));
  }
}

namespace {

// Every block visited, read whole or line by line; when the file fails,
// those visited before the failure.
Outcome Visit(const std::string& path, std::size_t wholeTreeLimit) {
  Outcome outcome;
  std::string visited;
  try {
    VisitBlocks(
        kScriptName, path,
        [&](const tBlock& block) {
          if (!visited.empty()) visited += ' ';
          visited += Render(tBlockList(&block, 1));
        },
        wholeTreeLimit);
    outcome.tree = visited;
  } catch (const ESException& e) {
    outcome.tree = visited;
    outcome.error = MessageOf(e);
    outcome.errorClass = e.ClassName();
    outcome.range = RangeText(e.Range);
  }
  return outcome;
}

}  // namespace

TEST_F(FileParseTest, VisitBlocksSeesTheBlocksParseBlockFileBuilds) {
  std::string full;
  for (int i = 0; i < MaxCollectionSize; ++i) full += "k = v\r\n";
  std::string spanning;
  for (int i = 0; i < 12000; ++i) spanning += "Bb = " + std::to_string(i) + "\r\n";
  struct Case {
    std::string script;
    // For a file that fails: a file of the blocks visited before the failure.
    std::string before = {};
  };
  const Case cases[] = {
      {""},
      {"a = b"},
      {"event = {\r\n  id = 1\r\n  trigger = { and = { a = b } }\r\n}\r\nevent = { id = 2 } x ="},
      {"a = { b = c } d = { e = { f = g } } h = i"},
      // Blocks over several lines, and a block that starts on the line
      // where the one before it ends; line ends of every kind.
      {"\r\n\r\na\r\n=\r\nb"},
      {"a = { b = c\r\n} d = { e = f\n}\n\ng = \"h\" # i\r\nj = k\r"},
      {"a = x\ry\r\r\nb = z\n"},
      // Words ending at a comment, before trailing control characters, and
      // with control characters inside, at line ends and the file's end.
      "a = b#c\r\nd = e\x01\x02\r\nf = g\x01h\x01\ni = {j = k}\x01# l\nm = n\x01o",
      // A line longer than the stream's buffer, and a CR LF split between
      // two fills of it.
      {"a = { " + std::string(70000, 'x') + " = y }\r\nb = c"},
      {std::string(tDosStream::BufferSize - 1, ' ') + "\r\na = b"},
      // Lines copied into the reader's chunks: a line that fills one
      // exactly, a line longer than one after short lines, a block whose
      // lines span several, a CR at a chunk's last byte; keys are
      // lower-cased in their copies.
      {"A = " + std::string(tStreamLines::kChunkSize - 5, 'x') + "\r\nB = c"},
      {"a = b\r\nC = d\r\n" + std::string(tStreamLines::kChunkSize / 2, ' ') +
       "\r\nE = " + std::string(tStreamLines::kChunkSize + 10, 'y') + "\r\nF = g"},
      {"A = {\r\n" + spanning + "}\r\nH = i"},
      {"A = " + std::string(tStreamLines::kChunkSize - 6, 'x') + "\r\r\nB = c\r\n" +
       std::string(tStreamLines::kChunkSize - 7, ' ') + "D = e\r\r\nF = g"},
      // Errors after complete top-level blocks. A block is complete once the
      // element after it has been read: a line that fails to be cut keeps
      // the block before it from being visited.
      {"a = { b = c }\r\nd = e\r\n}", "a = { b = c }\r\nd = e"},
      {"a = { b = c }\r\nd = \"e", ""},
      {"a = { b = c } d = \"e", ""},
      {"a = b\r\nc = {\r\n", "a = b"},
      {"a = b c = d\r\n= e", "a = b c = d"},
      // The top level still holds at most the collection limit.
      {full},
      {full + "k = v", full},
  };
  for (const Case& c : cases) {
    const std::string path = Write(c.script);
    const Outcome parsed = Parse(path);
    const std::size_t limits[] = {0, kWholeTreeLimit};
    Outcome visited[std::size(limits)];
    for (std::size_t i = 0; i < std::size(limits); ++i) visited[i] = Visit(path, limits[i]);
    const std::string expected = parsed.error.empty() ? parsed.tree : Parse(Write(c.before)).tree;
    for (std::size_t i = 0; i < std::size(limits); ++i) {
      const std::string shown = std::to_string(limits[i]) + " " + c.script.substr(0, 40);
      EXPECT_EQ(visited[i].tree, expected) << shown;
      EXPECT_EQ(visited[i].error, parsed.error) << shown;
      EXPECT_EQ(visited[i].errorClass, parsed.errorClass) << shown;
    }
  }
}

// A block joins its list when it is complete, after the element that follows
// it has been read: a fault found up to then wins over the full list.
TEST_F(FileParseTest, AFullListFailsWhenItsNextBlockIsComplete) {
  std::string full;
  for (int i = 0; i < MaxCollectionSize; ++i) full += "k = v\r\n";
  const int next = MaxCollectionSize + 1;  // the line after the full list
  struct Case {
    std::string script;
    std::string error;
  };
  const Case cases[] = {
      {full + "k = v\r\n= x", "Переполнение коллекции"},
      {full + "k = v\r\n\"open", UnclosedString(next + 1)},
      {full + "k = { b = = }", Unexpected(kWordOrClose, next, 1)},
      {full + "k = { b = c }", "Переполнение коллекции"},
      {"a = {\r\n" + full + "k = { b = = }\r\n}", Unexpected(kWordOrClose, next + 1, 1)},
      {"a = {\r\n" + full + "k = v\r\n\"open\r\n}", UnclosedString(next + 2)},
      {"a = {\r\n" + full + "k = }", "Переполнение коллекции"},
  };
  for (const Case& c : cases) {
    Outcome outcome = Parse(Write(c.script));
    EXPECT_EQ(outcome.error, c.error) << c.script.substr(c.script.size() - 20);
  }
}

// A hostile file must neither overflow the stack while it is read nor while
// its tree is freed, whether the tree is complete or the reading fails.
TEST_F(FileParseTest, NestsAMillionLevels) {
  constexpr int kDepth = 1000000;
  std::string opens, closes;
  opens.reserve(kDepth * 7);
  for (int i = 0; i < kDepth; ++i) opens += "a = {\r\n";
  closes.reserve(kDepth * 3);
  for (int i = 0; i < kDepth; ++i) closes += "}\r\n";

  auto blocks = ParseBlockFile(kScriptName, WriteBytes(opens + "b = c\r\n" + closes));
  ASSERT_EQ(blocks->Count(), 1);
  const tBlock* block = blocks->ItemAt(0);
  int depth = 0;
  while (block->Compound()) {
    ASSERT_EQ(block->Line, depth + 1);
    ASSERT_EQ(block->Children->Count(), 1);
    block = block->Children->ItemAt(0);
    ++depth;
  }
  EXPECT_EQ(depth, kDepth);
  EXPECT_EQ(std::string(block->Key) + "=" + std::string(block->Value), "b=c");
  EXPECT_EQ(block->Line, kDepth + 1);
  blocks.reset();

  // Every list is still open at the end of the file.
  Outcome unclosed = Parse(WriteBytes(opens));
  EXPECT_EQ(unclosed.error, Unexpected(kWordOrClose, kDepth, 4));
}
