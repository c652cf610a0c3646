#pragma once
// The suppression comments of an event file, found in its bytes:
//
//   # evcheck: ignore EVC013, unknown-religion   the findings of these rules
//                                                on its line and the next one
//   # evcheck: ignore                            of every rule there
//   # evcheck: ignore-file EVC020                of these rules in the whole file
//
// Ids or names are separated by commas, blanks or both, up to the line's end
// or a further "#". The model never sees them: to the script they are
// comments like any other.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct tSuppressionComment {
  int32_t Line = 0;  // 1 for the first line, counted as the script reader counts them
  bool WholeFile = false;
  std::vector<std::string> Words;  // as written; none: every rule
};

// Finds them in the bytes of a file given piece by piece, as a stream hands
// them out, holding no more of a line than its comment's first few
// kilobytes (what a directive says past them is not read).
class tSuppressionScanner {
 public:
  void Feed(std::string_view bytes);
  // Those found, in the order of their lines, once the last bytes are fed.
  std::vector<tSuppressionComment> Done();

 private:
  void EndLine();

  int32_t line_ = 1;
  bool inComment_ = false;  // past a "#" of the current line
  std::string comment_;     // what follows it, up to kMaxComment bytes
  std::vector<tSuppressionComment> found_;
};

// Those of the bytes of a whole file.
std::vector<tSuppressionComment> FindSuppressionComments(std::string_view bytes);
