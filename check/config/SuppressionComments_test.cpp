#include "check/config/SuppressionComments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct tFound {
  int32_t Line;
  bool WholeFile;
  std::vector<std::string> Words;
  bool operator==(const tFound&) const = default;
};

std::vector<tFound> Found(std::string_view bytes) {
  std::vector<tFound> found;
  for (const tSuppressionComment& comment : FindSuppressionComments(bytes))
    found.push_back({comment.Line, comment.WholeFile, comment.Words});
  return found;
}

TEST(SuppressionComments, FindsEachDirectiveAtItsLine) {
  const struct {
    std::string Bytes;
    std::vector<tFound> Found;
  } cases[] = {
      {"# evcheck: ignore EVC013", {{1, false, {"EVC013"}}}},
      {"a = b # evcheck: ignore EVC013, EVC020 unknown-religion\r\n",
       {{1, false, {"EVC013", "EVC020", "unknown-religion"}}}},
      {"#evcheck:ignore", {{1, false, {}}}},
      {"\t#\tevcheck:\tignore ,, \r", {{1, false, {}}}},
      {"event = {\n  # evcheck: ignore-file EVC020,EVC013\n}", {{2, true, {"EVC020", "EVC013"}}}},
      // Words end at a further comment mark; one may come before the directive.
      {"# evcheck: ignore EVC013 # it is meant", {{1, false, {"EVC013"}}}},
      {"# note # evcheck: ignore EVC013", {{1, false, {"EVC013"}}}},
      // No directive.
      {"# evcheck: ignores EVC013", {}},
      {"# evcheck: ignore-files EVC013", {}},
      {"# evcheck: disable EVC013", {}},
      {"# evcheck ignore EVC013", {}},
      {"# EVCHECK: ignore EVC013", {}},
      {"evcheck: ignore EVC013", {}},
      {"", {}},
      // Lines end at LF, with or without CR; a lone CR stays in its line.
      {"a\r\nb\nc\rd # evcheck: ignore A\n\n# evcheck: ignore B\n# evcheck: ignore-file C",
       {{3, false, {"A"}}, {5, false, {"B"}}, {6, true, {"C"}}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Found(c.Bytes), c.Found) << c.Bytes;
    // The same, whatever pieces a stream hands the bytes out in.
    tSuppressionScanner scanner;
    for (char byte : c.Bytes) scanner.Feed(std::string_view(&byte, 1));
    std::vector<tFound> found;
    for (const tSuppressionComment& comment : scanner.Done())
      found.push_back({comment.Line, comment.WholeFile, comment.Words});
    EXPECT_EQ(found, c.Found) << c.Bytes;
  }
}

// Of a line of megabytes, only the first kilobytes of its comment are kept:
// a directive there is found, words past them are not read.
TEST(SuppressionComments, ALongLineKeepsOnlyTheStartOfItsComment) {
  const std::string words(10'000, 'x');
  const std::string bytes = std::string(1'000'000, 'a') + " # evcheck: ignore EVC013 " + words +
                            " EVC020\n# evcheck: ignore-file EVC001";
  const std::vector<tFound> found = Found(bytes);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].Line, 1);
  ASSERT_EQ(found[0].Words.size(), 2u);
  EXPECT_EQ(found[0].Words[0], "EVC013");
  EXPECT_LT(found[0].Words[1].size(), 4096u);
  EXPECT_EQ(found[1], (tFound{2, true, {"EVC001"}}));
}

}  // namespace
