#pragma once
// Test support for running the built program: a fresh folder to run it in,
// and one run with its console output, standard error and exit code.

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace program_run {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

inline void WriteBytes(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The example mod of the repository, copied into a folder to run in.
inline void CopyExampleMod(const fs::path& to) {
  for (const auto& entry : fs::directory_iterator(fs::path(EVCHECK_SOURCE_DIR) / "examples"))
    if (entry.path().filename() != "evcheck.log")
      fs::copy(entry.path(), to / entry.path().filename(), fs::copy_options::recursive);
}

// A temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/evcheck-run-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary directory");
    path_ = fs::canonical(pattern);
  }
  ~TempDir() { fs::remove_all(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

struct RunResult {
  std::string Output;
  std::string Errors;  // standard error
  int ExitCode;
};

// A word for the shell, taken as it is.
inline std::string ShellQuoted(std::string_view word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs the program with dir as its current folder and the given arguments;
// setup is shell text run first, in the same shell (limits, signal
// dispositions), ending in "&&".
inline RunResult RunProgramWith(const fs::path& dir, const std::vector<std::string>& args,
                                const fs::path& program = EVCHECK_BINARY,
                                std::string_view setup = {}) {
  const fs::path errors = dir.string() + ".stderr";  // beside the run folder, not in it
  std::string command = "cd " + ShellQuoted(dir.string()) + " && " + std::string(setup) +
                        " exec " + ShellQuoted(program.string());
  for (const std::string& arg : args) command += " " + ShellQuoted(arg);
  command += " 2>" + ShellQuoted(errors.string());
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot start " + program.string());
  RunResult result;
  char buffer[65536];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    result.Output.append(buffer, n);
  int status = pclose(pipe);
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.Errors = ReadBytes(errors);
  fs::remove(errors);
  return result;
}

// Runs program with dir as its current folder.
inline RunResult RunProgram(const fs::path& dir, const fs::path& program = EVCHECK_BINARY,
                            std::string_view setup = {}) {
  return RunProgramWith(dir, {}, program, setup);
}

}  // namespace program_run
