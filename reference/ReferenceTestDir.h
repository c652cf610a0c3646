#pragma once
// A test fixture that runs in a fresh temporary directory made current for
// the test, with files written as a mod holds them (code page 866, CR LF),
// and that records what loading tells.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "library/Cp866.h"
#include "library/TestTempDir.h"
#include "reference/CfgParse.h"

class ReferenceTestDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::MakeTempDir("evcheck-reference-").string();
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(saved_);
    std::filesystem::remove_all(dir_);
  }

  // Text given in UTF-8 with "\n" becomes code page 866 with CR LF.
  static std::string ModText(std::string_view utf8) {
    std::string out;
    for (char c : Utf8ToCp866(utf8)) {
      if (c == '\n') out += '\r';
      out += c;
    }
    return out;
  }
  void WriteFile(const std::string& name, std::string_view utf8) {
    std::filesystem::path path = std::filesystem::path(dir_) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << ModText(utf8);
  }

  // What loading tells, one line per call.
  class ProgressLog : public tReferenceProgress {
   public:
    void ReadingTable(std::string_view fileName) override { Line("reading ", fileName); }
    void TagsCounted(int64_t count) override { Line("tags ", std::to_string(count)); }
    void TextKeysCounted(int64_t count) override { Line("keys ", std::to_string(count)); }
    void CountryWithoutName(std::string_view tag, std::string_view file, int32_t line) override {
      Line("nameless ", std::string(tag) + " " + std::string(file) + ":" + std::to_string(line));
    }
    void ReferenceLoaded() override { Line("loaded", ""); }
    std::string Text;

   private:
    void Line(std::string_view what, std::string_view value) {
      Text += std::string(what) + std::string(value) + "\n";
    }
  };

  static std::string ProgressOf(const std::function<void(tReferenceProgress&)>& run) {
    ProgressLog log;
    run(log);
    return log.Text;
  }

  std::string dir_;

 private:
  std::filesystem::path saved_;
};
