// Runs the built program where users really run it: with standard streams
// closed or full, with a run log that is a link, with pipes among the
// inputs, with files whose lines end in LF, with script text that holds
// terminal controls, below a very long folder path; then stopped by a
// signal, and several runs at once sharing one log.

#ifndef _WIN32
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "library/Platform.h"
#include "tests/ProgramRun.h"

namespace fs = std::filesystem;
using program_run::ReadBytes;
using program_run::ReplaceAll;
using program_run::TempDir;
using program_run::WriteBytes;

namespace {

// Code page 866 text from UTF-8, with every LF made CR LF.
std::string CrLf(std::string_view utf8) {
  return ReplaceAll(Utf8ToCp866(utf8), "\n", "\r\n");
}

const char kCountries[] = "SWE;\n";
const char kTexts[] = "SWE;Sweden;\nEVT;text\n";
// One good event, one that cannot be built and one listed in a section.
const char kEvents[] =
    "event = {\n  id = 1\n  random = yes\n  country = SWE\n  name = EVT\n  desc = EVT\n}\n"
    "event = {\n  id = 2\n  country = SWE\n  country = SWE\n}\n"
    "event = {\n  id = 3\n  country = SWE\n}\n";

// The mod above with the given line ends: "\r\n", "\n", or "mixed" (LF in
// the reference files, CR LF and LF by turns in the event file).
void WriteMod(const fs::path& dir, std::string_view lineEnd) {
  auto with = [&](std::string_view text) {
    std::string bytes = Utf8ToCp866(text);
    if (lineEnd == "\r\n") return CrLf(text);
    if (lineEnd == "\n") return bytes;
    std::string mixed;
    bool crlf = false;
    for (char c : bytes) {
      if (c == '\n' && (crlf = !crlf)) mixed += '\r';
      mixed += c;
    }
    return mixed;
  };
  WriteBytes(dir / "country.csv", lineEnd == "mixed" ? Utf8ToCp866(kCountries) : with(kCountries));
  WriteBytes(dir / "text.csv", lineEnd == "mixed" ? Utf8ToCp866(kTexts) : with(kTexts));
  WriteBytes(dir / "Events" / "a.txt", with(kEvents));
}

// The wait status of a bash command: bash, as its cd takes paths beyond the
// system's limit, one folder at a time.
int Bash(const std::string& command) {
  pid_t child = fork();
  if (child == 0) {
    execl("/bin/bash", "bash", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = -1;
  waitpid(child, &status, 0);
  return status;
}

struct Outcome {
  std::string Output;  // standard output, when it went to a file
  std::string Errors;  // standard error, when it went to a file
  int ExitCode;
};

// Runs evcheck in dir with the given shell redirections, in which {out} and
// {err} stand for files outside dir. The shell walks to dir one folder at a
// time, so that a path longer than the system's limit can be current.
Outcome RunIn(const fs::path& dir, std::string_view redirections = ">{out} 2>{err}",
              std::string_view prefix = "") {
  const std::string base = (fs::temp_directory_path() / "evcheck-hostile-").string() +
                           std::to_string(getpid());
  const std::string out = base + ".out", err = base + ".err";
  std::string command = "cd /";
  for (const fs::path& part : dir.relative_path()) command += " && cd '" + part.string() + "'";
  command += " && exec " + std::string(prefix) + " '" EVCHECK_BINARY "' ";
  command += ReplaceAll(ReplaceAll(std::string(redirections), "{out}", "'" + out + "'"), "{err}",
                        "'" + err + "'");
  int status = Bash(command);
  Outcome outcome{ReadBytes(out), ReadBytes(err), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  fs::remove(out);
  fs::remove(err);
  return outcome;
}

// What differs between runs: code addresses, dates, times, process numbers.
std::string Masked(std::string text) {
  static const std::regex address(std::string(Ru<"по адресу ">()) + "[0-9A-F]+");
  static const std::regex moment("\\d\\d/\\d\\d/\\d{4}|\\d\\d:\\d\\d:\\d\\d|\\$[0-9A-F]{8}");
  return std::regex_replace(
      std::regex_replace(text, address, std::string(Ru<"по адресу {address}">())), moment, "{}");
}

std::string LostReportLine(int error) {
  std::string line(Ru<"Не удалось записать отчёт в стандартный вывод: ">());
  line += OsErrorText(error) + "\r\n";
  platform::RecordOsError(0);
  return line;
}

std::string OpenError(const fs::path& file, int error) {
  std::string os = OsErrorText(error);
  platform::RecordOsError(0);
  return Utf8ToCp866("Ошибка открытия файла \"") + file.string() +
         Utf8ToCp866("\".\r(cтатус потока -2, ошибка ос ") + os +
         CrLf(").\nСлужебная информация:\n"
              "  Исключение EStreamException в модуле evcheck по адресу {address}.\n"
              "  Последняя ошибка ОС - ") +
         os + "\r\n\r\n";
}

// A folder below dir whose path is longer than the system's limit, made
// one level at a time: the calls of the test would refuse the whole path.
fs::path DeepFolder(const fs::path& dir) {
  fs::path deep = dir;
  std::string command = "cd '" + dir.string() + "'";
  const std::string part(200, 'd');
  while (deep.string().size() <= 4200) {
    deep /= part;
    command += " && mkdir " + part + " && cd " + part;
  }
  command += " && printf 'SWE;\\r\\n' > country.csv";
  EXPECT_EQ(Bash(command), 0);
  return deep;
}

struct HostileCase {
  const char* name;
  // Prepares the run folder; the folder to run in.
  std::function<fs::path(const fs::path& dir)> prepare;
  const char* redirections;
  const char* prefix;
  int exitCode;
  // What the run must show, given the folder, its outcome and the outcome
  // of the same mod run normally.
  std::function<void(const fs::path& dir, const Outcome& run, const Outcome& normal)> check;
};

fs::path Mod(const fs::path& dir) {
  WriteMod(dir, "\r\n");
  return dir;
}

void SameReport(const fs::path&, const Outcome& run, const Outcome& normal) {
  EXPECT_EQ(Masked(run.Output), Masked(normal.Output)) << Cp866ToUtf8(run.Output);
  EXPECT_EQ(run.Errors, "");
}

void LogWithoutReport(const fs::path& dir) {
  std::string log = ReadBytes(dir / "evcheck.log");
  EXPECT_NE(log.find(Ru<"Финиш программы">()), std::string::npos);
  EXPECT_EQ(log.find(Ru<"Всего событий">()), std::string::npos) << "the report went into the log";
}

// The mod with an event file whose name and text hold terminal controls: a
// faulty value, and a text key that text.csv lacks.
fs::path ModWithControls(const fs::path& dir) {
  Mod(dir);
  WriteBytes(dir / "Events" / "b\x1b[2J.txt",
             "event = {\r\n  id = 9\r\n  random = x\x1b]0;owned\x07\x1b[2J\r\n}\r\n"
             "event = {\r\n  id = 10\r\n  random = yes\r\n  desc = k\x1b[2J\r\n}\r\n");
  return dir;
}

// The mod with one more event file, of the given name, which holds a faulty
// event and one whose description is a text key that text.csv lacks.
fs::path ModWithFile(const fs::path& dir, const std::string& name, const std::string& key) {
  Mod(dir);
  WriteBytes(dir / "Events" / name,
             "event = {\r\n  id = 9\r\n  random = x\r\n}\r\n"
             "event = {\r\n  id = 10\r\n  random = yes\r\n  name = EVT\r\n  desc = " +
                 key + "\r\n}\r\n");
  return dir;
}

// A C1 control, the CSI U+009B, as UTF-8, in a file name and a text key.
const std::string kCsi = "\xC2\x9B";
fs::path ModWithC1Controls(const fs::path& dir) {
  return ModWithFile(dir, "c" + kCsi + "2J.txt", "k" + kCsi + "2J");
}

// A file name and a text key that are no UTF-8 (code page 1251 "щ").
fs::path ModWithAnsiName(const fs::path& dir) {
  return ModWithFile(dir, "b\xF9.txt", "k\xF9");
}

void ExpectNoC1Controls(const std::string& utf8) {
  for (std::size_t at = 0; (at = utf8.find('\xC2', at)) != std::string::npos; ++at)
    EXPECT_FALSE(at + 1 < utf8.size() && static_cast<unsigned char>(utf8[at + 1]) < 0xA0)
        << "C1 control at " << at << " of " << utf8;
}

// No control character but TAB and the line ends (CR LF, or LF alone).
void ExpectNoControls(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    bool lineEnd = c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
    bool allowed = (c >= 32 && c != 127) || c == '\t' || lineEnd;
    EXPECT_TRUE(allowed) << "control " << int(c) << " at " << i;
  }
}

const HostileCase kHostileCases[] = {
    {"standard output closed", Mod, ">&- 2>{err}", "", 1,
     [](const fs::path& dir, const Outcome& run, const Outcome&) {
       EXPECT_EQ(run.Errors, LostReportLine(EBADF));
       LogWithoutReport(dir);
     }},
    {"standard output full", Mod, ">/dev/full 2>{err}", "", 1,
     [](const fs::path& dir, const Outcome& run, const Outcome&) {
       EXPECT_EQ(run.Errors, LostReportLine(ENOSPC));
       LogWithoutReport(dir);
     }},
    // The machine formats complain in the language asked for, as UTF-8.
    {"standard output full, English", Mod, "--format=json --lang=en >/dev/full 2>{err}", "", 1,
     [](const fs::path&, const Outcome& run, const Outcome&) {
       EXPECT_EQ(run.Errors,
                 "evcheck: cannot write to standard output: " + platform::OsErrorMessage(ENOSPC) +
                     " (code " + std::to_string(ENOSPC) + ")\n");
     }},
    {"standard output full, Russian text", Mod, "--format=text >/dev/full 2>{err}", "", 1,
     [](const fs::path&, const Outcome& run, const Outcome&) {
       const std::string line = Cp866ToUtf8(LostReportLine(ENOSPC));  // ends in CR LF
       EXPECT_EQ(run.Errors, "evcheck: " + line.substr(0, line.size() - 2) + "\n");
     }},
    {"standard input and error closed", Mod, "<&- >{out} 2>&-", "", 0,
     [](const fs::path& dir, const Outcome& run, const Outcome& normal) {
       SameReport(dir, run, normal);
       LogWithoutReport(dir);
     }},
    {"log is a link to a file",
     [](const fs::path& dir) {
       fs::create_directories(dir / "mod");
       WriteBytes(dir / "dotfile", "mine\n");
       fs::create_symlink(dir / "dotfile", dir / "mod" / "evcheck.log");
       return Mod(dir / "mod");
     },
     ">{out} 2>{err}", "", 1,
     [](const fs::path& dir, const Outcome& run, const Outcome&) {
       EXPECT_EQ(Masked(run.Output), OpenError(dir / "evcheck.log", ELOOP));
       EXPECT_EQ(ReadBytes(dir.parent_path() / "dotfile"), "mine\n");
       EXPECT_TRUE(fs::is_symlink(dir / "evcheck.log"));
     }},
    {"log is a link to nowhere",
     [](const fs::path& dir) {
       fs::create_directories(dir / "mod");
       fs::create_symlink(dir / "missing", dir / "mod" / "evcheck.log");
       return Mod(dir / "mod");
     },
     ">{out} 2>{err}", "", 1,
     [](const fs::path& dir, const Outcome& run, const Outcome&) {
       EXPECT_EQ(Masked(run.Output), OpenError(dir / "evcheck.log", ELOOP));
       EXPECT_FALSE(fs::exists(dir.parent_path() / "missing"));
     }},
    {"a pipe among the event files",
     [](const fs::path& dir) {
       Mod(dir);
       EXPECT_EQ(::mkfifo((dir / "Events" / "f.txt").c_str(), 0644), 0);
       return dir;
     },
     ">{out} 2>{err}", "timeout 60", 0, SameReport},
    {"country.csv is a pipe",
     [](const fs::path& dir) {
       Mod(dir);
       fs::remove(dir / "country.csv");
       EXPECT_EQ(::mkfifo((dir / "country.csv").c_str(), 0644), 0);
       return dir;
     },
     ">{out} 2>{err}", "timeout 60", 1,
     [](const fs::path& dir, const Outcome& run, const Outcome&) {
       EXPECT_EQ(Masked(run.Output), CrLf("Читается country.csv\n") +
                                         OpenError(dir / "country.csv", ENXIO));
     }},
    {"LF line ends",
     [](const fs::path& dir) {
       WriteMod(dir, "\n");
       return dir;
     },
     ">{out} 2>{err}", "", 0, SameReport},
    {"mixed line ends",
     [](const fs::path& dir) {
       WriteMod(dir, "mixed");
       return dir;
     },
     ">{out} 2>{err}", "", 0, SameReport},
    {"terminal controls in script text", ModWithControls, ">{out} 2>{err}", "", 0,
     [](const fs::path& dir, const Outcome& run, const Outcome&) {
       // Values are shown lower-cased.
       const std::string shown = Utf8ToCp866("\"x?]0;owned??[2j\"");
       const std::string log = ReadBytes(dir / "evcheck.log");
       for (const std::string& text : {run.Output, log}) {
         EXPECT_NE(text.find(shown), std::string::npos) << Cp866ToUtf8(text);
         ExpectNoControls(text);
       }
       EXPECT_NE(run.Output.find("\"b?[2J.txt\""), std::string::npos);
     }},
    {"terminal controls in compiler-style lines", ModWithControls, "--format=gcc >{out} 2>{err}",
     "", 0,
     [](const fs::path&, const Outcome& run, const Outcome&) {
       EXPECT_NE(run.Output.find("Events/b?[2J.txt:3:"), std::string::npos) << run.Output;
       EXPECT_NE(run.Output.find("k?[2J"), std::string::npos) << run.Output;
       ExpectNoControls(run.Output);
     }},
    {"C1 controls in text lines", ModWithC1Controls,
     "--format=text --lang=en --encoding=utf-8 >{out} 2>{err}", "", 0,
     [](const fs::path&, const Outcome& run, const Outcome&) {
       EXPECT_NE(run.Output.find("k?2J"), std::string::npos) << run.Output;
       EXPECT_NE(run.Output.find("Events\\c?2J.txt"), std::string::npos) << run.Output;
       ExpectNoC1Controls(run.Output);
       ExpectNoControls(run.Output);
     }},
    {"C1 controls in compiler-style lines", ModWithC1Controls,
     "--format=gcc --encoding=utf-8 >{out} 2>{err}", "", 0,
     [](const fs::path&, const Outcome& run, const Outcome&) {
       EXPECT_NE(run.Output.find("Events/c?2J.txt:3:"), std::string::npos) << run.Output;
       EXPECT_NE(run.Output.find("k?2J"), std::string::npos) << run.Output;
       ExpectNoC1Controls(run.Output);
     }},
    // In code page 866, C2 9B are two letters ("┬Ы"): the report keeps them.
    {"C1 controls of UTF-8 in the report", ModWithC1Controls, ">{out} 2>{err}", "", 0,
     [](const fs::path&, const Outcome& run, const Outcome&) {
       EXPECT_NE(run.Output.find("\"c" + kCsi + "2J.txt\""), std::string::npos);
       EXPECT_NE(run.Output.find(Cp1251ToCp866("k" + kCsi + "2J")), std::string::npos);
     }},
    // JSON decodes file names and text keys as all script text; SARIF keeps
    // the name's bytes in its URI.
    {"file name and text key in code page 1251, JSON", ModWithAnsiName,
     "--format=json --encoding=1251 >{out} 2>{err}", "", 0,
     [](const fs::path&, const Outcome& run, const Outcome&) {
       EXPECT_NE(run.Output.find("\"file\": \"Events/bщ.txt\",\n      \"line\": 3,"),
                 std::string::npos)
           << run.Output;
       const std::string key =
           "\"detail\": \"desc = kщ\",\n      \"message\": \"Нет текста в text.csv (desc = kщ)\"";
       EXPECT_NE(run.Output.find(key), std::string::npos) << run.Output;
     }},
    {"file name in code page 1251, SARIF", ModWithAnsiName, "--format=sarif >{out} 2>{err}", "", 0,
     [](const fs::path&, const Outcome& run, const Outcome&) {
       EXPECT_NE(run.Output.find("\"uri\": \"Events/b%F9.txt\""), std::string::npos);
     }},
    {"current folder longer than the system's limit", DeepFolder, ">{out} 2>{err}", "", 1,
     [](const fs::path& dir, const Outcome& run, const Outcome&) {
       // The description is cut at its length limit, inside the path.
       const std::string head = CrLf("Читается country.csv\nВсего тэгов - 1\nЧитается text.csv\n");
       const std::string full = OpenError(dir / "text.csv", ENOENT);
       ASSERT_TRUE(run.Output.starts_with(head)) << Cp866ToUtf8(run.Output);
       EXPECT_TRUE(full.starts_with(run.Output.substr(head.size(), 1000)))
           << Cp866ToUtf8(run.Output);
       EXPECT_EQ(run.Output.find(OsErrorText(ERANGE)), std::string::npos);
     }},
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileEnvironment : public ::testing::TestWithParam<HostileCase> {};

}  // namespace

TEST_P(HostileEnvironment, EndsAsUsersExpect) {
  const HostileCase& c = GetParam();
  TempDir normalDir, dir;
  WriteMod(normalDir.Path(), "\r\n");
  Outcome normal = RunIn(normalDir.Path());
  ASSERT_EQ(normal.ExitCode, 0) << Cp866ToUtf8(normal.Output);
  fs::path runDir = c.prepare(dir.Path());
  Outcome run = RunIn(runDir, c.redirections, c.prefix);
  // A path too long for the calls of the test goes at once, by a tool that
  // walks it one level at a time.
  if (runDir.string().size() > 4096) {
    EXPECT_EQ(Bash("rm -rf '" + dir.Path().string() + "'/d*"), 0);
  }
  EXPECT_EQ(run.ExitCode, c.exitCode) << Cp866ToUtf8(run.Output) << run.Errors;
  c.check(runDir, run, normal);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, HostileEnvironment, ::testing::ValuesIn(kHostileCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                           std::string name;
                           for (char c : std::string(info.param.name))
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

namespace {

// A mod of count events in one file; each one either listed in two report
// sections (no scope, no "random") or failing to build (a repeated
// "country"), so that the run prints far more than a pipe holds.
void WriteBigMod(const fs::path& dir, int count, bool failing) {
  WriteBytes(dir / "country.csv", CrLf(kCountries));
  WriteBytes(dir / "text.csv", CrLf(kTexts));
  std::string script;
  for (int id = 1; id <= count; ++id)
    script += "event = {\r\n  id = " + std::to_string(id) + "\r\n" +
              (failing ? "  country = SWE\r\n  country = SWE\r\n" : "") + "}\r\n";
  WriteBytes(dir / "Events" / "a.txt", script);
}

struct Started {
  pid_t Pid;
  int Output;  // the read end of the program's standard output
};

// Starts evcheck in dir with its standard output into a pipe, standard
// error to /dev/null and every signal at its default.
Started Start(const fs::path& dir) {
  int pipeEnds[2];
  EXPECT_EQ(pipe(pipeEnds), 0);
  pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) signal(s, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execl(EVCHECK_BINARY, "evcheck", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  return {child, pipeEnds[0]};
}

// Waits until the run has printed something and, when wantLog, has written
// to its log: it is then well under way, and blocked on the full pipe.
void WaitUntilUnderWay(const Started& run, const fs::path& dir, bool wantLog) {
  char byte;
  ASSERT_EQ(read(run.Output, &byte, 1), 1);
  for (int i = 0; wantLog && i < 1000; ++i) {
    std::error_code error;
    if (fs::file_size(dir / "evcheck.log", error) > 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(wantLog) << "nothing was written to the log";
}

int WaitStatus(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

const std::string kFinishLine(Ru<"-- Финиш программы -- --\r\n">());

}  // namespace

TEST(StopRequest, LeavesTheTraceOfAFinishedRun) {
  struct Case {
    int signal;
    bool failing;  // the run writes to its log
  };
  const Case cases[] = {{SIGINT, true}, {SIGINT, false}, {SIGTERM, true},
                        {SIGHUP, true}, {SIGPIPE, true}, {SIGPIPE, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.failing ? ", errors" : ", clean"));
    TempDir dir;
    WriteBigMod(dir.Path(), 3000, c.failing);
    Started run = Start(dir.Path());
    WaitUntilUnderWay(run, dir.Path(), c.failing);
    // The lost reader is the pipe's end closing; the others are sent.
    if (c.signal != SIGPIPE) kill(run.Pid, c.signal);
    int status = c.signal == SIGPIPE ? 0 : WaitStatus(run.Pid);
    close(run.Output);
    if (c.signal == SIGPIPE) status = WaitStatus(run.Pid);
    if (c.signal == SIGPIPE) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + c.signal) << status;
    }
    if (c.failing) {
      std::string log = ReadBytes(dir.Path() / "evcheck.log");
      EXPECT_TRUE(log.ends_with(kFinishLine)) << Cp866ToUtf8(log.substr(log.size() - 300));
      EXPECT_NE(log.find(Ru<"Финиш ">()), std::string::npos);
    } else {
      EXPECT_FALSE(fs::exists(dir.Path() / "evcheck.log"));
    }
  }
}

TEST(SharedLog, RunsAtTheSameTimeLoseNoRecord) {
  constexpr int kRuns = 4, kErrors = 3000;
  TempDir dir;
  WriteBigMod(dir.Path(), kErrors, true);
  std::vector<Started> runs;
  for (int i = 0; i < kRuns; ++i) runs.push_back(Start(dir.Path()));
  // Read every output to its end, so that no run waits on its pipe.
  for (const Started& run : runs) {
    char buffer[65536];
    while (read(run.Output, buffer, sizeof buffer) > 0) {
    }
    close(run.Output);
    int status = WaitStatus(run.Pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // The log as a sequence of whole entries, each naming its process.
  const std::string log = ReadBytes(dir.Path() / "evcheck.log");
  const std::regex start(CrLf("-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- Старт "
                              "программы -- --\n\nПротокол выполнения [^\r]*\nВерсия программы: "
                              "[^\r]*\nЗапуск произведен [^\r]*\nСлужебная информация: процесс "
                              "\\$([0-9A-F]{8}) нить \\$[0-9A-F]{8}\n\n"));
  const std::regex record(CrLf("\nДата [^\r]*\n  Параметр события \"country\" указан повторно. "
                               "Файл \"Events\\\\a.txt\", строка (\\d+)\\.\n  Служебная "
                               "информация:\n    Исключение EError в модуле evcheck по адресу "
                               "[0-9A-F]{8}\\.\n  Процесс \\$([0-9A-F]{8}) Нить \\$[0-9A-F]{8}\n"));
  const std::regex finish(CrLf("\nФиниш [^\r]*\nСлужебная информация: процесс \\$([0-9A-F]{8}) "
                               "нить \\$[0-9A-F]{8}\n\n-- -- -- -- -- -- -- -- -- -- -- -- -- -- "
                               "-- -- -- -- -- Финиш программы -- --\n"));
  struct RunTrace {
    int starts = 0, records = 0, finishes = 0, lastLine = 0;
    bool inOrder = true;
  };
  std::map<std::string, RunTrace> traces;
  std::smatch match;
  for (auto at = log.begin(); at != log.end();) {
    auto flags = std::regex_constants::match_continuous;
    if (std::regex_search(at, log.end(), match, start, flags)) {
      RunTrace& trace = traces[match[1]];
      trace.inOrder &= trace.starts++ == 0 && trace.records == 0;
    } else if (std::regex_search(at, log.end(), match, record, flags)) {
      RunTrace& trace = traces[match[2]];
      int line = std::stoi(match[1]);
      trace.inOrder &= trace.starts == 1 && trace.finishes == 0 && line > trace.lastLine;
      trace.lastLine = line;
      ++trace.records;
    } else if (std::regex_search(at, log.end(), match, finish, flags)) {
      RunTrace& trace = traces[match[1]];
      trace.inOrder &= trace.starts == 1 && trace.finishes++ == 0;
    } else {
      FAIL() << "no whole entry at byte " << (at - log.begin()) << ":\n"
             << Cp866ToUtf8(std::string(at, at + std::min<long>(300, log.end() - at)));
    }
    at = match[0].second;
  }
  EXPECT_EQ(traces.size(), static_cast<std::size_t>(kRuns));
  for (const auto& [process, trace] : traces) {
    EXPECT_EQ(trace.starts, 1) << process;
    EXPECT_EQ(trace.records, kErrors) << process;
    EXPECT_EQ(trace.finishes, 1) << process;
    EXPECT_TRUE(trace.inOrder) << process;
  }
}

#else

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "library/Cp866.h"
#include "tests/ProgramRun.h"

namespace fs = std::filesystem;

TEST(HostileEnvironment, NeedsAPosixSystem) {
  GTEST_SKIP() << "closed descriptors, FIFOs, signals and the shell that sets them up are POSIX's";
}

namespace {

std::size_t Occurrences(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size())
    ++count;
  return count;
}

}  // namespace

TEST(SharedLog, RunsAtTheSameTimeLoseNoRecord) {
  constexpr int kRuns = 4, kErrors = 3000;
  program_run::TempDir dir;
  program_run::WriteBytes(dir.Path() / "country.csv", "SWE;\r\n");
  program_run::WriteBytes(dir.Path() / "text.csv", "SWE;Sweden;\r\n");
  std::string script;
  for (int id = 1; id <= kErrors; ++id)
    script += "event = {\r\n  id = " + std::to_string(id) + "\r\n  country = SWE\r\n  country = SWE\r\n}\r\n";
  program_run::WriteBytes(dir.Path() / "Events" / "a.txt", script);
  std::vector<intptr_t> runs;
  for (int i = 0; i < kRuns; ++i) {
    const std::string outputs = dir.Path().string() + "." + std::to_string(i);
    runs.push_back(program_run::StartProgram(dir.Path(), {}, EVCHECK_BINARY, outputs + ".out",
                                             outputs + ".err"));
  }
  for (intptr_t run : runs) EXPECT_EQ(program_run::WaitForProgram(run), 0);
  for (int i = 0; i < kRuns; ++i)
    for (const char* kind : {".out", ".err"})
      fs::remove(dir.Path().string() + "." + std::to_string(i) + kind);
  const std::string log = program_run::ReadBytes(dir.Path() / "evcheck.log");
  EXPECT_EQ(Occurrences(log, Ru<"-- Старт программы -- --\r\n">()), std::size_t{kRuns});
  EXPECT_EQ(Occurrences(log, Ru<"-- Финиш программы -- --\r\n">()), std::size_t{kRuns});
  EXPECT_EQ(Occurrences(log, Ru<"Параметр события \"country\" указан повторно.">()),
            std::size_t{kRuns * kErrors});
  EXPECT_EQ(Occurrences(log, Ru<"  Процесс $">()), std::size_t{kRuns * kErrors});
}

#endif
