#pragma once
// The lines of the mod's files that the HTML report shows beside its
// findings: a few around each finding's range, nothing else, so that the
// page stays small however large the files are.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "check/JsonStream.h"
#include "check/TextRendering.h"
#include "reference/ModSource.h"

class tSourceExcerpts {
 public:
  // Lines shown before and after a finding's range.
  static constexpr int32_t kContext = 2;
  // Lines of a range shown at most; a longer range shows its start.
  static constexpr int32_t kRangeLines = 8;
  // Bytes of a line shown at most.
  static constexpr std::size_t kLineBytes = 400;

  // The lines around line to endLine (endLine 0: the line alone) of a file
  // of the mod (a path inside it).
  void Want(const std::string& file, int32_t line, int32_t endLine);
  // { file: { line: text } } with each file as the rendering names it and
  // the texts decoded; files that cannot be read now are left out.
  tJson Read(const tModSource& source, const tTextRendering& rendering) const;

 private:
  struct tSpan {
    int32_t From, To;
  };
  // The lines of one file, in ascending order, none twice.
  static std::vector<tSpan> Merged(std::vector<tSpan> spans);
  static tJson LinesOf(const tModSource& source, const std::string& file,
                       const std::vector<tSpan>& spans, const tTextRendering& rendering);

  std::map<std::string, std::vector<tSpan>> wanted_;
};
