#pragma once
// Places in script text: tTextRange, the range a finding or an error points
// at, and tColumns, a column and width packed into four bytes for the event
// model, which keeps one for each of a great many elements. Both are plain
// values.
//
// Lines and columns count from 1, columns in bytes of the line as the file
// has them; an end is the place just after the last byte of the range.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

struct tTextRange {
  int32_t Line = 0;    // 0 when the place is not known
  int32_t Column = 0;  // 0 when only the line is known; then the end is 0 too
  int32_t EndLine = 0;
  int32_t EndColumn = 0;

  bool HasColumns() const { return Line > 0 && Column > 0; }
  // The bytes of one line from column on.
  static tTextRange OnLine(int32_t line, int32_t column, std::size_t width) {
    if (line <= 0 || column <= 0) return {line, 0, 0, 0};
    const int64_t end = static_cast<int64_t>(column) + static_cast<int64_t>(width);
    if (end > std::numeric_limits<int32_t>::max()) return {line, 0, 0, 0};
    return {line, column, line, static_cast<int32_t>(end)};
  }
  friend bool operator==(const tTextRange&, const tTextRange&) = default;
};

// The column and the width of a piece of text on its line. A column from
// 1 to kMaxColumn and a width from 1 to kMaxWidth are kept; anything else
// (text past the first 16 MB of a line, a word of more than 255 bytes)
// keeps nothing, and the range of such text gives its line alone.
class tColumns {
 public:
  static constexpr int32_t kMaxColumn = (1 << 24) - 1;
  static constexpr std::size_t kMaxWidth = 255;

  tColumns() = default;
  // One unsigned comparison each tests both bounds: the model makes one of
  // these for nearly every element it builds.
  tColumns(int32_t column, std::size_t width)
      : bits_(static_cast<uint32_t>(column) - 1 < static_cast<uint32_t>(kMaxColumn) &&
                      width - 1 < kMaxWidth
                  ? static_cast<uint32_t>(column) << 8 | static_cast<uint32_t>(width)
                  : 0) {}

  int32_t Column() const { return static_cast<int32_t>(bits_ >> 8); }
  std::size_t Width() const { return bits_ & 0xFF; }
  tTextRange On(int32_t line) const { return tTextRange::OnLine(line, Column(), Width()); }
  friend bool operator==(tColumns, tColumns) = default;

 private:
  uint32_t bits_ = 0;
};

// A place of the model that has no line of its own to share: a line and
// its columns in eight bytes.
struct tTextSpot {
  int32_t Line = 0;
  tColumns Columns;

  tTextRange Range() const { return Columns.On(Line); }
};
