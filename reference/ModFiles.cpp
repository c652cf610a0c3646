/*
 * Compares and sorts entry names with ASCII case folded, and with that turns a name asked for into
 * the one a mod's folder holds. ResolveEntryName searches a sorted listing, so that of several
 * names differing only in case the choice does not depend on the order the source gave. When the
 * listing fails, RaiseUnreadableFolder reports the system error recorded by it, so no other system
 * call may come between.
 */
#include "reference/ModFiles.h"

#include <algorithm>

#include "library/Streams.h"

namespace {

// Bytes above 7F pass unchanged, and the unsigned result makes them sort after all ASCII.
unsigned char AsciiUpper(char c) {
  unsigned char byte = static_cast<unsigned char>(c);
  return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

int CompareIgnoringAsciiCase(std::string_view a, std::string_view b) {
  std::size_t length = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < length; ++i) {
    unsigned char x = AsciiUpper(a[i]), y = AsciiUpper(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return CompareIgnoringAsciiCase(a, b) == 0;
}

bool ListingOrderLess(std::string_view a, std::string_view b) {
  int folded = CompareIgnoringAsciiCase(a, b);
  // Without the raw bytes "A.txt" and "a.txt" would tie, and std::sort may leave ties in either
  // order.
  if (folded != 0) return folded < 0;
  // std::string_view compares as unsigned bytes (char_traits<char>::lt).
  return a < b;
}

std::optional<std::vector<platform::tDirEntry>> ListDirectorySorted(const tModSource& source,
                                                                    const std::string& folder) {
  std::optional<std::vector<platform::tDirEntry>> entries = source.List(folder);
  if (entries)
    std::sort(entries->begin(), entries->end(),
              [](const platform::tDirEntry& a, const platform::tDirEntry& b) {
                return ListingOrderLess(a.Name, b.Name);
              });
  return entries;
}

void RaiseUnreadableFolder(const tModSource& source, const std::string& folder) {
  // Taken first and recorded again before raising, since Folder() may call the system and replace
  // it.
  const int32_t error = platform::LastOsError();
  std::string fullName = source.Folder();
  if (!folder.empty()) {
    if (!fullName.empty() && !fullName.ends_with(platform::PathSeparator()))
      fullName += platform::PathSeparator();
    for (char c : folder) fullName += c == '/' ? platform::PathSeparator() : c;
  }
  platform::RecordOsError(error);
  RaiseFileError(-2, fullName);
}

std::string ResolveEntryName(const tModSource& source, const std::string& folder,
                             const std::string& name, bool wantDirectory) {
  std::optional<std::vector<platform::tDirEntry>> entries = ListDirectorySorted(source, folder);
  if (!entries) RaiseUnreadableFolder(source, folder);
  auto ofKind = [&](const platform::tDirEntry& entry) {
    return entry.IsDirectory == wantDirectory;
  };
  // A pass of its own: with "EVENTS" and "events" both there, a single pass ignoring case would
  // answer "EVENTS" for "events".
  for (const platform::tDirEntry& entry : *entries)
    if (ofKind(entry) && entry.Name == name) return name;
  for (const platform::tDirEntry& entry : *entries)
    if (ofKind(entry) && EqualIgnoringAsciiCase(entry.Name, name)) return entry.Name;
  return name;
}
