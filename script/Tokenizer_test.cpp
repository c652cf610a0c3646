/*
 * Feeds small scripts to tFileParser and checks what it cuts from them: kind, text, line and
 * column of the elements, the message for an unclosed string, and the error for a file that is not
 * there. The parser stands on its first element as soon as it is constructed, so the loops here
 * look at the current element first and call Next after. Reading ends at an end-of-file element,
 * which is recorded too, or at an exception. Most scripts go through the local Tokenize helper,
 * which turns both outcomes into plain values that a table of cases can be compared with.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "script/FileParser.h"
#include "script/ScriptFileTest.h"

namespace {

// One element as a case expects it. Only words carry text, and a quoted word keeps its quotes;
// "=", braces and the end of the file have an empty one. Columns are left out here and tested on
// their own below.
struct Elem {
  uint8_t kind;
  std::string text;  // UTF-8
  int32_t line;
  bool operator==(const Elem&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Elem.
// The kind is cast to int because a uint8_t would be streamed as a character.
void PrintTo(const Elem& e, std::ostream* os) {
  *os << int(e.kind) << " [" << e.text << "] @" << e.line;
}

constexpr uint8_t W = ElemKind::Word, Eq = ElemKind::Equals, Open = ElemKind::OpenBrace,
                  Close = ElemKind::CloseBrace, End = ElemKind::EndOfFile;

// When error is set, elems holds what was read before the throw and has no end-of-file element.
struct Tokens {
  std::vector<Elem> elems;  // up to and including the first end-of-file element
  std::string error;        // the message that stopped the reading, or empty
};

Tokens Tokenize(std::string_view script) {
  Tokens run;
  try {
    tFileParser parser(kScriptName, ScriptInMemory(script));
    for (;;) {
      // Recorded before the test for the end, so that the line number of the end is compared as
      // well.
      run.elems.push_back({parser.CurKind(), Cp866ToUtf8(parser.CurText()), parser.LineNo()});
      if (parser.CurKind() == End) break;
      parser.Next();
    }
  } catch (const EError& e) {
    run.error = MessageOf(e);
  }
  return run;
}

class TokenizerTest : public ScriptFileTest {};

}  // namespace

TEST_F(TokenizerTest, CutsElements) {
  struct Case {
    const char* name;
    std::string script;  // UTF-8, written as code page 866
    std::vector<Elem> elems;
    std::string error;
  };
  const std::string longWord(70000, 'x');  // crosses the stream's read buffer
  // The line of the end-of-file element is the count of lines read. A final line end opens no
  // further line, so "a\r\n\r\n" ends at 2, and an empty file at 0. The "#" case fails because the
  // comment is cut first, which leaves a = "x with its quote open.
  const Case cases[] = {
      {"no blanks", "a=b", {{W, "a", 1}, {Eq, "", 1}, {W, "b", 1}, {End, "", 1}}, ""},
      {"quoted value and comment",
       "name = \"two words\" # a comment",
       {{W, "name", 1}, {Eq, "", 1}, {W, "\"two words\"", 1}, {End, "", 1}},
       ""},
      {"quoted string keeps its inner blanks",
       "\"  a \t b  \"",
       {{W, "\"  a \t b  \"", 1}, {End, "", 1}},
       ""},
      {"letters right after a closing quote",
       "\"ab\"cd",
       {{W, "\"ab\"", 1}, {W, "cd", 1}, {End, "", 1}},
       ""},
      {"quote inside a word", "ab\"cd ef", {{W, "ab\"cd", 1}, {W, "ef", 1}, {End, "", 1}}, ""},
      {"two quotes", "\"\"", {{W, "\"\"", 1}, {End, "", 1}}, ""},
      {"quoted words around =",
       "\"a\"=\"b\"",
       {{W, "\"a\"", 1}, {Eq, "", 1}, {W, "\"b\"", 1}, {End, "", 1}},
       ""},
      {"braces", "{}", {{Open, "", 1}, {Close, "", 1}, {End, "", 1}}, ""},
      {"closing braces", "}}", {{Close, "", 1}, {Close, "", 1}, {End, "", 1}}, ""},
      {"braces end words",
       "a{b}c",
       {{W, "a", 1}, {Open, "", 1}, {W, "b", 1}, {Close, "", 1}, {W, "c", 1}, {End, "", 1}},
       ""},
      {"TAB separates", "a\t=\tb", {{W, "a", 1}, {Eq, "", 1}, {W, "b", 1}, {End, "", 1}}, ""},
      {"other control characters belong to words",
       "\x01"
       "a\x02 = b\rc\x7f",
       {{W, "a\x02", 1}, {Eq, "", 1}, {W, "b\rc\x7f", 1}, {End, "", 1}},
       ""},
      {"control characters between elements are skipped",
       "a=\x01\x02"
       "b",
       {{W, "a", 1}, {Eq, "", 1}, {W, "b", 1}, {End, "", 1}},
       ""},
      // A word runs up to TAB, space, "=", "{", "}", or the end of the
      // line's elements, which ends before a comment or trailing blanks.
      {"a word ends at a comment",
       "a = b#c",
       {{W, "a", 1}, {Eq, "", 1}, {W, "b", 1}, {End, "", 1}},
       ""},
      {"control characters after the last word are trimmed",
       "a = b\x01\x02\r\nc",
       {{W, "a", 1}, {Eq, "", 1}, {W, "b", 1}, {W, "c", 2}, {End, "", 2}},
       ""},
      {"control characters inside the last word stay",
       "a = b\x01"
       "c\x01\x1f\nd\x01",
       {{W, "a", 1},
        {Eq, "", 1},
        {W,
         "b\x01"
         "c",
         1},
        {W, "d", 2},
        {End, "", 2}},
       ""},
      {"blanks and control characters before a comment",
       "a \x01\t# c\r\n",
       {{W, "a", 1}, {End, "", 1}},
       ""},
      {"a word running to the end of the file",
       "key = value",
       {{W, "key", 1}, {Eq, "", 1}, {W, "value", 1}, {End, "", 1}},
       ""},
      {"a quote at the end of a line",
       "a = \"b\"\r\n\"\"",
       {{W, "a", 1}, {Eq, "", 1}, {W, "\"b\"", 1}, {W, "\"\"", 2}, {End, "", 2}},
       ""},
      {"a lone CR inside a word before a comment",
       "a = b\rc# d",
       {{W, "a", 1}, {Eq, "", 1}, {W, "b\rc", 1}, {End, "", 1}},
       ""},
      {"Cyrillic words keep their case",
       "Событие = \"Да\"",
       {{W, "Событие", 1}, {Eq, "", 1}, {W, "\"Да\"", 1}, {End, "", 1}},
       ""},
      {"empty file", "", {{End, "", 0}}, ""},
      {"only a comment", "# nothing\r\n", {{End, "", 1}}, ""},
      {"blank and comment lines count",
       "\r\n  \r\n# c\r\n\t\r\nx",
       {{W, "x", 5}, {End, "", 5}},
       ""},
      {"trailing empty lines count", "a\r\n\r\n", {{W, "a", 1}, {End, "", 2}}, ""},
      {"lines of a block",
       "a = {\r\n  b = c\r\n}\r\n",
       {{W, "a", 1},
        {Eq, "", 1},
        {Open, "", 1},
        {W, "b", 2},
        {Eq, "", 2},
        {W, "c", 2},
        {Close, "", 3},
        {End, "", 3}},
       ""},
      {"LF-only line ends end lines too",
       "a = b\nc = d\n",
       {{W, "a", 1}, {Eq, "", 1}, {W, "b", 1}, {W, "c", 2}, {Eq, "", 2}, {W, "d", 2}, {End, "", 2}},
       ""},
      {"a comment ends at an LF",
       "a = b\n# c = d\ne = f",
       {{W, "a", 1}, {Eq, "", 1}, {W, "b", 1}, {W, "e", 3}, {Eq, "", 3}, {W, "f", 3}, {End, "", 3}},
       ""},
      {"mixed line ends; a lone CR stays in the line",
       "a\r\nb\nc\rd\r\n",
       {{W, "a", 1}, {W, "b", 2}, {W, "c\rd", 3}, {End, "", 3}},
       ""},
      {"a long word",
       longWord + " = y",
       {{W, longWord, 1}, {Eq, "", 1}, {W, "y", 1}, {End, "", 1}},
       ""},
      {"unclosed string", "a = \"b", {}, UnclosedString(1)},
      {"a # in quotes starts a comment", "a = \"x#y\"", {}, UnclosedString(1)},
      // The elements of the line before are consumed before the bad line is read.
      {"unclosed string on a later line",
       "a = b\r\n\r\nc = \"d\r\n",
       {{W, "a", 1}, {Eq, "", 1}, {W, "b", 1}},
       UnclosedString(3)},
      {"the error comes before any element of its line", "a = b \"c", {}, UnclosedString(1)},
  };
  for (const Case& c : cases) {
    Tokens run = Tokenize(c.script);
    EXPECT_EQ(run.elems, c.elems) << c.name;
    EXPECT_EQ(run.error, c.error) << c.name;
  }
}

// Calling Next at the end must be harmless: the parser finds no more lines, reports the end again
// and leaves the line number alone.
TEST_F(TokenizerTest, EndOfFileRepeats) {
  for (const char* script : {"", "a\r\n\r\n\r\n"}) {
    tFileParser parser(kScriptName, ScriptInMemory(script));
    // Steps over the "a" of the second script. The empty script is at its end from the start.
    if (parser.CurKind() == W) parser.Next();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(parser.CurKind(), End) << script;
      EXPECT_EQ(parser.CurText(), "");
      // script[0] is the terminating NUL for the empty script, which gives 0; the other has three
      // line ends and so three lines, two of them blank.
      EXPECT_EQ(parser.LineNo(), script[0] ? 3 : 0);
      parser.Next();
    }
  }
}

TEST_F(TokenizerTest, MissingFileIsAStreamError) {
  const std::string path = (std::filesystem::path(dir_) / "missing.txt").string();
  try {
    // This constructor opens the file itself, so the exception comes before any call of Next.
    tFileParser parser(kScriptName, path);
    FAIL() << "opened a missing file";
  } catch (const EStreamException& e) {
    EXPECT_EQ(e.Status, -2);
    EXPECT_NE(MessageOf(e).find("Ошибка открытия файла \"" + path + "\"."), std::string::npos)
        << MessageOf(e);
  }
}

// Every element knows the column of its first byte on its line; the end of
// the file has none.
TEST_F(TokenizerTest, ElementsKnowTheirColumns) {
  struct Case {
    std::string script;
    std::vector<int32_t> columns;
  };
  // Columns count from 1 and a TAB takes one. In the second case the TAB and space put "{" at 3
  // and "a" at 4; the quoted word covers 8 to 12, quotes included, so "}" is at 13 and "d" at 14.
  // The closing 0 is the end of the file.
  const Case cases[] = {
      {"a=b", {1, 2, 3, 0}},
      {"\t {a = \"b c\"}d", {3, 4, 6, 8, 13, 14, 0}},
      {"x\r\n  = # y\r\n\r\n{}", {1, 3, 1, 2, 0}},
      {"a\n  b\n", {1, 3, 0}},
  };
  for (const Case& c : cases) {
    tFileParser parser(kScriptName, Write(c.script));
    std::vector<int32_t> columns;
    for (;;) {
      columns.push_back(parser.CurColumn());
      if (parser.CurKind() == End) break;
      parser.Next();
    }
    EXPECT_EQ(columns, c.columns) << c.script;
  }
}
