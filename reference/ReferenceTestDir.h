#pragma once
// A test fixture that runs in a fresh temporary directory made current for
// the test, with files written as a mod holds them (code page 866, CR LF),
// and that captures what the console prints.

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "library/Console.h"
#include "library/Cp866.h"

class ReferenceTestDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/evcheck-reference-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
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

  // What run printed on the console, as code page 866 bytes with CR LF.
  static std::string ConsoleOutputOf(const std::function<void()>& run) {
    Console::Out().Flush();
    fflush(stdout);
    FILE* capture = tmpfile();
    int saved = dup(1);
    dup2(fileno(capture), 1);
    try {
      run();
    } catch (...) {
      Restore(capture, saved);
      throw;
    }
    std::string bytes = Restore(capture, saved);
    return bytes;
  }

  std::string dir_;

 private:
  static std::string Restore(FILE* capture, int saved) {
    Console::Out().Flush();
    dup2(saved, 1);
    close(saved);
    std::string bytes;
    rewind(capture);
    for (int c; (c = fgetc(capture)) != EOF;) bytes += static_cast<char>(c);
    fclose(capture);
    return bytes;
  }

  std::filesystem::path saved_;
};
