#include "check/html/HtmlText.h"

#include <gtest/gtest.h>

#include "check/JsonStream.h"

namespace {

// Texts a mod may hold to break out of where the page puts them.
constexpr std::string_view kHostile[] = {
    "<script>alert(1)</script>",
    "</script><script>alert(1)</script>",
    "\"><img src=x onerror=alert(1)>",
    "' onmouseover='alert(1)",
    "javascript:alert(1)",
    "<!--<script>",
    "&lt;script&gt;",
    "a\x01\x1b[31m\x7f\xc2\x9b"
    "b",
    "\xff\xfe<b>",
    "\xe2\x80\xa8\xe2\x80\xa9",
};

}  // namespace

// Text and attribute values: no markup character survives, controls are
// "?" and broken UTF-8 is U+FFFD.
TEST(HtmlText, EscapesEveryMarkupCharacter) {
  const struct {
    std::string_view In, Out;
  } kCases[] = {
      {"plain Текст", "plain Текст"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"\"><img src=x onerror=alert(1)>", "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"},
      {"' onmouseover='x", "&#39; onmouseover=&#39;x"},
      {"&lt;", "&amp;lt;"},
      {"a\x01"
       "b\x7f"
       "c\xc2\x9b"
       "d",
       "a?b?c?d"},
      {"\xff<", "\xef\xbf\xbd&lt;"},
  };
  for (const auto& test : kCases) EXPECT_EQ(HtmlText(test.In), test.Out) << test.In;
  for (std::string_view hostile : kHostile) {
    const std::string escaped = HtmlText(hostile);
    for (char c : {'<', '>', '"', '\''}) EXPECT_EQ(escaped.find(c), std::string::npos) << hostile;
    for (char c : escaped) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << hostile;
  }
}

// Script data: JSON that no text can end or comment out, and that reads back
// as the same texts.
TEST(HtmlText, KeepsScriptDataInsideItsBlock) {
  for (std::string_view hostile : kHostile) {
    const tJson value = {{"text", hostile}, {hostile, {hostile}}};
    const std::string json = value.dump(-1, ' ', false, tJson::error_handler_t::replace);
    std::string data;
    AppendScriptData(data, json);
    for (std::string_view forbidden : {"<", ">", "&", "\xe2\x80\xa8", "\xe2\x80\xa9"})
      EXPECT_EQ(data.find(forbidden), std::string::npos) << hostile;
    EXPECT_EQ(tJson::parse(data), tJson::parse(json)) << hostile;
  }
}
