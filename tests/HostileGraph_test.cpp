// The event graph drawn where users really draw it: with a PATH that names
// the current folder, with a dot that fails, is killed, draws part of the
// graph or never ends, with a run stopped while dot draws, with two runs
// drawing the same file, and with a mod whose names no drawing should take
// as markup. A stand-in dot (a shell script first on the PATH) plays the
// failing one; Graphviz's own draws the others.

#ifndef _WIN32
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "library/Errors.h"
#include "library/Platform.h"
#include "tests/ProgramRun.h"

namespace fs = std::filesystem;
using program_run::CopyExampleMod;
using program_run::ErrorLineForm;
using program_run::kErrorLineForms;
using program_run::Entries;
using program_run::ReadBytes;
using program_run::RunProgramWith;
using program_run::RunResult;
using program_run::ShellQuoted;
using program_run::TempDir;
using program_run::WriteBytes;

namespace {

const char kSystemPath[] = "/usr/local/bin:/usr/bin:/bin";

bool HaveDot() {
  return !platform::FindProgramOnPath("dot").empty();
}

// A stand-in dot in folder/bin that runs script; folder/bin is the PATH
// to run with, before the system's folders.
std::string StandIn(const fs::path& folder, const std::string& script) {
  const fs::path bin = folder / "bin";
  WriteBytes(bin / "dot", "#!/bin/sh\n" + script + "\n");
  fs::permissions(bin / "dot", fs::perms::owner_all);
  return bin.string() + ":" + kSystemPath;
}

// The system's English reason without the full stop and line end Windows
// gives it.
std::string TrimmedOsErrorMessage(int error) {
  std::string text = platform::OsErrorMessage(error);
  while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.'))
    text.pop_back();
  return text;
}

RunResult RunWithPath(const fs::path& dir, const std::string& path,
                      const std::vector<std::string>& args) {
  return RunProgramWith(dir, args, EVCHECK_BINARY, "export PATH=" + ShellQuoted(path) + " &&");
}

// The DOT text of the graph, as --graph=x.dot writes it.
std::string DotOf(const fs::path& mod, const std::vector<std::string>& args = {}) {
  const fs::path dot = mod.parent_path() / (mod.filename().string() + "-graph.dot");
  std::vector<std::string> all = args;
  all.push_back("--graph=" + dot.string());
  RunProgramWith(mod, all);
  std::string text = ReadBytes(dot);
  fs::remove(dot);
  return text;
}

// Whether an SVG file is well-formed XML, by python3's parser.
bool WellFormedXml(const fs::path& file) {
  const std::string check = "import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])";
  return RunProgramWith(file.parent_path(), {"-c", check, file.string()}, "python3").ExitCode == 0;
}

// A process that has ended, reaped or not.
bool Gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return kill(pid, 0) != 0;
  const std::size_t state = line.rfind(')') + 2;
  return state >= line.size() || line[state] == 'Z' || line[state] == 'X';
}

bool GoneWithin(pid_t pid, std::chrono::seconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  while (!Gone(pid) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return Gone(pid);
}

// The wait status of a child, killed when it has not ended in time.
int WaitAtMost(pid_t child, std::chrono::seconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= until) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status;
}

pid_t ReadPid(const fs::path& file, std::chrono::seconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    std::ifstream in(file);
    pid_t pid = 0;
    if (in >> pid && pid > 0) return pid;
    if (std::chrono::steady_clock::now() >= until) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

// A PATH with an empty entry or ".", which mean the current folder, which
// is the mod's: the mod's own dot is never started; Graphviz's, in an
// absolute folder after it, draws.
TEST(HostileGraph, TheModsOwnDotIsNeverStarted) {
  if (!HaveDot()) GTEST_SKIP() << "Graphviz's dot is not installed";
  for (const std::string& path : {std::string(":") + kSystemPath, std::string(".:") + kSystemPath,
                                  std::string("bin/../.:") + kSystemPath}) {
    TempDir dir;
    CopyExampleMod(dir.Path());
    WriteBytes(dir.Path() / "dot", "#!/bin/sh\ntouch \"$0.started\"\nexit 0\n");
    fs::permissions(dir.Path() / "dot", fs::perms::owner_all);
    RunResult run = RunWithPath(dir.Path(), path, {"--graph=g.svg"});
    EXPECT_EQ(run.ExitCode, 0) << path << ": " << run.Errors;
    EXPECT_FALSE(fs::exists(dir.Path() / "dot.started")) << path;
    EXPECT_TRUE(WellFormedXml(dir.Path() / "g.svg")) << path;
  }
}

// Without dot the run does not start: a usage error, nothing read, nothing
// written, no report.
TEST(HostileGraph, WithoutDotTheRunIsAUsageError) {
  TempDir dir;
  fs::create_directory(dir.Path() / "mod");
  CopyExampleMod(dir.Path() / "mod");
  const std::vector<std::string> before = Entries(dir.Path() / "mod");
  RunResult run = RunWithPath(dir.Path(), dir.Path().string(), {"--graph=g.svg", "mod"});
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Output, "");
  EXPECT_EQ(run.Errors, "evcheck: cannot draw " + (dir.Path() / "g.svg").string() +
                            ": Graphviz's dot is in no absolute folder of the PATH\n"
                            "Try 'evcheck --help'.\n");
  EXPECT_EQ(Entries(dir.Path() / "mod"), before);
  EXPECT_FALSE(fs::exists(dir.Path() / "g.svg"));
}

// dot reads the graph on its standard input and draws to its standard
// output; however it ends badly, the run says how in its language, ends with
// code 1 and installs nothing, and the output is what it is without the
// graph.
TEST(HostileGraph, ADotThatEndsBadlyIsReportedAndNothingIsInstalled) {
  struct Case {
    const char* name;
    const char* script;
    std::string ru, en;  // after "cannot draw FILE: "
  };
  const Case cases[] = {
      {"fails",
       "cat > \"$0.in\"; echo \"$@\" > \"$0.args\"; echo 'Error: <stdin>: bad' >&2; exit 3",
       "dot завершился с кодом 3 (Error: <stdin>: bad)",
       "dot ended with code 3 (Error: <stdin>: bad)"},
      {"fails silently", "cat > /dev/null; exit 4", "dot завершился с кодом 4",
       "dot ended with code 4"},
      {"is killed", "cat > /dev/null; printf '<svg><g class=\"node\">'; kill -9 $$",
       "dot прерван сигналом 9", "dot was killed by signal 9"},
      // As Graphviz's dot does on an interrupt: what it has so far, and 0.
      {"draws a part", "cat > /dev/null; printf '<svg><g id=\"node1\" class=\"node\"></g></svg>'",
       "dot нарисовал 1 из 12 узлов", "dot drew 1 of 12 nodes"},
      {"cannot be run", "", "не удалось запустить dot: " + Cp866ToUtf8(OsErrorText(ENOEXEC)),
       "dot could not be started: " + TrimmedOsErrorMessage(ENOEXEC) + " (code " +
           std::to_string(ENOEXEC) + ")"},
  };
  for (const Case& c : cases)
    for (const ErrorLineForm& form : kErrorLineForms) {
      const std::string name = std::string(c.name) + ", " + form.name;
      TempDir dir;
      CopyExampleMod(dir.Path());
      const std::string path = StandIn(dir.Path() / "tools", c.script);
      if (std::string_view(c.name) == "cannot be run")
        // Runnable by its mode, but no program.
        WriteBytes(dir.Path() / "tools" / "bin" / "dot",
                   "\x7f"
                   "ELF not a program");
      const RunResult normal = RunProgramWith(dir.Path(), form.args);
      std::vector<std::string> before = Entries(dir.Path());
      std::vector<std::string> args = form.args;
      args.push_back("--graph=g.svg");
      RunResult run = RunWithPath(dir.Path(), path, args);
      const std::string svg = (dir.Path() / "g.svg").string();
      EXPECT_EQ(run.ExitCode, 1) << name;
      EXPECT_EQ(run.Errors, form.Line("Не удалось нарисовать " + svg + ": " + c.ru,
                                      "cannot draw " + svg + ": " + c.en))
          << name;
      EXPECT_EQ(run.Output, normal.Output) << name;
      EXPECT_EQ(Entries(dir.Path()), before) << name << ": no picture, no temporary file";
      if (std::string_view(c.name) == "fails") {
        EXPECT_EQ(ReadBytes(dir.Path() / "tools" / "bin" / "dot.in"), DotOf(dir.Path()));
        EXPECT_EQ(ReadBytes(dir.Path() / "tools" / "bin" / "dot.args"), "-Tsvg\n");
      }
    }
}

// A graph over the node limit, or a drawing over the time limit, is not
// drawn: its DOT goes beside the picture's name, one line says why, and the
// exit code is the run's. A dot that is given up is killed with what it
// started.
TEST(HostileGraph, OverALimitTheGraphIsWrittenAsDotBeside) {
  if (!HaveDot()) GTEST_SKIP() << "Graphviz's dot is not installed";
  TempDir dir;
  CopyExampleMod(dir.Path());
  const int code = RunProgramWith(dir.Path(), {}).ExitCode;
  const std::string dot = DotOf(dir.Path());
  const std::string svg = (dir.Path() / "out" / "g.svg").string(),
                    beside = (dir.Path() / "out" / "g.dot").string();
  fs::create_directory(dir.Path() / "out");
  // The run's exit code, the DOT beside the picture and the line that says
  // why (the report's, in Russian code page 866 with CR LF).
  const auto writtenBeside = [&](const RunResult& run, int exitCode, const std::string& line) {
    EXPECT_EQ(run.ExitCode, exitCode);
    EXPECT_EQ(run.Errors, line);
    EXPECT_EQ(ReadBytes(beside), dot);
    EXPECT_EQ(Entries(dir.Path() / "out"), std::vector<std::string>{"g.dot"});
  };
  const std::string ruAdvice = "; граф записан в " + beside +
                               ": нарисуйте его часть (--graph-focus, --graph-components), "
                               "поднимите предел или запустите на нём "
                               "dot -Tsvg сами",
                    enAdvice = "; the graph is in " + beside +
                               ": draw a part of it (--graph-focus, --graph-components), raise "
                               "the limit, or run dot -Tsvg on it "
                               "yourself";
  for (const ErrorLineForm& form : kErrorLineForms) {
    std::vector<std::string> args = form.args;
    args.insert(args.end(), {"--graph=out/g.svg", "--graph-max-nodes=11"});
    SCOPED_TRACE(form.name);
    writtenBeside(RunProgramWith(dir.Path(), args), RunProgramWith(dir.Path(), form.args).ExitCode,
                  form.Line(svg +
                                " не нарисован: в графе 12 узлов, больше предела 11 "
                                "(--graph-max-nodes)" +
                                ruAdvice,
                            svg +
                                " not drawn: it has 12 nodes, more than 11 "
                                "(--graph-max-nodes)" +
                                enAdvice));
    fs::remove(beside);
  }

  RunResult run = RunProgramWith(dir.Path(), {"--graph=out/g.svg", "--graph-max-nodes=12"});
  EXPECT_EQ(run.ExitCode, code) << run.Errors;
  EXPECT_EQ(Entries(dir.Path() / "out"), std::vector<std::string>{"g.svg"});

  fs::remove(svg);
  const std::string path =
      StandIn(dir.Path() / "tools", "cat > /dev/null; sleep 600 & echo $! > \"$0.pid\"; wait");
  writtenBeside(RunWithPath(dir.Path(), path, {"--graph=out/g.svg", "--graph-timeout=1"}), code,
                kErrorLineForms[0].Line(svg +
                                            " не нарисован: dot не закончил рисунок за 1 с "
                                            "(--graph-timeout)" +
                                            ruAdvice,
                                        ""));
  const pid_t started = ReadPid(dir.Path() / "tools" / "bin" / "dot.pid", std::chrono::seconds(1));
  ASSERT_GT(started, 0);
  EXPECT_TRUE(GoneWithin(started, std::chrono::seconds(5))) << "what dot started still runs";
}

// The DOT that a picture too large to draw leaves beside it is an output
// of the run too: the document may not go there.
TEST(HostileGraph, TheDotBesideThePictureIsNoPlaceForTheDocument) {
  if (!HaveDot()) GTEST_SKIP() << "Graphviz's dot is not installed";
  TempDir dir;
  CopyExampleMod(dir.Path());
  WriteBytes(dir.Path() / "g.dot", "an earlier graph");
  RunResult run = RunProgramWith(dir.Path(), {"-o", "g.dot", "--graph=g.svg"});
  EXPECT_EQ(run.ExitCode, 2) << run.Errors;
  EXPECT_EQ(run.Output, "");
  EXPECT_EQ(ReadBytes(dir.Path() / "g.dot"), "an earlier graph");
  EXPECT_FALSE(fs::exists(dir.Path() / "g.svg"));
}

// A run stopped while dot draws ends dot too: by a request the run handles,
// which it answers as ever, and by SIGKILL, which it cannot see. Nothing is
// installed.
TEST(HostileGraph, DotEndsWithTheRun) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
    TempDir dir;
    CopyExampleMod(dir.Path());
    const std::string path =
        StandIn(dir.Path() / "tools", "echo $$ > \"$0.pid\"; exec sleep 600 < /dev/null");
    const std::string command = "cd " + ShellQuoted(dir.Path().string()) +
                                " && export PATH=" + ShellQuoted(path) + " && exec " +
                                ShellQuoted(EVCHECK_BINARY) + " --graph=g.svg > /dev/null 2>&1";
    const pid_t run = fork();
    if (run == 0) {
      // As a user's shell starts it, whatever requests this process ignores.
      for (int request : {SIGINT, SIGTERM, SIGHUP}) std::signal(request, SIG_DFL);
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    const pid_t dot = ReadPid(dir.Path() / "tools" / "bin" / "dot.pid", std::chrono::seconds(30));
    EXPECT_GT(dot, 0) << "dot was never started";
    kill(run, signal);
    const int status = WaitAtMost(run, std::chrono::seconds(30));
    if (signal == SIGKILL)
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    else
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal) << status;
    if (dot > 0) {
      EXPECT_TRUE(GoneWithin(dot, std::chrono::seconds(5))) << "dot outlived the run, " << signal;
    }
    const std::vector<std::string> entries = Entries(dir.Path());
    EXPECT_EQ(
        std::count_if(entries.begin(), entries.end(),
                      [](const std::string& name) { return name.find("g.svg") != name.npos; }),
        0)
        << signal;
  }
}

// Two runs drawing the same picture at once both get through, and the
// picture is whole.
TEST(HostileGraph, TwoRunsDrawTheSamePictureAtOnce) {
  if (!HaveDot()) GTEST_SKIP() << "Graphviz's dot is not installed";
  TempDir dir;
  for (const char* mod : {"a", "b"}) {
    fs::create_directory(dir.Path() / mod);
    CopyExampleMod(dir.Path() / mod);
  }
  const std::string svg = "--graph=" + (dir.Path() / "g.svg").string();
  for (int round = 0; round < 4; ++round) {
    auto first =
        std::async(std::launch::async, [&] { return RunProgramWith(dir.Path() / "a", {svg}); });
    auto second =
        std::async(std::launch::async, [&] { return RunProgramWith(dir.Path() / "b", {svg}); });
    const RunResult a = first.get(), b = second.get();
    EXPECT_EQ(a.ExitCode, 0) << a.Errors;
    EXPECT_EQ(b.ExitCode, 0) << b.Errors;
    EXPECT_TRUE(WellFormedXml(dir.Path() / "g.svg"));
  }
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"a", "b", "g.svg"}));
}

// Names that markup would take for its own, control bytes, bytes that are
// no UTF-8, a very long name and a backslash in a file name: dot takes the
// graph, its SVG is well-formed XML, the long label is cut and the file
// names are as they are.
TEST(HostileGraph, AHostileModGivesWellFormedSvg) {
  if (!HaveDot()) GTEST_SKIP() << "Graphviz's dot is not installed";
  TempDir dir;
  WriteBytes(dir.Path() / "country.csv", "SWE;\r\n");
  WriteBytes(dir.Path() / "text.csv", "SWE;Sweden;\r\n");
  const std::string longName(300, 'n');
  WriteBytes(dir.Path() / "Events" / "a\\b.txt",
             "event = {\r\n  id = 1\r\n  random = yes\r\n  name = &amp;<b>\x01\x1b]0;x\x07\r\n"
             "  action_a = { command = { type = trigger which = 2 } }\r\n}\r\n");
  WriteBytes(dir.Path() / "Events" / "c\x01&#1;<\xff\x9b.txt",
             "event = {\r\n  id = 2\r\n  name = \xc2\x9b\xef\xbf\xbe\x7f\xff\"\\\r\n}\r\n"
             "event = {\r\n  id = 3\r\n  random = yes\r\n  name = " +
                 longName + "\r\n}\r\n");
  for (const char* encoding : {"1252", "1251", "utf-8"}) {
    fs::remove(dir.Path() / "g.svg");
    RunResult run = RunProgramWith(
        dir.Path(), {"--graph=g.svg", "-f", "gcc", std::string("--encoding=") + encoding});
    EXPECT_EQ(run.Errors, "") << encoding;
    const std::string svg = ReadBytes(dir.Path() / "g.svg");
    ASSERT_FALSE(svg.empty()) << encoding;
    EXPECT_TRUE(WellFormedXml(dir.Path() / "g.svg")) << encoding;
    EXPECT_NE(svg.find("xlink:title=\"Events/a\\b.txt:1\""), std::string::npos) << encoding;
    EXPECT_NE(svg.find(">&amp;amp;&lt;b&gt;??]0;x<"), std::string::npos) << encoding;
    EXPECT_NE(svg.find("xlink:title=\"Events/c?&amp;#1;&lt;"), std::string::npos) << encoding;
    EXPECT_EQ(svg.find(longName.substr(0, 200)), std::string::npos) << encoding;
    EXPECT_NE(svg.find(longName.substr(0, 197) + "\u2026"), std::string::npos) << encoding;
  }
}

#endif
