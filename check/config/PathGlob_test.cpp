/*
 * Runs GlobMatches over a table of globs and paths, covering letter case, the wildcards, whole
 * folders and a glob that is costly to match naively.
 */
#include "check/config/PathGlob.h"

#include <gtest/gtest.h>

namespace {

TEST(PathGlob, MatchesPathsOfTheMod) {
  // "*" matches "Events/a.txt" because it matches the folder "Events", while "*.txt" matches
  // neither that folder nor the whole path. The last case has many ways to split the run of "a"
  // among its stars: a matcher that backtracks through them would hardly finish, whereas
  // GlobMatches does work proportional to tokens times path length.
  const struct {
    const char* Glob;
    const char* Path;
    bool Matches;
  } cases[] = {
      {"Events/a.txt", "Events/a.txt", true},
      {"events/A.TXT", "Events/a.txt", true},
      {"Events/a.txt", "Events/b.txt", false},
      {"Events/*.txt", "Events/a.txt", true},
      {"Events/*.txt", "Events/.txt", true},
      {"Events/*.txt", "Events/old/a.txt", false},
      {"*.txt", "Events/a.txt", false},
      {"Events/?.txt", "Events/a.txt", true},
      {"Events/?.txt", "Events/ab.txt", false},
      {"Events?a.txt", "Events/a.txt", false},
      {"Events/**", "Events/a.txt", true},
      {"Events/**", "Events/old/a.txt", true},
      {"Events/**", "Eventsx/a.txt", false},
      {"**", "country.csv", true},
      {"**/*.txt", "Events/old/a.txt", true},
      {"**/*.txt", "a.txt", true},
      {"Events/**/a.txt", "Events/a.txt", true},
      {"Events/**/a.txt", "Events/x/y/a.txt", true},
      {"Events/**/a.txt", "Events/x/ya.txt", false},
      {"Events/a**.txt", "Events/abc.txt", true},
      {"Events/a**.txt", "Events/a/b.txt", false},
      // A folder stands for every file in it.
      {"Events", "Events/a.txt", true},
      {"Events/old", "Events/old/x/a.txt", true},
      {"Events/ol", "Events/old/a.txt", false},
      {"*", "Events/a.txt", true},
      {"", "Events/a.txt", false},
      {"*a*a*a*a*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
       false},
  };
  // Glob and path are printed on failure, as the loop gives no other hint of the case.
  for (const auto& c : cases)
    EXPECT_EQ(GlobMatches(c.Glob, c.Path), c.Matches) << c.Glob << " " << c.Path;
}

}  // namespace
