#pragma once
// File URIs as language clients send them, and the mod's files by them.
// Clients escape differently ("%3A" or "%3a", or ":" as it is), and on
// Windows write a drive as "file:///c%3A/..." or "file:///C:/...".

#include <optional>
#include <string>
#include <string_view>

#include "reference/ModSource.h"

// The path a file URI names, with "/" between folders ("/home/a/mod/x.txt",
// on Windows "c:/mods/x.txt"); nullopt for a URI that is no file URI.
std::optional<std::string> PathOfFileUri(std::string_view uri);

// The file URI of a path, every byte that is not unreserved escaped, a
// Windows drive written as clients of that system write it ("file:///c%3A/").
std::string FileUriOf(std::string_view path);

// The path inside the mod in folder (as PathOfFileUri gives both) of a file,
// with each folder and file name as the mod source has it (matched as the
// run matches names); nullopt for a file outside the mod.
std::optional<std::string> ModPathOf(const tModSource& source, std::string_view folder,
                                     std::string_view path);
