#include "check/TextRendering.h"

#include <gtest/gtest.h>

#include "library/Cp866.h"
#include "model/Event.h"
#include "model/ModelTestSupport.h"

TEST(TextRendering, DecodesScriptBytesAsAsked) {
  struct Case {
    std::string bytes;
    tScriptEncoding encoding;
    std::string expected;
  };
  const Case cases[] = {
      {"plain ascii", tScriptEncoding::Cp1252, "plain ascii"},
      {"\xe9\x80\x81\x9f", tScriptEncoding::Cp1252, "é€\uFFFDŸ"},
      {"\xcf\xf0\xe8\xa8\x98", tScriptEncoding::Cp1251, "ПриЁ\uFFFD"},
      {"Пр\xf0\x9f\x98\x80", tScriptEncoding::Utf8, "Пр\U0001F600"},
      // Not UTF-8: a lone continuation, an overlong form, a surrogate, a cut sequence.
      {"a\x80z", tScriptEncoding::Utf8, "a\uFFFDz"},
      {"\xc0\xaf", tScriptEncoding::Utf8, "\uFFFD\uFFFD"},
      {"\xed\xa0\x80", tScriptEncoding::Utf8, "\uFFFD\uFFFD\uFFFD"},
      {"\xe2\x82", tScriptEncoding::Utf8, "\uFFFD\uFFFD"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecodeScriptText(c.bytes, c.encoding), c.expected) << c.expected;
}

TEST(TextRendering, ShowsEveryControlCharacterAsAQuestionMark) {
  struct Case {
    std::string utf8;
    std::string shown;
  };
  const Case cases[] = {
      {"tab\tstays, Привет €", "tab\tstays, Привет €"},
      {"esc\x1b[2J del\x7f nul" + std::string(1, '\0'), "esc?[2J del? nul?"},
      // C1: U+009B (CSI) and both ends of the range; U+00A0 and U+00C2 are letters.
      {"\u009b2J \u0080\u009f|\u00a0\u00c2\u00c2\u009b", "?2J ??|\u00a0\u00c2\u00c2?"},
      // A lone C2 at the end, or before a byte that is no C1 control, stays.
      {"end\xC2", "end\xC2"},
      {"\xC2"
       "A",
       "\xC2"
       "A"},
  };
  for (const Case& c : cases) {
    std::string out = "kept ";
    AppendPrintableUtf8(out, c.utf8);
    EXPECT_EQ(out, "kept " + c.shown) << c.shown;
  }
}

// Script text that holds controls is shown with "?" in messages, whatever
// the encoding it is decoded from.
TEST(TextRendering, MessagesShowTheControlsOfScriptTextAsQuestionMarks) {
  constexpr tMessage kText{"", "", Ru<"Ключ - %s">(), "Key %s"};
  EXPECT_EQ(tTextRendering(tLanguage::En, tScriptEncoding::Utf8).Filled(kText, {"a\u009b[2Jb\x1b"}),
            "Key a?[2Jb?");
  EXPECT_EQ(tTextRendering(tLanguage::Ru, tScriptEncoding::Cp1252).Filled(kText, {"a\x9b"}),
            "Ключ - a›");
}

// A message is shown again from what it was made of: in Russian as the
// report shows it, in English without its position, script text decoded as
// asked either way.
TEST(TextRendering, ShowsAnErrorInEitherLanguage) {
  struct Case {
    const char* script;
    const char* russian;
    const char* english;
  };
  const Case cases[] = {
      {"event = {\n  trigger = { continent = \xe9t\xe9 }\n}",
       "Некорректный континент - \"été\". Файл \"Events\\t.txt\", строка 2.",
       "\"été\" is not a continent."},
      {"event = {\n  id = 1\n  id = 2\n}",
       "Параметр события \"id\" указан повторно. Файл \"Events\\t.txt\", строка 3.",
       "The event parameter \"id\" is given a second time."},
      {"event = {\n  trigger = { and = { ai = yes } event = { } }\n}",
       "Блок триггера должен быть простым. Файл \"Events\\t.txt\", строка 2.",
       "This condition takes a plain value, not a block."},
  };
  for (const Case& c : cases) {
    // The script is written as code page 1252 bytes, as a mod of that page holds it.
    std::unique_ptr<tBlockFile> blocks = ParseBlockText(model_test::kFile, c.script);
    try {
      tEvent event(*blocks->ItemAt(0));
      ADD_FAILURE() << "no error for " << c.script;
    } catch (const EError& error) {
      EXPECT_EQ(tTextRendering(tLanguage::Ru, tScriptEncoding::Cp1252).ErrorMessage(error),
                c.russian);
      EXPECT_EQ(tTextRendering(tLanguage::En, tScriptEncoding::Cp1252).ErrorMessage(error),
                c.english);
    }
  }
}
