/*
 * Checks the leak report on heaps and report objects that the tests own, so the counts cover just
 * the blocks a test allocates. Block dumps and summary lines are collected in a string; the
 * complete dump goes to a real file in a temporary directory and is read back. The BlockDump tests
 * spell out the layout of a block, and the LeakDump tests build on it, composing their expected
 * text with WriteBlockDump to check banners, header and order.
 */
#include "library/HMemTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "library/Format.h"
#include "library/TestTempDir.h"

namespace {

class tStringSink : public tByteSink {
 public:
  void Write(std::string_view bytes) override { Text.append(bytes); }
  std::string Text;
};

std::string Address(const void* block) {
  return Format("$%p", {block});
}

class tSampleObject : public tSObject {
 public:
  int32_t Value = 7;
};

std::string ClassName(const void* block, std::size_t size) {
  char buffer[ClassNameSize];
  return std::string(ClassNameOf(block, size, buffer));
}

}  // namespace

namespace outer::inner {
class tNestedObject : public tSObject {};
}  // namespace outer::inner

TEST(BlockDump, WritesSixteenBytesALineThenTheRest) {
  alignas(16) char block[20];
  // The copy leaves out the literal's terminator: 20 bytes make one full line of 16 and a rest of
  // 4. The first word is plain letters, so the parentheses for the class name stay empty.
  std::memcpy(block, "ABCDEFGHIJKLMNOP\r\nST", 20);
  tStringSink sink;
  WriteBlockDump(sink, block, sizeof block);
  EXPECT_EQ(sink.Text, "\r\n" + Address(block) +
                           " ():\r\n"
                           "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP\r\n"
                           "0D 0A 53 54  \r\nST\r\n");
}

TEST(BlockDump, LineBreaksFollowTheBlockSize) {
  struct Case {
    std::size_t size;
    std::string lines;
  };
  const unsigned char bytes[33] = {0x00, 0xFF, 0x80, 0x7F, 0x20, 0x09, 0x41, 0x61, 0xE0,
                                   0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
                                   0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x30, 0x31,
                                   0x32, 0x33, 0x34, 0x35, 0x36, 0x37};
  // The length is passed because the first byte is zero; taken as a C string, the text would be
  // empty.
  const std::string raw(reinterpret_cast<const char*>(bytes), sizeof bytes);
  const std::string first = "00 FF 80 7F 20 09 41 61 E0 10 11 12 13 14 15 16  " + raw.substr(0, 16);
  const std::string second =
      "17 18 19 1A 1B 1C 1D 1E 1F 30 31 32 33 34 35 36  " + raw.substr(16, 16);
  // Sizes on both sides of a line's end: 16 and 32 must not add an empty line, 17 and 33 start a
  // new one with a single byte, and 0 leaves the heading alone.
  const Case cases[] = {
      {0, ""},
      {1, "00  " + raw.substr(0, 1) + "\r\n"},
      {16, first + "\r\n"},
      {17, first + "\r\n17  " + raw.substr(16, 1) + "\r\n"},
      {32, first + "\r\n" + second + "\r\n"},
      {33, first + "\r\n" + second + "\r\n37  7\r\n"},
  };
  for (const Case& c : cases) {
    tStringSink sink;
    WriteBlockDump(sink, bytes, c.size);
    EXPECT_EQ(sink.Text, "\r\n" + Address(bytes) + " ():\r\n" + c.lines) << "size " << c.size;
  }
}

TEST(BlockDump, NamesTheClassOfOurObjects) {
  tSampleObject sample;
  outer::inner::tNestedObject nested;
  EError error = EError::Create("x");
  tSObject base;
  EXPECT_EQ(ClassName(&sample, sizeof sample), "(anonymous namespace)::tSampleObject");
  EXPECT_EQ(ClassName(&nested, sizeof nested), "outer::inner::tNestedObject");
  EXPECT_EQ(ClassName(&error, sizeof error), "EError");
  EXPECT_EQ(ClassName(&base, sizeof base), "tSObject");

  tStringSink sink;
  WriteBlockDump(sink, &base, sizeof base);
  EXPECT_TRUE(sink.Text.starts_with("\r\n" + Address(&base) + " (tSObject):\r\n")) << sink.Text;
}

TEST(BlockDump, GivesNoNameWhereTheFirstWordIsNoClass) {
  alignas(16) char text[24] = "plain bytes, no object";
  static const char kInImage[] = "a text of the program itself";
  // An address inside the program's image, yet not that of a class: lying in the image is not
  // enough to earn a name.
  const void* pointsIntoTheProgram[2] = {kInImage + 8, nullptr};
  // Reading through this address would normally crash, so it has to be turned down before it is
  // followed.
  const void* pointsNowhere[2] = {reinterpret_cast<const void*>(uintptr_t{0x10}), nullptr};
  const void* pointsToTheStack[2] = {&text, nullptr};
  const void* zeros[2] = {nullptr, nullptr};
  // A real object, so the empty name expected at the end can come only from the size, one byte
  // short of a pointer.
  tSObject object;
  EXPECT_EQ(ClassName(text, sizeof text), "");
  EXPECT_EQ(ClassName(pointsIntoTheProgram, sizeof pointsIntoTheProgram), "");
  EXPECT_EQ(ClassName(pointsNowhere, sizeof pointsNowhere), "");
  EXPECT_EQ(ClassName(pointsToTheStack, sizeof pointsToTheStack), "");
  EXPECT_EQ(ClassName(zeros, sizeof zeros), "");
  // A block too small to hold a first word is not read as one.
  EXPECT_EQ(ClassName(&object, sizeof(void*) - 1), "");
}

TEST(LeakSummary, TwoLinesWhenMemoryIsLeft) {
  tStringSink none;
  WriteLeakSummary(none, 0, 0);
  EXPECT_EQ(none.Text, "");
  tStringSink some;
  WriteLeakSummary(some, 3, 44);
  EXPECT_EQ(some.Text, Utf8ToCp866("Количество неосвобождённых блоков памяти : 3\r\n"
                                   "Суммарный размер неосвобождённой памяти  : 44\r\n"));
}

namespace {

class LeakDump : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::MakeTempDir("evcheck-leaks-").string();
    log_ = (std::filesystem::path(dir_) / "run.log").string();
    std::strcpy(report_.StartText, "<start>");
    std::strcpy(report_.FinishText, "<finish>");
  }
  void TearDown() override {
    // What failed on purpose here must not show in the errors of later tests.
    platform::RecordOsError(0);
    // The file goes first, because the directory can be removed only when it is empty. After a
    // test that leaves no log, this call just fails.
    std::remove(log_.c_str());
    std::filesystem::remove(dir_);
  }

  // Replaces whatever the log held. The temporary stream closes at the end of the statement, so
  // the dump finds the full text; an empty text still creates a file.
  void WriteLog(const std::string& text) { std::ofstream(log_, std::ios::binary) << text; }
  bool LogExists() const { return std::ifstream(log_).good(); }
  std::string Log() const {
    std::ifstream in(log_, std::ios::binary);
    std::ostringstream text;
    // A missing log and an empty one both come out as an empty string here, so tests that care ask
    // LogExists.
    text << in.rdbuf();
    return text.str();
  }
  std::string DumpOf(const void* block, std::size_t size) {
    tStringSink sink;
    WriteBlockDump(sink, block, size);
    return sink.Text;
  }
  static std::string Header(int64_t bytes) {
    return Utf8ToCp866("\r\nДамп неосвобожденной памяти (суммарный размер ") +
           std::to_string(bytes) + Utf8ToCp866(" байт):\r\n");
  }

  std::string dir_;
  std::string log_;
  tLiveBlocks heap_;
  tHIMT report_;
};

}  // namespace

TEST_F(LeakDump, AnUntouchedLogWithoutLeaksStaysAsItWas) {
  for (const std::string& earlier : {std::string(), std::string("earlier runs\r\n")}) {
    if (!earlier.empty()) WriteLog(earlier);
    report_.LogUntouched = true;
    DumpLiveBlocks(heap_, report_, log_.c_str());
    // The first pass starts without a file, and none may be left behind; the second must keep the
    // earlier text byte for byte.
    EXPECT_EQ(LogExists(), !earlier.empty());
    if (!earlier.empty()) {
      EXPECT_EQ(Log(), earlier);
    }
    EXPECT_EQ(report_.LogHandle, platform::kNoFile);
  }
}

TEST_F(LeakDump, ARunThatWroteEntriesGetsTheFinishBanner) {
  WriteLog("<start>entries");
  report_.LogUntouched = false;
  DumpLiveBlocks(heap_, report_, log_.c_str());
  EXPECT_EQ(Log(), "<start>entries<finish>");
}

TEST_F(LeakDump, LeaksAreDumpedBetweenTheBanners) {
  struct Case {
    const char* earlier;
    bool untouched;
    const char* expectedStart;
  };
  const Case cases[] = {
      {"", true, "<start>"},
      {"old\r\n", true, "old\r\n<start>"},
      {"old\r\n<start>entries", false, "old\r\n<start>entries"},
  };
  void* first = heap_.Allocate(20, 16);
  std::memcpy(first, "twenty bytes of text", 20);
  void* second = heap_.Allocate(3, 16);
  std::memcpy(second, "abc", 3);
  for (const Case& c : cases) {
    // The two blocks stay allocated through all the cases, so each case rewrites the log and
    // expects the same 20 + 3 = 23 bytes in the header.
    WriteLog(c.earlier);
    report_.LogUntouched = c.untouched;
    DumpLiveBlocks(heap_, report_, log_.c_str());
    EXPECT_EQ(Log(),
              c.expectedStart + Header(23) + DumpOf(first, 20) + DumpOf(second, 3) + "<finish>")
        << c.earlier;
    EXPECT_FALSE(report_.HeaderPending);
    EXPECT_FALSE(report_.LogUntouched);
  }
  heap_.Free(first);
  heap_.Free(second);
}

TEST_F(LeakDump, TheReportObjectIsNeitherDumpedNorCounted) {
  void* place = heap_.Allocate(sizeof(tHIMT), alignof(tHIMT));
  tHIMT* report = new (place) tHIMT;
  // Lets the dump take the report's own block out of the total: with the 5-byte leak below, the
  // header must say 5, not 5 + sizeof(tHIMT).
  report->OwnSize = static_cast<int32_t>(sizeof(tHIMT));
  std::strcpy(report->StartText, "<start>");
  std::strcpy(report->FinishText, "<finish>");
  report->LogUntouched = true;

  DumpLiveBlocks(heap_, *report, log_.c_str());
  EXPECT_FALSE(LogExists()) << Log();

  void* leak = heap_.Allocate(5, 16);
  std::memcpy(leak, "leak!", 5);
  // The first call wrote nothing, so LogUntouched still holds and this call must begin with the
  // start banner.
  DumpLiveBlocks(heap_, *report, log_.c_str());
  EXPECT_EQ(Log(), "<start>" + Header(5) + DumpOf(leak, 5) + "<finish>");

  heap_.Free(leak);
  report->~tHIMT();
  heap_.Free(place);
}

TEST_F(LeakDump, ALogThatCannotBeReopenedIsSkipped) {
  // With a block waiting to be reported, the absence of a log can come only from the failure to
  // open one.
  void* leak = heap_.Allocate(4, 16);
  report_.LogUntouched = true;
  DumpLiveBlocks(heap_, report_, dir_.c_str());  // a directory, not a file
  DumpLiveBlocks(heap_, report_, "");
  EXPECT_EQ(report_.LogHandle, platform::kNoFile);
  EXPECT_TRUE(report_.LogUntouched);
  EXPECT_FALSE(LogExists());
  heap_.Free(leak);
}
