#pragma once
// What keeps a finding from being reported besides the choice of rules: the
// [[override]] tables of a mod's evcheck.toml and the suppression comments
// of its event files (SuppressionComments.h); and, once a run is complete,
// which of them and of the file's ignore entries silenced nothing.
//
// The comments of an event file are read through the mod's source the first
// time a finding in that file is asked about (a file without findings is not
// read again unless the unused ones are asked for), so that they never cost
// the script reader anything. The source and the config belong to the
// caller and outlive the suppressions.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "check/Catalog.h"
#include "check/config/ModConfig.h"
#include "check/config/UnusedSuppression.h"
#include "reference/ModSource.h"

class tSuppressions {
 public:
  // listsApply: whether the file's top-level ignore is in effect (a --select
  // on the command line sets the rules on its own).
  tSuppressions(const tModSource& source, const tModConfig& config, bool listsApply);

  // Whether a finding of the rule at the line (0 when not known) of the file
  // at path in the mod (empty when none) is silenced; what silences it has
  // then been used.
  bool Silenced(const tRule& rule, std::string_view path, int32_t line);
  // A finding that the choice of rules left out, which the file's ignore
  // list may have asked for.
  void LeftOut(const tRule& rule);

  // The comments of every event file that silenced nothing, file by file in
  // listing order and by line, then the entries of the file's ignore lists
  // (its own and its overrides') that did not.
  std::vector<tUnusedSuppression> Unused();

 private:
  struct tComment {
    int32_t Line;
    bool WholeFile;
    std::vector<std::string> Words;
    std::vector<const tRule*> Rules;  // by word; nullptr for one that names no rule
    std::vector<bool> Used;           // by word; one for a comment of no words
  };
  struct tComments {
    std::vector<tComment> All;           // in the order of their lines
    std::vector<std::size_t> WholeFile;  // the indexes of those for the whole file
  };

  tComments& CommentsOf(std::string_view path);
  // Marks and tells whether the comment silences rule.
  static bool Silences(tComment& comment, const tRule& rule);
  bool OverrideSilences(const tRule& rule, std::string_view path);
  // The mod's event files in listing order, listed once.
  const std::vector<std::string>& EventFiles();

  const tModSource& source_;
  const tModConfig& config_;
  const bool listsApply_;
  std::optional<std::vector<std::string>> eventFiles_;
  std::set<std::string, std::less<>> isEventFile_;
  std::map<std::string, tComments, std::less<>> comments_;        // by event file, when read
  std::map<std::string, tComments, std::less<>>::iterator last_;  // the file asked about last
  // By path: the indexes of the overrides whose globs match it.
  std::map<std::string, std::vector<std::size_t>, std::less<>> overridesOf_;
  std::vector<std::vector<bool>> overrideUsed_;  // by override, by entry
  std::vector<bool> leftOut_;                    // by rule index
};
