/*
 * Checks how a file stream cuts bytes into lines, reads on to the end and reports errors, working
 * on real files in a temporary directory made for each test. A test writes its content, opens a
 * tDosStream on the returned path and compares the results byte for byte. Contents sized around
 * BufferSize make a line or its end straddle two buffer fills. Two tests append to a file while a
 * stream has it open, which works because the size is asked again once the buffer is used up.
 */
#include "library/Streams.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "library/Platform.h"
#include "library/TestTempDir.h"

namespace {

class StreamsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::MakeTempDir("evcheck-streams-").string();
  }
  // Runs after the test body has returned, so its local streams have already closed their files,
  // which some systems require before deleting them.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The temporary ofstream closes at the end of its statement, so the bytes are on file before the
  // path is returned. Binary mode keeps CR and LF as given. A second call with the same name
  // replaces the content.
  std::string Write(const std::string& content, const char* name = "f.txt") {
    std::string path = (std::filesystem::path(dir_) / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  // The size is compared before each ReadLine because that call raises -3 at the end; an empty
  // file therefore gives no lines.
  static std::vector<std::string> ReadAll(const std::string& path) {
    tDosStream stream(path);
    std::vector<std::string> lines;
    std::string line;
    while (stream.GetPos() < stream.GetSize()) {
      stream.ReadLine(line);
      lines.push_back(line);
    }
    EXPECT_EQ(stream.GetPos(), stream.GetSize());
    return lines;
  }

  std::string dir_;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(StreamsTest, LinesEndAtLfWithOrWithoutACrBeforeIt) {
  struct Case {
    std::string content;
    Lines lines;
  };
  // Longer than one buffer, so after the first 65536 bytes ReadLine hands over to
  // ReadRestOfLongLine.
  const std::string longLine(100000, 'x');
  const std::size_t edge = tDosStream::BufferSize;
  const Case cases[] = {
      {"a\r\nb", {"a", "b"}},
      {"a\r\n\r\n", {"a", ""}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {"\n", {""}},
      {"a\r\r\n", {"a\r"}},
      {"a\rb\r\n", {"a\rb"}},
      {"a\r", {"a\r"}},
      {"\r\n", {""}},
      {"", {}},
      {longLine + "\r\n" + longLine, {longLine, longLine}},
      // The CR of a CR LF is the last byte of the read buffer.
      {std::string(edge - 1, 'y') + "\r\nz", {std::string(edge - 1, 'y'), "z"}},
      // The CR LF starts right at the buffer boundary.
      {std::string(edge, 'y') + "\r\nz", {std::string(edge, 'y'), "z"}},
      // An LF alone right after the buffer boundary.
      {std::string(edge, 'y') + "\nz", {std::string(edge, 'y'), "z"}},
      // A CR ends the buffer but no LF follows it.
      {std::string(edge - 1, 'y') + "\rz\r\n", {std::string(edge - 1, 'y') + "\rz"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAll(Write(c.content)), c.lines) << c.content.size();
}

// A long line takes room for the rest of the file at once; whatever the line
// does not fill is given back when it ends, so a long line among many others
// holds about its own size.
TEST_F(StreamsTest, ALongLineHoldsLittleMoreRoomThanItsBytes) {
  const std::string longLine(200000, 'x');
  std::string shortLines;
  // 700000 bytes in all. Behind a long line they make the reserve far larger than the line, about
  // 900000 bytes for 200000, so the room must be given back.
  for (int i = 0; i < 100000; ++i) shortLines += "k = v\r\n";
  struct Case {
    const char* name;
    std::string content;
    Lines lines;  // the first lines
  };
  const Case cases[] = {
      {"the whole file", longLine, {longLine}},
      {"the first of many", longLine + "\r\n" + shortLines, {longLine, "k = v"}},
      {"after a short line", "a\n" + longLine + "\n" + shortLines, {"a", longLine, "k = v"}},
      {"two long lines", longLine + "\n" + longLine + "y\r\n" + shortLines,
       {longLine, longLine + "y", "k = v"}},
  };
  for (const Case& c : cases) {
    tDosStream stream(Write(c.content));
    for (const std::string& expected : c.lines) {
      // A fresh string each time: clearing keeps capacity, so a reused one would carry a long
      // line's room into the next check.
      std::string line;
      stream.ReadLine(line);
      EXPECT_EQ(line, expected) << c.name;
      // Room up to twice the line is kept by design; the 1000 covers short lines, whose string has
      // some capacity even when nearly empty.
      EXPECT_LE(line.capacity(), std::max<std::size_t>(2 * line.size(), 1000)) << c.name;
    }
  }
}

TEST_F(StreamsTest, ReadingAtTheEndIsAnError) {
  tDosStream stream(Write("a"));
  std::string line;
  stream.ReadLine(line);
  try {
    stream.ReadLine(line);
    FAIL() << "no error";
  } catch (const EStreamException& error) {
    EXPECT_EQ(error.Status, -3);
    // Only the start is compared, since the rest depends on the last system error, which reading
    // past the end does not set.
    EXPECT_TRUE(error.Message.starts_with(
        Format(Ru<"Чтение за концом файла \"%s\".\r(cтатус потока -3, ошибка ос ">(),
               {stream.FileName()})))
        << error.Message;
  }
}

TEST_F(StreamsTest, AMissingFileNamesItsFullPath) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  try {
    tDosStream stream("country.csv");
    // Unlike FAIL, this does not return, so the working directory, shared by the whole process, is
    // still restored below.
    ADD_FAILURE() << "opened";
  } catch (const EStreamException& error) {
    std::string expected = Format(Ru<"Ошибка открытия файла \"%s\".">(), {dir_ + platform::PathSeparator() + "country.csv"}) +
                           "\r" +
                           Format(Ru<"(cтатус потока -2, ошибка ос %s).">(), {OsErrorText(2)});
    EXPECT_EQ(error.Message, expected);
    EXPECT_EQ(error.OSErrorCode, 2);
  }
  std::filesystem::current_path(previous);
}

TEST_F(StreamsTest, AGrowingFileIsReadToItsCurrentEnd) {
  std::string path = Write("a\r\n");
  tDosStream stream(path);
  std::string line;
  stream.ReadLine(line);
  EXPECT_EQ(stream.GetPos(), stream.GetSize());
  std::ofstream(path, std::ios::binary | std::ios::app) << "b\r\nc";
  // Stops the test here if the growth goes unnoticed, as the next ReadLine would raise.
  ASSERT_LT(stream.GetPos(), stream.GetSize());
  stream.ReadLine(line);
  EXPECT_EQ(line, "b");
  stream.ReadLine(line);
  EXPECT_EQ(line, "c");
  EXPECT_EQ(stream.GetPos(), stream.GetSize());
}

TEST_F(StreamsTest, ReadsEverythingFromThePositionToTheEnd) {
  const std::size_t edge = tDosStream::BufferSize;
  // 131080 bytes, read in three fills, with the CR ending the first and the LF opening the second.
  const std::string big = std::string(edge - 1, 'y') + "\r\n" + std::string(edge + 7, 'z');
  struct Case {
    std::string content;
    int64_t start;  // where reading begins
  };
  const Case cases[] = {{"", 0}, {"a\r\nb\nc\r", 0}, {"a\r\nb\nc\r", 3}, {big, 0}, {big, 5}};
  for (const Case& c : cases) {
    tDosStream stream(Write(c.content));
    stream.Seek(c.start);
    // Text already present shows that ReadToEnd appends.
    std::string out = "kept";
    stream.ReadToEnd(out);
    EXPECT_EQ(out, "kept" + c.content.substr(static_cast<std::size_t>(c.start)))
        << c.content.size() << " from " << c.start;
    EXPECT_EQ(stream.GetPos(), stream.GetSize());
  }
}

TEST_F(StreamsTest, ReadingToTheEndFollowsAGrowingFile) {
  std::string path = Write("a\r\n");
  tDosStream stream(path);
  std::string line;
  stream.ReadLine(line);
  std::ofstream(path, std::ios::binary | std::ios::app) << "b\r\nc";
  std::string rest;
  stream.ReadToEnd(rest);
  EXPECT_EQ(rest, "b\r\nc");
}
