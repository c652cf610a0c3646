/*
 * Tests the conversions between file URIs, paths on disk and paths inside a mod. The first two
 * tests need no files: one decodes URIs, the other encodes paths and decodes the result again. The
 * last resolves paths against a mod held in memory.
 */
#include "check/lsp/FileUri.h"

#include <gtest/gtest.h>

namespace {

TEST(FileUriTest, PathsOfUrisAsClientsWriteThem) {
  struct tCase {
    std::string_view Uri;
    std::optional<std::string> Path;
  } cases[] = {
      {"file:///home/a/mod/Events/x.txt", "/home/a/mod/Events/x.txt"},
      {"file:///home/a/my%20mod/%d0%b4.txt", "/home/a/my mod/\xd0\xb4.txt"},
      {"file:///home/a/%D0%B4%2a.txt", "/home/a/\xd0\xb4*.txt"},
      {"FILE://localhost/tmp/x", "/tmp/x"},
      {"file:///tmp/100%", "/tmp/100%"},
      {"file:///tmp/a.txt#frag", "/tmp/a.txt"},
      {"file://server/share/x", std::nullopt},
      {"untitled:Untitled-1", std::nullopt},
      {"file:///tmp/a%00b", std::nullopt},
#ifdef _WIN32
      {"file:///c%3A/mods/x.txt", "c:/mods/x.txt"},
      {"file:///C:/mods/x.txt", "C:/mods/x.txt"},
#endif
  };
  for (const tCase& test : cases) EXPECT_EQ(PathOfFileUri(test.Uri), test.Path) << test.Uri;
}

TEST(FileUriTest, UrisOfPathsComeBackToThem) {
  EXPECT_EQ(FileUriOf("/home/a/my mod/x#1.txt"), "file:///home/a/my%20mod/x%231.txt");
  // A round trip, so that the characters a URI gives a meaning (#, ? and %) and non-ASCII bytes
  // survive both directions together.
  for (std::string path : {"/home/a/my mod/x#1.txt", "/t/\xd0\xb4%?.txt"})
    EXPECT_EQ(PathOfFileUri(FileUriOf(path)), path);
#ifdef _WIN32
  EXPECT_EQ(FileUriOf("C:\\mods\\x.txt"), "file:///c%3A/mods/x.txt");
#endif
}

TEST(FileUriTest, FilesOfTheModAreNamedAsTheRunNamesThem) {
  tMemorySource mod("/m");
  mod.Put("Events/sweden.txt", "");
  mod.Put("country.csv", "");
  // A file the mod has takes its stored spelling, so events/SWEDEN.TXT gives Events/sweden.txt,
  // while a new file keeps the caller's. /mod/country.csv begins with the letters of /m but lies
  // outside the folder.
  struct tCase {
    std::string_view Path;
    std::optional<std::string> InMod;
  } cases[] = {
      {"/m/country.csv", "country.csv"},
      {"/m/events/SWEDEN.TXT", "Events/sweden.txt"},
      {"/m/Events/new.txt", "Events/new.txt"},
      {"/m//Events/sweden.txt", std::nullopt},
      {"/m/../x/country.csv", std::nullopt},
      {"/mod/country.csv", std::nullopt},
      {"/m", std::nullopt},
      {"/other/country.csv", std::nullopt},
  };
  for (const tCase& test : cases)
    EXPECT_EQ(ModPathOf(mod, "/m/", test.Path), test.InMod) << test.Path;
}

}  // namespace
