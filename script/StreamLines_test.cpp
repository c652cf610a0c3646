#include "script/StreamLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A stream over bytes in memory that hands them out a few at a time. Each
// window is a fresh copy, and the one before it is scribbled over, so that
// a reader still looking at old bytes reads garbage.
class tPiecesStream : public tStream {
 public:
  tPiecesStream(std::string bytes, std::size_t window) : bytes_(std::move(bytes)), window_(window) {
    Size = static_cast<int64_t>(bytes_.size());
  }
  void Read(void*, uint16_t) override { ADD_FAILURE() << "Read"; }

 protected:
  std::string_view Window() override {
    std::fill(buffer_.begin(), buffer_.end(), '@');
    buffer_ = std::string(bytes_, static_cast<std::size_t>(Position), window_);
    return buffer_;
  }
  void Skip(std::size_t count) override { Position += static_cast<int64_t>(count); }

 private:
  std::string bytes_;
  std::size_t window_;
  std::string buffer_;
};

struct tKeptLine {
  std::span<char> view;
  std::string bytes;  // what the view and the NUL after it must still show
};

// Reads every line, changing each one's bytes where it stands as keys are
// lower-cased, and checks against tStream::ReadLine that each is cut alike,
// followed by a NUL, and that every line kept since the last drop still
// shows its bytes after the lines after it were read.
void ReadsAsReadLine(const std::string& bytes, std::size_t window, std::size_t chunk,
                     std::size_t dropEvery, const std::string& shown) {
  tStreamLines lines(std::make_unique<tPiecesStream>(bytes, window), chunk);
  tPiecesStream expected(bytes, window);
  std::vector<tKeptLine> kept;
  std::string line;
  int lineNo = 0;
  while (expected.GetPos() < expected.GetSize()) {
    ASSERT_TRUE(lines.More()) << shown << " line " << lineNo;
    expected.ReadLine(line);
    ++lineNo;
    std::span<char> view = lines.Next();
    ASSERT_EQ(std::string_view(view.data(), view.size()), line) << shown << " line " << lineNo;
    EXPECT_EQ(view.data()[view.size()], '\0') << shown << " line " << lineNo;
    for (char& c : view) c = static_cast<char>(c ^ 0x20);
    kept.push_back({view, std::string(view.data(), view.size() + 1)});
    for (const tKeptLine& old : kept)
      ASSERT_EQ(std::string_view(old.view.data(), old.view.size() + 1), old.bytes)
          << shown << " at line " << lineNo;
    if (lineNo % dropEvery == 0) {
      lines.DropOld();
      kept.erase(kept.begin(), kept.end() - 1);
    }
  }
  EXPECT_FALSE(lines.More()) << shown;
}

}  // namespace

TEST(StreamLinesTest, CutsLinesAsReadLineAndKeepsThemUntilDropped) {
  constexpr std::size_t kChunk = 16;
  const std::string fills(kChunk - 1, 'f');  // with its NUL, a chunk exactly
  const std::string longer(3 * kChunk + 5, 'l');
  std::string block;
  for (int i = 0; i < 20; ++i) block += "k" + std::to_string(i) + " = v\r\n";
  struct Case {
    std::string bytes;
    std::size_t dropEvery;
  };
  const Case cases[] = {
      {"", 1},
      {"a", 1},
      {"\n\n\r\n", 1},
      {"a\r\nb\nc\r", 1},
      {"a\rb\r\r\nc\r\r", 2},
      // A line that fills a chunk exactly, alone, after short lines and
      // before others.
      {fills, 1},
      {fills + "\r\nx", 1},
      {"a\r\nb\r\n" + fills + "\r\n" + fills + "\nc", 100},
      // Lines longer than a chunk after short ones, one after another, and
      // short lines after them in the room of the dropped long ones.
      {"a\nb\n" + longer + "\r\nc\n", 100},
      {"a\nb\n" + longer + "\r\n" + longer + longer + "\n" + longer + "\nc\nd", 1},
      {longer + "\r\n" + fills + "\r\n" + longer + "\r\n" + fills, 2},
      // Lines kept over many chunks, as a block spanning them.
      {block + block + "}", 1000},
      {block + block + "}", 7},
      // A CR at a chunk's last byte: kept when alone, dropped before an LF.
      {std::string(kChunk - 2, 'c') + "\r\r\nx", 100},
      {std::string(kChunk - 2, 'c') + "\r\nx\r\n", 100},
      {"ab\n" + std::string(kChunk - 4, 'c') + "\r\n" + std::string(kChunk - 2, 'd') + "\r", 100},
  };
  for (const Case& c : cases)
    for (std::size_t window : {1, 2, 3, 5, 16, 17, 1000}) {
      const std::string shown = "window " + std::to_string(window) + " " + c.bytes.substr(0, 30);
      ReadsAsReadLine(c.bytes, window, kChunk, c.dropEvery, shown);
    }
}
