#pragma once
// A test fixture that writes script files into a fresh temporary folder,
// and script bytes as a stream in memory for tests that need no file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "library/Streams.h"
#include "library/TestTempDir.h"

class ScriptFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::MakeTempDir("evcheck-script-").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Writes the bytes as they are and returns the file's path.
  std::string WriteBytes(std::string_view bytes, const std::string& name = "t.txt") {
    std::string path = (std::filesystem::path(dir_) / name).string();
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return path;
  }
  // Writes a script given in UTF-8 as code page 866 bytes.
  std::string Write(std::string_view utf8, const std::string& name = "t.txt") {
    return WriteBytes(Utf8ToCp866(utf8), name);
  }

  std::string dir_;
};

// A script given in UTF-8, as a stream over its code page 866 bytes.
inline std::unique_ptr<tStream> ScriptInMemory(std::string_view utf8) {
  return std::make_unique<tMemoryStream>(std::make_shared<const std::string>(Utf8ToCp866(utf8)));
}

// The message of an error, in UTF-8 for comparing with readable expectations.
inline std::string MessageOf(const ESException& error) {
  return Cp866ToUtf8(error.Message);
}

// The name the checker gives script files in messages and blocks.
inline const std::string kScriptName = "Events\\t.txt";

inline std::string UnclosedString(int line) {
  return "Незакрытая строка. Файл \"" + kScriptName + "\", строка " + std::to_string(line) + ".";
}
