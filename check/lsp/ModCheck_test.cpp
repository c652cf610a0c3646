/*
 * Runs one small mod in a temporary folder through the same tModCheck object several times,
 * changing a buffer or a file between runs. The stages build on each other: the buffer set for the
 * events file stays in place to the end, while evcheck.toml is written twice. Results are looked
 * up in the outcome's diagnostics by path in the mod.
 */
#include "check/lsp/ModCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "library/TestTempDir.h"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is flushed and closed before the next check reads it.
// Binary mode keeps "\r\n" as given.
void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The editor's view follows the mod's evcheck.toml and suppression comments,
// buffers included, and reads the file again on every check; a file with a
// problem shows it at its line, and the mod is checked as if it had none.
TEST(ModCheck, FollowsTheModsSuppressionsAndItsFile) {
  test_support::TempDir dir;
  Write(dir.Path() / "country.csv", "SWE;\r\n");
  Write(dir.Path() / "text.csv", "SWE;Sweden;\r\nK;k\r\n");
  const std::string events =
      "event = {\r\n  id = 1\r\n  country = SWE\r\n  random = yes\r\n  name = MISSING1\r\n"
      "  desc = K\r\n}\r\n"
      "event = {\r\n  id = 2\r\n  country = SWE\r\n  random = yes\r\n  name = K\r\n"
      "  desc = MISSING2\r\n}\r\n";
  Write(dir.Path() / "Events" / "a.txt", events);
  tModCheck mod(dir.Path().string());
  const tCheckSettings settings;
  auto diagnostics = [&](const std::string& path) {
    const tCheckOutcome outcome = mod.Run(settings);
    auto found = outcome.Diagnostics.find(path);
    return found == outcome.Diagnostics.end() ? std::string() : found->second;
  };
  ASSERT_NE(diagnostics("Events/a.txt").find("MISSING1"), std::string::npos);

  std::string buffer = events;
  // 8 is the length of "MISSING1", so the suppression ends that line alone and event 2 must still
  // be reported.
  buffer.insert(buffer.find("MISSING1") + 8, " # evcheck: ignore EVC020");
  mod.SetBuffer("Events/a.txt", {buffer, {}});
  std::string shown = diagnostics("Events/a.txt");
  EXPECT_EQ(shown.find("MISSING1"), std::string::npos) << shown;
  EXPECT_NE(shown.find("MISSING2"), std::string::npos) << shown;

  Write(dir.Path() / "evcheck.toml", "ignore = ['text-missing']\n");
  EXPECT_EQ(diagnostics("Events/a.txt"), "");

  Write(dir.Path() / "evcheck.toml", "\nignore = ['text-mising']\n");
  const tCheckOutcome outcome = mod.Run(settings);
  ASSERT_TRUE(outcome.Diagnostics.contains("evcheck.toml"));
  EXPECT_EQ(outcome.Diagnostics.at("evcheck.toml"),
            "[{\"range\":{\"start\":{\"line\":1,\"character\":0},\"end\":{\"line\":2,\"character\":"
            "0}},\"severity\":1,\"source\":\"evcheck\",\"message\":\"key 'ignore': unknown rule "
            "'text-mising' (see --list-rules)\"}]");
  // Only MISSING2 can be expected here, since the buffer still suppresses MISSING1.
  EXPECT_NE(outcome.Diagnostics.at("Events/a.txt").find("MISSING2"), std::string::npos);
}

}  // namespace
