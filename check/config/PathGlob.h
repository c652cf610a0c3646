#pragma once
// The globs of a mod's evcheck.toml that pick files by their path in the
// mod ("/" between folders), ignoring ASCII case as the mod's names are
// found: "*" any characters but "/", "?" one such character, "**" as a whole
// part of the path any number of folders ("Events/**", "**/old/*.txt");
// other characters stand for themselves. A glob that matches a folder of the
// path matches every file in it.

#include <string_view>

bool GlobMatches(std::string_view glob, std::string_view path);
