#pragma once
// Test support for running the built program: a fresh folder to run it in,
// the example mod and the fixtures' mods to copy there, and one run with its
// console output, standard error and exit code.

#include <stdio.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#else
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "library/Cp866.h"
#include "library/TestTempDir.h"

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

// The names in a folder, sorted.
inline std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A small mod with two faulty events, so that its run log is kept.
inline void WriteMod(const fs::path& dir) {
  WriteBytes(dir / "country.csv", "SWE;\r\n");
  WriteBytes(dir / "text.csv", "SWE;Sweden;\r\nK;k\r\n");
  WriteBytes(dir / "Events" / "a.txt",
             "event = {\r\n  id = 1\r\n  random = yes\r\n  name = K\r\n  desc = K\r\n}\r\n"
             "event = {\r\n  id = 2\r\n  random = maybe\r\n}\r\n"
             "event = {\r\n  id = 3\r\n  trigger = { continent = mars }\r\n}\r\n");
}

// The example mod of the repository, copied into a folder to run in.
inline void CopyExampleMod(const fs::path& to) {
  for (const auto& entry : fs::directory_iterator(fs::path(EVCHECK_SOURCE_DIR) / "examples"))
    if (entry.path().filename() != "evcheck.log")
      fs::copy(entry.path(), to / entry.path().filename(), fs::copy_options::recursive);
}

// A fixture text as the checker reads or writes it: code page 866, CR LF.
inline std::string FromFixtureText(std::string_view utf8) {
  return ReplaceAll(Utf8ToCp866(utf8), "\n", "\r\n");
}

// The files of a fixture that say what a run must give, not what it reads.
inline bool IsExpectation(const fs::path& relative) {
  return relative == "expected.txt" || relative == "exit_code";
}

// The fixture's inputs, converted to what a mod holds on disk.
inline void CopyInputs(const fs::path& fixture, const fs::path& target) {
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fixture)) {
    fs::path relative = fs::relative(entry.path(), fixture);
    if (IsExpectation(relative)) continue;
    if (entry.is_directory())
      fs::create_directories(target / relative);
    else
      WriteBytes(target / relative, FromFixtureText(ReadBytes(entry.path())));
  }
}

// A line on standard error in each of the run's languages: the report's
// is Russian code page 866 with CR LF, a machine format's (here gcc) is
// "evcheck: " and UTF-8 in the language of --lang, ending in LF.
struct ErrorLineForm {
  const char* name;
  std::vector<std::string> args;  // the format and the language
  bool report;
  bool english;

  // The line of these Russian and English texts (UTF-8, without the line end).
  std::string Line(const std::string& ru, const std::string& en) const {
    if (report) return Utf8ToCp866(ru) + "\r\n";
    return "evcheck: " + (english ? en : ru) + "\n";
  }
};
inline const ErrorLineForm kErrorLineForms[] = {
    {"report", {}, true, false},
    {"gcc ru", {"-f", "gcc"}, false, false},
    {"gcc en", {"-f", "gcc", "--lang=en"}, false, true},
};

class TempDir : public test_support::TempDir {
 public:
  TempDir() : test_support::TempDir("evcheck-run-") {}
};

struct RunResult {
  std::string Output;
  std::string Errors;  // standard error
  int ExitCode;
};

#ifdef _WIN32
// A word for the command interpreter and the program's argument parser.
inline std::string ShellQuoted(std::string_view word) {
  std::string quoted = "\"";
  for (char c : word) quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
  return quoted + "\"";
}
inline FILE* StartCommand(const std::string& command) {
  return _popen(command.c_str(), "rb");
}
inline int ExitCodeOf(FILE* pipe) {
  return _pclose(pipe);
}

// Standard output and error of this process go to two files while this lives.
class StandardOutputsRedirected {
 public:
  StandardOutputsRedirected(const fs::path& output, const fs::path& errors) {
    fflush(nullptr);
    Redirect(1, output);
    Redirect(2, errors);
  }
  ~StandardOutputsRedirected() {
    for (int stream : {1, 2}) {
      _dup2(saved_[stream - 1], stream);
      _close(saved_[stream - 1]);
    }
  }
  StandardOutputsRedirected(const StandardOutputsRedirected&) = delete;
  StandardOutputsRedirected& operator=(const StandardOutputsRedirected&) = delete;

 private:
  void Redirect(int stream, const fs::path& file) {
    saved_[stream - 1] = _dup(stream);
    int target = _open(file.string().c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY,
                       _S_IREAD | _S_IWRITE);
    if (target < 0) throw std::runtime_error("cannot create " + file.string());
    _dup2(target, stream);
    _close(target);
  }
  int saved_[2] = {-1, -1};
};

// Starts the program with dir as its current folder and the given
// arguments, its standard output and error into two files. The program is
// started directly, not through the command interpreter; a bare name is
// looked for on the PATH. The process to wait for, or -1 when it cannot be
// started.
inline intptr_t StartProgram(const fs::path& dir, const std::vector<std::string>& args,
                             const fs::path& program, const fs::path& output,
                             const fs::path& errors) {
  const std::string path = fs::path(program).make_preferred().string();
  std::vector<std::string> words = {ShellQuoted(path)};
  for (const std::string& arg : args) words.push_back(ShellQuoted(arg));
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  argv.push_back(nullptr);
  const fs::path previous = fs::current_path();
  StandardOutputsRedirected redirected(output, errors);
  fs::current_path(dir);
  intptr_t process = _spawnvp(_P_NOWAIT, path.c_str(), argv.data());
  fs::current_path(previous);
  return process;
}

// The exit code of a started program, or -1.
inline int WaitForProgram(intptr_t process) {
  int code = -1;
  return process != -1 && _cwait(&code, process, 0) != -1 ? code : -1;
}

// Runs the program with dir as its current folder and the given arguments.
// A program that cannot be started gives the exit code -1. Set-up for the
// run in shell text, and a command to run it through, are for POSIX shells only.
inline RunResult RunProgramWith(const fs::path& dir, const std::vector<std::string>& args,
                                const fs::path& program = EVCHECK_BINARY,
                                std::string_view setup = {}, std::string_view runThrough = {}) {
  if (!setup.empty() || !runThrough.empty())
    throw std::runtime_error("no POSIX shell for the set-up: " + std::string(setup) +
                             std::string(runThrough));
  // Captured in a folder of the run's own, never in the run folder nor
  // beside it: runs in the same folder (the system's temporary one) at
  // once must not share their capture files.
  const test_support::TempDir capture("evcheck-capture-");
  const fs::path output = capture.Path() / "stdout", errors = capture.Path() / "stderr";
  RunResult result;
  result.ExitCode = WaitForProgram(StartProgram(dir, args, program, output, errors));
  result.Output = ReadBytes(output);
  result.Errors = ReadBytes(errors);
  return result;
}
#else
// A word for the shell, taken as it is.
inline std::string ShellQuoted(std::string_view word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
inline FILE* StartCommand(const std::string& command) {
  return popen(command.c_str(), "r");
}
inline int ExitCodeOf(FILE* pipe) {
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the program with dir as its current folder and the given arguments;
// setup is shell text run first, in the same shell (limits, signal
// dispositions), ending in "&&"; runThrough, shell words that start the
// program (another user's rights, say).
inline RunResult RunProgramWith(const fs::path& dir, const std::vector<std::string>& args,
                                const fs::path& program = EVCHECK_BINARY,
                                std::string_view setup = {}, std::string_view runThrough = {}) {
  // In a folder of the run's own, never in the run folder nor beside it:
  // runs in the same folder (the system's temporary one) at once must not
  // share their capture file.
  const test_support::TempDir capture("evcheck-capture-");
  const fs::path errors = capture.Path() / "stderr";
  std::string command = "cd " + ShellQuoted(dir.string()) + " && " + std::string(setup) + " exec " +
                        std::string(runThrough) + " " + ShellQuoted(program.string());
  for (const std::string& arg : args) command += " " + ShellQuoted(arg);
  FILE* pipe = StartCommand(command + " 2>" + ShellQuoted(errors.string()));
  if (pipe == nullptr) throw std::runtime_error("cannot start " + program.string());
  RunResult result;
  char buffer[65536];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    result.Output.append(buffer, n);
  result.ExitCode = ExitCodeOf(pipe);
  result.Errors = ReadBytes(errors);
  return result;
}
#endif

// Runs program with dir as its current folder.
inline RunResult RunProgram(const fs::path& dir, const fs::path& program = EVCHECK_BINARY,
                            std::string_view setup = {}) {
  return RunProgramWith(dir, {}, program, setup);
}

}  // namespace program_run
