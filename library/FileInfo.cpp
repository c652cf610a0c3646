/*
 * Turns "key=value" version lines into a TFileVersionInfo, and moments into day and second counts
 * and then into text. ReadProgramInfo asks the platform for the keys in kTextKeys and hands the
 * answer to ParseVersionInfo, which passes each line that has an equals sign to ReadEntry.
 * StartSupportUnit fills the four globals, which hold zeros and empty texts until it has run.
 */
#include "library/FileInfo.h"

#include <chrono>
#include <vector>

#include "library/Cp866.h"
#include "library/Format.h"
#include "library/InPage.h"

TFileVersionInfo ProgramInfo;
int32_t StartDate = 0;
int32_t StartTime = 0;
std::string StartDir;

namespace {

using TextField = std::string TFileVersionInfo::*;

struct TextKey {
  std::string_view Key;
  TextField Field;
};

// The table serves twice: ReadProgramInfo requests these keys and ReadEntry finds the target field
// by them, so a new text field needs one row here.
constexpr TextKey kTextKeys[] = {
    {"InternalName", &TFileVersionInfo::InternalName},
    {"FileDescription", &TFileVersionInfo::FileDescription},
    {"Дата сборки", &TFileVersionInfo::BuildDate},
    {"Имя проекта", &TFileVersionInfo::ProjectName},
    {"CompanyName", &TFileVersionInfo::CompanyName},
    {"LegalCopyright", &TFileVersionInfo::LegalCopyright},
    {"OriginalFilename", &TFileVersionInfo::OriginalFilename},
    {"FileVersion", &TFileVersionInfo::FileVersion},
    {"ProductName", &TFileVersionInfo::ProductName},
    {"ProductVersion", &TFileVersionInfo::ProductVersion},
};

// "a.b.c.d", each part a number below 65536; all four stay 0 otherwise.
void ReadFixedVersion(std::string_view text, TFileVersionInfo& info) {
  uint16_t* parts[] = {&info.Major, &info.Minor, &info.Release, &info.Build};
  // The parts are collected here and copied to info after the whole text has passed, so a bad
  // fourth part cannot leave the first three set.
  uint16_t values[4] = {};
  std::size_t pos = 0;
  for (int i = 0; i < 4; ++i) {
    if (i > 0 && (pos >= text.size() || text[pos++] != '.')) return;
    std::size_t start = pos;
    uint32_t value = 0;
    // The loop stops once value reaches 65536, so it never exceeds 655359 and cannot overflow
    // however many digits follow; the check below then rejects it.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && value < 65536)
      value = value * 10 + static_cast<uint32_t>(text[pos++] - '0');
    if (pos == start || value > 65535) return;
    values[i] = static_cast<uint16_t>(value);
  }
  if (pos != text.size()) return;
  for (int i = 0; i < 4; ++i) *parts[i] = values[i];
}

void ReadEntry(std::string_view key, std::string_view value, TFileVersionInfo& info) {
  if (key == "FixedFileVersion") return ReadFixedVersion(value, info);
  // The keys are compared in UTF-8 and only the value is converted. An unknown key matches no row,
  // and a repeated key overwrites the earlier value.
  for (const TextKey& text : kTextKeys)
    if (key == text.Key) info.*text.Field = Utf8ToCp866(value);
}

std::string_view BaseName(std::string_view path) {
  std::size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  // Only the last extension goes, and the dot is sought after the directory is cut:
  // "/opt/my.mods/checker.v2.exe" gives "checker.v2".
  std::size_t dot = path.find_last_of('.');
  return dot == std::string_view::npos ? path : path.substr(0, dot);
}

}  // namespace

TFileVersionInfo ParseVersionInfo(std::string_view resource, std::string_view programFile) {
  TFileVersionInfo info;
  if (resource.empty()) {
    info.InternalName = BaseName(programFile);
    info.FileDescription = info.InternalName;
    return info;
  }
  while (!resource.empty()) {
    std::size_t end = resource.find('\n');
    std::string_view line = resource.substr(0, end);
    // The last line may lack a line feed. Since npos + 1 wraps to 0, it needs the separate case,
    // or nothing would be removed and the loop would not end.
    resource.remove_prefix(end == std::string_view::npos ? resource.size() : end + 1);
    // The first equals sign divides the line, so a value may contain others.
    std::size_t equals = line.find('=');
    if (equals != std::string_view::npos)
      ReadEntry(line.substr(0, equals), line.substr(equals + 1), info);
  }
  return info;
}

TFileVersionInfo ReadProgramInfo(const std::string& programFile) {
  std::vector<std::string> keys;
  for (const TextKey& text : kTextKeys) keys.emplace_back(text.Key);
  return ParseVersionInfo(platform::ReadVersionInfo(programFile, keys), programFile);
}

void StartSupportUnit() {
  // Missing version information is no failure of the run: what failed on the
  // way must not show in the errors the run reports.
  int32_t osError = platform::LastOsError();
  // One reading of the clock gives both the date and the time, so they cannot fall on different
  // sides of midnight.
  platform::tLocalTime now = platform::Now();
  StartDate = DayNumber(now);
  StartTime = SecondOfDay(now);
  StartDir = platform::CurrentDirectory();
  ProgramInfo = ReadProgramInfo(platform::ModuleFileName());
  platform::RecordOsError(osError);
  InstallInPageHandler();
}

int32_t DayNumber(const platform::tLocalTime& moment) {
  using namespace std::chrono;
  year_month_day date{year{moment.Year}, month{static_cast<unsigned>(moment.Month)},
                      day{static_cast<unsigned>(moment.Day)}};
  // The fields are counted as a plain calendar date without a time zone: 1 March 2000 gives 11017,
  // which DateText turns back into "01/03/2000".
  return static_cast<int32_t>(sys_days{date}.time_since_epoch().count());
}

int32_t SecondOfDay(const platform::tLocalTime& moment) {
  return (moment.Hour * 60 + moment.Minute) * 60 + moment.Second;
}

std::string DateText(int32_t dayNumber) {
  using namespace std::chrono;
  year_month_day date{sys_days{days{dayNumber}}};
  return Format("%2.2d/%2.2d/%4.4d",
                {static_cast<unsigned>(date.day()), static_cast<unsigned>(date.month()),
                 static_cast<int>(date.year())});
}

std::string TimeText(int32_t secondOfDay) {
  // For 32707 the parts are 9, 545 % 60 = 5 and 7, shown as "09:05:07".
  return Format("%2.2d:%2.2d:%2.2d", {secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60});
}
