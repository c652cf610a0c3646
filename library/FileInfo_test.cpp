/*
 * Checks the parsing of version lines, the fallback to the program file's name, and the date and
 * time conversions. Most of it works on literal texts; one test reads real binaries through the
 * platform and compares them with values the build supplies as macros. That test therefore needs
 * the program to be built and present at EVCHECK_BINARY.
 */
#include "library/FileInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/Cp866.h"
#include "library/Platform.h"

TEST(VersionInfo, TheResourceFillsEveryField) {
  const std::string resource =
      "FixedFileVersion=2.10.300.65535\n"
      "InternalName=evcheck\n"
      "FileDescription=Проверка скриптов событий\n"
      "Дата сборки=01.02.2026\n"
      "Имя проекта=проект\n"
      "CompanyName=company\n"
      "LegalCopyright=(c)\n"
      "OriginalFilename=evcheck.bin\n"
      "FileVersion=2.10\n"
      "ProductName=product\n"
      "ProductVersion=2\n"
      "Unknown=ignored\n"
      "a line without an equals sign\n";
  // The program file has another name on purpose: with a resource present it must not influence
  // InternalName.
  TFileVersionInfo info = ParseVersionInfo(resource, "/usr/bin/other");
  EXPECT_EQ(info.Major, 2);
  EXPECT_EQ(info.Minor, 10);
  EXPECT_EQ(info.Release, 300);
  // 65535 is the largest part accepted; the next test shows 65536 being refused.
  EXPECT_EQ(info.Build, 65535);
  EXPECT_EQ(info.InternalName, "evcheck");
  EXPECT_EQ(info.FileDescription, Utf8ToCp866("Проверка скриптов событий"));
  EXPECT_EQ(info.BuildDate, "01.02.2026");
  EXPECT_EQ(info.ProjectName, Utf8ToCp866("проект"));
  EXPECT_EQ(info.CompanyName, "company");
  EXPECT_EQ(info.LegalCopyright, "(c)");
  EXPECT_EQ(info.OriginalFilename, "evcheck.bin");
  EXPECT_EQ(info.FileVersion, "2.10");
  EXPECT_EQ(info.ProductName, "product");
  EXPECT_EQ(info.ProductVersion, "2");
}

TEST(VersionInfo, AMalformedFileVersionGivesZeros) {
  // The cases fail at different steps: a missing fourth part, text left after the fourth, a part
  // above 65535, a part without digits (also for "-1" and the empty text), and a trailing space.
  // In "1.2.x.4" two good parts come first, and they too must be dropped.
  for (const char* version :
       {"1.2.3", "1.2.3.4.5", "1.2.3.65536", "1.2.x.4", "1..3.4", "-1.2.3.4", "1.2.3.4 ", ""}) {
    TFileVersionInfo info =
        ParseVersionInfo(std::string("FixedFileVersion=") + version + "\nInternalName=x", "p");
    // The parts are unsigned, so a sum of 0 means that each of them is 0. InternalName shows that
    // a bad version line does not stop the lines after it from being read.
    EXPECT_EQ(info.Major + info.Minor + info.Release + info.Build, 0) << version;
    EXPECT_EQ(info.InternalName, "x") << version;
  }
}

TEST(VersionInfo, WithoutResourceTheProgramFileNamesTheProgram) {
  struct Case {
    const char* programFile;
    const char* name;
  };
  // The cases cover a name without an extension, one with an extension, dots in both directory and
  // name, and a name without a directory.
  const Case cases[] = {
      {"/opt/mods/evcheck", "evcheck"},
      {"/opt/mods/nover.bin", "nover"},
      {"/opt/my.mods/checker.v2.exe", "checker.v2"},
      {"bare", "bare"},
  };
  for (const Case& c : cases) {
    TFileVersionInfo info = ParseVersionInfo("", c.programFile);
    EXPECT_EQ(info.InternalName, c.name);
    EXPECT_EQ(info.FileDescription, c.name);
    EXPECT_EQ(info.Major + info.Minor + info.Release + info.Build, 0);
    EXPECT_EQ(info.BuildDate, "");
    EXPECT_EQ(info.ProductName, "");
  }
}

TEST(VersionInfo, ThePlatformReadsItFromAProgramFile) {
  // The program carries its version information; this test binary has none.
  TFileVersionInfo program = ReadProgramInfo(EVCHECK_BINARY);
  EXPECT_EQ(program.InternalName, "evcheck");
  EXPECT_EQ(program.FileDescription, Utf8ToCp866(EVCHECK_DESCRIPTION));
  EXPECT_EQ(std::to_string(program.Major) + "." + std::to_string(program.Minor) + "." +
                std::to_string(program.Release) + "." + std::to_string(program.Build),
            EVCHECK_VERSION);
  // The build date changes from build to build, so its length is checked and not its value.
  EXPECT_EQ(program.BuildDate.size(), std::string("dd.mm.yyyy").size()) << program.BuildDate;
  const std::vector<std::string> keys = {"InternalName"};
  EXPECT_EQ(platform::ReadVersionInfo(platform::ModuleFileName(), keys), "");
  // What is no program gives nothing.
  EXPECT_EQ(platform::ReadVersionInfo(EVCHECK_SOURCE_DIR "/CMakeLists.txt", keys), "");
  EXPECT_EQ(platform::ReadVersionInfo(EVCHECK_SOURCE_DIR "/nonexistent/evcheck", keys), "");
}

TEST(StartValues, DatesAndTimesAsTheLogShowsThem) {
  struct Case {
    platform::tLocalTime moment;
    int32_t day;
    const char* date;
    const char* time;
  };
  // The rows take in day 0, the day after a leap day, a leap day itself in the last second before
  // midnight, and a year's end; single digits show the zero padding.
  const Case cases[] = {
      {{1970, 1, 1, 0, 0, 0}, 0, "01/01/1970", "00:00:00"},
      {{2000, 3, 1, 9, 5, 7}, 11017, "01/03/2000", "09:05:07"},
      {{2024, 2, 29, 23, 59, 59}, 19782, "29/02/2024", "23:59:59"},
      {{2026, 12, 31, 12, 0, 1}, 20818, "31/12/2026", "12:00:01"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DayNumber(c.moment), c.day) << c.date;
    EXPECT_EQ(DateText(DayNumber(c.moment)), c.date);
    EXPECT_EQ(TimeText(SecondOfDay(c.moment)), c.time);
  }
}
