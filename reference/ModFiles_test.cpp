#include "reference/ModFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "library/Errors.h"
#include "library/Platform.h"
#include "library/TestTempDir.h"
#include "reference/ReferenceTestMod.h"

TEST(ModFiles, ListingOrderFoldsAsciiCaseThenTakesTheRawBytes) {
  struct Case {
    std::string a, b;
  };
  // In each case a comes before b.
  const Case cases[] = {
      {"A.txt", "b.txt"},     // letters folded: A before B
      {"b.txt", "C.txt"},     // B before C
      {"Z.txt", "_x.txt"},    // "_" (5F) after the upper-cased letters
      {"A.txt", "a.txt"},     // equal when folded: the raw bytes decide
      {"ab", "abc"},          // a prefix first
      {"Ab", "aB"},           // the raw bytes decide at the first byte that differs
      {"z.txt", "\x80.txt"},  // bytes above 7F are compared unsigned and not folded
      {"\x80x", "\xA0"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(ListingOrderLess(c.a, c.b)) << c.a << " / " << c.b;
    EXPECT_FALSE(ListingOrderLess(c.b, c.a)) << c.a << " / " << c.b;
  }
  EXPECT_FALSE(ListingOrderLess("same", "same"));
}

TEST(ModFiles, EqualityIgnoresAsciiCaseOnly) {
  EXPECT_TRUE(EqualIgnoringAsciiCase("Events", "eVENTS"));
  EXPECT_FALSE(EqualIgnoringAsciiCase("Events", "Event"));
  EXPECT_FALSE(EqualIgnoringAsciiCase("\x80", "\xA0"));  // code page 866 А and а
}

class ModFilesTest : public ReferenceTestMod {};

TEST_F(ModFilesTest, ResolvesANameToTheEntryOfItsKind) {
  for (const char* folder : {"events", "EVENTS", "Events.txt"})
    WriteFile(std::string(folder) + "/inner.txt", "");
  for (const char* file : {"EVENTS.txt", "Country.CSV", "COUNTRY.csv", "text.csv", "TEXT.CSV"})
    WriteFile(file, "");
  WriteFile("Text.csv/inner", "");  // a folder is no file
  struct Case {
    const char* name;
    bool directory;
    const char* resolved;
  };
  const Case cases[] = {
      {"Events", true, "EVENTS"},           // first of "EVENTS" and "events" in listing order
      {"events", true, "events"},           // the exact name first
      {"Events.txt", false, "EVENTS.txt"},  // the folder of that name is not a file
      {"country.csv", false, "COUNTRY.csv"},
      {"text.csv", false, "text.csv"},
      {"Text.csv", true, "Text.csv"},
      {"missing.csv", false, "missing.csv"},  // as asked, so that opening it names it
      {"country.csv", true, "country.csv"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResolveEntryName(source_, "", c.name, c.directory), c.resolved)
        << c.name << (c.directory ? " (folder)" : " (file)");
  // Inside a folder of the mod alike.
  EXPECT_EQ(ResolveEntryName(source_, "events", "INNER.TXT", false), "inner.txt");
}

TEST(ModFiles, AFolderThatCannotBeListedRaisesTheOpenErrorOfItsFullName) {
  test_support::TempDir dir;
  std::ofstream(dir.Path() / "plain") << "no folder";
  const tDiskSource source(dir.Path().string());
  EXPECT_FALSE(ListDirectorySorted(source, "plain"));
  try {
    ResolveEntryName(source, "plain", "country.csv", false);
    FAIL() << "a file was listed as a folder";
  } catch (const EStreamException& error) {
    EXPECT_EQ(error.Status, -2);
    EXPECT_EQ(error.File, (dir.Path() / "plain").string());
    EXPECT_NE(error.OSErrorCode, 0);
    EXPECT_NE(error.Message.find((dir.Path() / "plain").string() + "\""), std::string::npos)
        << error.Message;
  }
  platform::RecordOsError(0);
}
