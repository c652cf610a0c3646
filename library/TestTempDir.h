#pragma once
// Test support: a fresh folder inside the system's folder for temporary
// files, removed with everything in it when the test is done.

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace test_support {

// Creates the folder; its full path, free of links.
inline std::filesystem::path MakeTempDir(const std::string& prefix) {
  namespace fs = std::filesystem;
  static std::mt19937_64 random{std::random_device{}()};
  const fs::path base = fs::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path dir = base / (prefix + std::to_string(random() % 1000000000));
    std::error_code error;
    // False without an error when the name is taken: try another.
    if (fs::create_directory(dir, error)) return fs::canonical(dir);
    if (error) break;
  }
  throw std::runtime_error("no temporary directory in " + base.string());
}

class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "evcheck-") : path_(MakeTempDir(prefix)) {}
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
