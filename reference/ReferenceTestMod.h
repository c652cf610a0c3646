#pragma once
// A test fixture that holds a mod in memory, with files written as a mod
// holds them (code page 866, CR LF), and that records what loading tells.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "library/Cp866.h"
#include "reference/CfgParse.h"
#include "reference/ModSource.h"

class ReferenceTestMod : public ::testing::Test {
 protected:
  // The folder the mod's messages name.
  static constexpr std::string_view kFolder = "/mods/test";

  // Text given in UTF-8 with "\n" becomes code page 866 with CR LF.
  static std::string ModText(std::string_view utf8) {
    std::string out;
    for (char c : Utf8ToCp866(utf8)) {
      if (c == '\n') out += '\r';
      out += c;
    }
    return out;
  }
  // path is relative to the mod folder, "/" between folders.
  void WriteFile(const std::string& path, std::string_view utf8) {
    source_.Put(path, ModText(utf8));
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

  tMemorySource source_{std::string(kFolder)};
};
