#pragma once
// The program's version information and what the program notes about its
// own start: the date, the time and the directory it was started in.
//
// The version information travels in the program file itself; the platform
// reads it as UTF-8 lines "key=value". The four numbers of the file version
// are under "FixedFileVersion" ("1.0.0.1"); the texts are under their usual
// keys, the build date under "Дата сборки".

#include <cstdint>
#include <string>
#include <string_view>

#include "library/Platform.h"

struct TFileVersionInfo {
  uint16_t Major = 0;
  uint16_t Minor = 0;
  uint16_t Release = 0;
  uint16_t Build = 0;
  std::string InternalName;
  std::string FileDescription;
  std::string BuildDate;
  // Read like the others; nothing uses them.
  std::string ProjectName;
  std::string CompanyName;
  std::string LegalCopyright;
  std::string OriginalFilename;
  std::string FileVersion;
  std::string ProductName;
  std::string ProductVersion;
};

// The version information held in resource (texts converted to code page
// 866). An empty resource leaves every field zero or empty, except that
// InternalName becomes the program file's name without directory and
// extension, and FileDescription becomes InternalName.
TFileVersionInfo ParseVersionInfo(std::string_view resource, std::string_view programFile);

// The version information of a program file, read and parsed.
TFileVersionInfo ReadProgramInfo(const std::string& programFile);

extern TFileVersionInfo ProgramInfo;
extern int32_t StartDate;     // days since 1 January 1970
extern int32_t StartTime;     // seconds since midnight
extern std::string StartDir;  // where the run log goes: the start-up directory, or the mod's

// Notes the start-up values, reads ProgramInfo from the program file and
// installs the handling of faults on the program's own pages. Runs first of all.
void StartSupportUnit();

int32_t DayNumber(const platform::tLocalTime& moment);
int32_t SecondOfDay(const platform::tLocalTime& moment);
// "dd/mm/yyyy" and "hh:nn:ss" (24-hour clock).
std::string DateText(int32_t dayNumber);
std::string TimeText(int32_t secondOfDay);
