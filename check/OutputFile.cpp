#include "check/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "library/Platform.h"

namespace fs = std::filesystem;

std::string WriteFileWhole(const std::string& path, std::string_view bytes) {
  const fs::path target(path);
  // Hidden beside the target, and named after this process, so that two
  // runs writing the same file do not share a temporary one.
  std::string name = ".";
  name += target.filename().string();
  name += '.';
  name += std::to_string(platform::ProcessId());
  name += ".tmp";
  const fs::path temporary = target.parent_path() / name;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot create " + temporary.string() + ": " + std::strerror(errno);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return "cannot write " + temporary.string();
    }
  }
  std::error_code error;
  fs::rename(temporary, target, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return "cannot replace " + path + ": " + error.message();
  }
  return {};
}
