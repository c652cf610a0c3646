#pragma once
// Finding a mod's input files. Mods copied from other systems arrive with
// their names in any letter case ("events", "Country.csv"), and the game's
// home file system ignores that case; so a name that is not found exactly is
// looked for ignoring ASCII case, and folders are listed in the order that
// file system lists them, so that every machine prints the same report.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/Platform.h"
#include "reference/ModSource.h"

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

// The listing order: byte by byte with ASCII letters upper-cased, shorter
// first on equal prefixes; names equal that way are ordered by their raw bytes.
bool ListingOrderLess(std::string_view a, std::string_view b);

// The entries of a folder of the mod in listing order; nothing when it
// cannot be read (the system's error recorded).
std::optional<std::vector<platform::tDirEntry>> ListDirectorySorted(const tModSource& source,
                                                                    const std::string& folder);

// Raises the error of a folder of the mod that cannot be read as that of a
// file that cannot be opened, naming it by its full name, with the error
// recorded.
[[noreturn]] void RaiseUnreadableFolder(const tModSource& source, const std::string& folder);

// How to open `name` inside `folder` of the mod: the name itself when an
// entry of that name and kind (folder or not) is there, else the first entry
// of that kind in listing order that equals it ignoring ASCII case, else the
// name itself (so that opening it reports the name that was asked for). A
// folder that cannot be listed raises its error: the entry may be there in
// another letter case.
std::string ResolveEntryName(const tModSource& source, const std::string& folder,
                             const std::string& name, bool wantDirectory);
