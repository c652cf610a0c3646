#include "check/lsp/Framing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Reads the input given in pieces of at most step bytes, as a pipe may.
std::vector<tFrame> FramesOf(const std::string& input, std::size_t step,
                             std::size_t maxBody = tMessageReader::kMaxBody) {
  std::size_t at = 0;
  tMessageReader reader(
      [&](char* buffer, std::size_t count) {
        std::size_t n = std::min({count, step, input.size() - at});
        std::copy_n(input.data() + at, n, buffer);
        at += n;
        return n;
      },
      maxBody);
  std::vector<tFrame> frames;
  for (;;) {
    tFrame frame = reader.Next();
    if (frame.Kind == tFrame::tKind::End) return frames;
    frames.push_back(std::move(frame));
  }
}

// "M:body" for a message, "X" for a malformed header.
std::string Shown(const std::vector<tFrame>& frames) {
  std::string shown;
  for (const tFrame& frame : frames)
    shown += frame.Kind == tFrame::tKind::Message ? "M:" + frame.Body + ";" : "X;";
  return shown;
}

TEST(FramingTest, ReadsFramesWhateverPiecesTheInputArrivesIn) {
  struct tCase {
    std::string Input;
    std::string Frames;
  } cases[] = {
      {"Content-Length: 2\r\n\r\n{}", "M:{};"},
      {"Content-Length: 2\r\n\r\n{}Content-Length: 3\r\n\r\n[1]", "M:{};M:[1];"},
      // Other fields, any case of the name, blanks around the value.
      {"content-length:  4 \r\nContent-Type: utf-8\r\n\r\nnull", "M:null;"},
      // Bare LF line ends, and stray line ends between frames.
      {"Content-Length: 1\n\n1\r\n\r\nContent-Length: 1\r\n\r\n2", "M:1;M:2;"},
      {"Content-Length: 0\r\n\r\n", "M:;"},
      // A header without a usable length is skipped, and reading goes on.
      {"Content-Type: x\r\n\r\nContent-Length: 1\r\n\r\n7", "X;M:7;"},
      {"Content-Length: -1\r\n\r\nContent-Length: 1x\r\n\r\n", "X;X;"},
      {"Content-Length: 99999999999999999999\r\n\r\n", "X;"},
      // A frame cut short by the end of the input is no message.
      {"Content-Length: 10\r\n\r\n{}", ""},
      {"Content-Len", ""},
  };
  for (const tCase& test : cases)
    for (std::size_t step : {std::size_t(1), std::size_t(3), std::size_t(1) << 20})
      EXPECT_EQ(Shown(FramesOf(test.Input, step)), test.Frames)
          << test.Input << " in pieces of " << step;
}

TEST(FramingTest, SkipsABodyLargerThanItTakes) {
  std::string input = FramedMessage(std::string(100'000, ' ')) + FramedMessage("{}");
  EXPECT_EQ(Shown(FramesOf(input, 4096, 99'999)), "X;M:{};");
  EXPECT_EQ(Shown(FramesOf(FramedMessage("{}"), 4096, 1)), "X;");
}

TEST(FramingTest, FramesABody) {
  EXPECT_EQ(FramedMessage("{\"a\":1}"), "Content-Length: 7\r\n\r\n{\"a\":1}");
  EXPECT_EQ(Shown(FramesOf(FramedMessage("\xd0\xb4"), 1)), "M:\xd0\xb4;");
}

}  // namespace
