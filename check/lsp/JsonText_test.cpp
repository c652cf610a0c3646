/*
 * Checks the JSON string writer by parsing its output back, and by one exact text, since parsing
 * cannot tell which escape was written.
 */
#include "check/lsp/JsonText.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

TEST(JsonTextTest, StringsReadBackAsTheyWere) {
  for (std::string text : {"", "plain", "\"quoted\" \\ back", "\x01\t\n\r\x1f", "\xd0\xb4 \x7f"}) {
    std::string out;
    AppendJsonString(out, text);
    EXPECT_EQ(nlohmann::json::parse(out).get<std::string>(), text) << out;
  }
  std::string out;
  AppendJsonString(out, "a\"\n");
  EXPECT_EQ(out, R"("a\"\u000a")");
}

}  // namespace
