// Where -o writes, tried as a careless user and a hostile folder would: a
// link, a private file, standard output by name, a descriptor that appends,
// a process substitution, a pipe, a device node, a name as long as the
// system takes, the run's own inputs under other names, and a run stopped
// while it writes.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/ProgramRun.h"

namespace fs = std::filesystem;
using program_run::Entries;
using program_run::ReadBytes;
using program_run::RunProgramWith;
using program_run::RunResult;
using program_run::TempDir;
using program_run::WriteBytes;
using program_run::WriteMod;

namespace {

// Every entry below dir with its kind and, for a file, its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    std::string& seen = entries[fs::relative(entry.path(), dir).string()];
    if (entry.is_symlink())
      seen = "link to " + fs::read_symlink(entry.path()).string();
    else if (entry.is_regular_file())
      seen = ReadBytes(entry.path());
    else
      seen = entry.is_directory() ? "folder" : "other";
  }
  return entries;
}

void WrittenTo(const fs::path& file, const RunResult& run, const std::string& document) {
  EXPECT_EQ(ReadBytes(file), document);
  EXPECT_EQ(run.Output, "");
  EXPECT_EQ(run.Errors, "");
}

#ifndef _WIN32
// The bytes of a file that another process writes, once they are as many as
// expected or ten seconds have passed.
std::string Awaited(const fs::path& file, std::size_t size) {
  for (int i = 0; i < 1000; ++i) {
    std::error_code error;
    if (fs::exists(file, error) && fs::file_size(file, error) >= size) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return ReadBytes(file);
}
#endif

// A run in dir/mod, whose outputs go to dir/out unless a case says otherwise.
struct OutputCase {
  const char* name;
  // Prepares dir; the arguments of the run.
  std::function<std::vector<std::string>(const fs::path& dir)> prepare;
  // What the run must have done, given the document a run writes to
  // standard output.
  std::function<void(const fs::path& dir, const RunResult& run, const std::string& document)> check;
  const char* setup = "";  // shell text before the run (POSIX only)
  bool asShell = false;    // the arguments are a bash command line
};

// A command line refused before anything is read or written.
struct RefusedCase {
  const char* name;
  std::function<std::vector<std::string>(const fs::path& dir)> prepare;
};

const RefusedCase kRefusedCases[] = {
    {"the country table",
     [](const fs::path&) {
       return std::vector<std::string>{"-o", "country.csv"};
     }},
    {"an event file",
     [](const fs::path&) {
       return std::vector<std::string>{"-o", "Events/a.txt"};
     }},
    {"a hard link to an event file",
     [](const fs::path& dir) {
       fs::create_hard_link(dir / "mod" / "Events" / "a.txt", dir / "out" / "a.json");
       return std::vector<std::string>{"-o", "../out/a.json"};
     }},
    {"the run log",
     [](const fs::path& dir) {
       WriteBytes(dir / "mod" / "evcheck.log", "an earlier run's records\r\n");
       return std::vector<std::string>{"-f", "json", "-o", "evcheck.log"};
     }},
    {"the run log before it is made",
     [](const fs::path&) {
       return std::vector<std::string>{"-o", "evcheck.log"};
     }},
    {"the graph",
     [](const fs::path&) {
       return std::vector<std::string>{"-o", "../out/g.dot", "--graph=../out/g.dot"};
     }},
    {"the graph under another name",
     [](const fs::path& dir) {
       WriteBytes(dir / "out" / "g.dot", "an earlier graph");
       fs::create_hard_link(dir / "out" / "g.dot", dir / "out" / "h.dot");
       return std::vector<std::string>{"-o", "../out/g.dot", "--graph=../out/h.dot"};
     }},
#ifndef _WIN32
    {"a link to the text table",
     [](const fs::path& dir) {
       fs::create_symlink("../mod/text.csv", dir / "out" / "texts.json");
       return std::vector<std::string>{"-f", "json", "-o", "../out/texts.json"};
     }},
#endif
};

const OutputCase kOutputCases[] = {
    {"standard output by a dash",
     [](const fs::path&) {
       return std::vector<std::string>{"-f", "json", "-o", "-"};
     },
     [](const fs::path& dir, const RunResult& run, const std::string& document) {
       EXPECT_EQ(run.Output, document);
       EXPECT_FALSE(fs::exists(dir / "mod" / "-"));
     }},
    {"a name of 250 characters",
     [](const fs::path&) {
       return std::vector<std::string>{"-f", "json", "-o",
                                       "../out/" + std::string(245, 'n') + ".json"};
     },
     [](const fs::path& dir, const RunResult& run, const std::string& document) {
       WrittenTo(dir / "out" / (std::string(245, 'n') + ".json"), run, document);
       EXPECT_EQ(Entries(dir / "out").size(), 1u);
     }},
#ifndef _WIN32
    {"a link, which stays a link",
     [](const fs::path& dir) {
       WriteBytes(dir / "out" / "real.json", "an earlier document");
       fs::create_symlink("real.json", dir / "out" / "link.json");
       return std::vector<std::string>{"-f", "json", "-o", "../out/link.json"};
     },
     [](const fs::path& dir, const RunResult& run, const std::string& document) {
       WrittenTo(dir / "out" / "real.json", run, document);
       EXPECT_TRUE(fs::is_symlink(dir / "out" / "link.json"));
       EXPECT_EQ(Entries(dir / "out"), (std::vector<std::string>{"link.json", "real.json"}));
     }},
    {"a file only its owner may read",
     [](const fs::path& dir) {
       WriteBytes(dir / "out" / "private.json", "an earlier document");
       fs::permissions(dir / "out" / "private.json", fs::perms(0600));
       return std::vector<std::string>{"-f", "json", "-o", "../out/private.json"};
     },
     [](const fs::path& dir, const RunResult& run, const std::string& document) {
       WrittenTo(dir / "out" / "private.json", run, document);
       EXPECT_EQ(fs::status(dir / "out" / "private.json").permissions(), fs::perms(0600));
     }},
    {"standard output by name, appending",
     [](const fs::path& dir) {
       WriteBytes(dir / "out" / "all.log", "earlier lines\n");
       return std::vector<std::string>{"-f", "json", "-o", "/dev/stdout"};
     },
     [](const fs::path& dir, const RunResult& run, const std::string& document) {
       WrittenTo(dir / "out" / "all.log", run, "earlier lines\n" + document);
       EXPECT_TRUE(fs::is_character_file("/dev/null"));
     },
     "exec >>../out/all.log &&"},
    {"a process substitution",
     [](const fs::path&) {
       return std::vector<std::string>{
           "-c", "exec '" EVCHECK_BINARY
                 "' -f json -o >(cat > ../out/got.tmp && mv ../out/got.tmp ../out/got.json)"};
     },
     [](const fs::path& dir, const RunResult& run, const std::string& document) {
       EXPECT_EQ(Awaited(dir / "out" / "got.json", document.size()), document);
       EXPECT_EQ(run.Errors, "");
     },
     "", true},
    {"a named pipe",
     [](const fs::path& dir) {
       EXPECT_EQ(::mkfifo((dir / "out" / "pipe").c_str(), 0600), 0);
       return std::vector<std::string>{"-f", "json", "-o", "../out/pipe"};
     },
     [](const fs::path& dir, const RunResult& run, const std::string& document) {
       EXPECT_EQ(Awaited(dir / "out" / "got.json", document.size()), document);
       EXPECT_TRUE(fs::is_fifo(dir / "out" / "pipe"));
       EXPECT_EQ(run.Errors, "");
     },
     "{ timeout 20 cat ../out/pipe >../out/got.json 2>/dev/null & } &&"},
#endif
};

class OutputTargets : public ::testing::TestWithParam<OutputCase> {};
class RefusedOutputs : public ::testing::TestWithParam<RefusedCase> {};

std::string TestName(const char* text) {
  std::string name;
  for (const char* c = text; *c != '\0'; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

}  // namespace

TEST_P(OutputTargets, WriteTheDocumentWhereTheUserMeant) {
  const OutputCase& c = GetParam();
  TempDir dir;
  WriteMod(dir.Path() / "mod");
  fs::create_directory(dir.Path() / "out");
  const std::string document = RunProgramWith(dir.Path() / "mod", {"-f", "json"}).Output;
  std::vector<std::string> args = c.prepare(dir.Path());
  RunResult run =
      RunProgramWith(dir.Path() / "mod", args,
                     c.asShell ? fs::path("/bin/bash") : fs::path(EVCHECK_BINARY), c.setup);
  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  c.check(dir.Path(), run, document);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, OutputTargets, ::testing::ValuesIn(kOutputCases),
                         [](const auto& info) { return TestName(info.param.name); });

TEST_P(RefusedOutputs, AnOutputThatIsAFileOfTheRunIsBadUsage) {
  const RefusedCase& c = GetParam();
  TempDir dir;
  WriteMod(dir.Path() / "mod");
  fs::create_directory(dir.Path() / "out");
  std::vector<std::string> args = c.prepare(dir.Path());
  const std::map<std::string, std::string> before = Snapshot(dir.Path());
  RunResult run = RunProgramWith(dir.Path() / "mod", args);
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Output, "");
  EXPECT_TRUE(run.Errors.starts_with("evcheck: cannot write the ")) << run.Errors;
  EXPECT_TRUE(run.Errors.ends_with("\nTry 'evcheck --help'.\n")) << run.Errors;
  EXPECT_EQ(Snapshot(dir.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, RefusedOutputs, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return TestName(info.param.name); });

#ifndef _WIN32

// A device node is written, never replaced; only root may make one.
TEST(OutputTargets, ADeviceNodeStaysADevice) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  TempDir dir;
  WriteMod(dir.Path() / "mod");
  const fs::path null = dir.Path() / "null";
  ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  RunResult run = RunProgramWith(dir.Path() / "mod", {"-f", "json", "-o", null.string()});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Errors, "");
  EXPECT_TRUE(fs::is_character_file(null));
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"mod", "null"}));
}

// A run stopped while it writes leaves the earlier document as it was and
// no temporary file.
TEST(OutputTargets, AStoppedRunLeavesTheEarlierDocument) {
  TempDir dir;
  const fs::path mod = dir.Path() / "mod", out = dir.Path() / "report.txt";
  WriteBytes(mod / "country.csv", "SWE;\r\n");
  WriteBytes(mod / "text.csv", "SWE;Sweden;\r\n");
  std::string script;
  for (int id = 1; id <= 16000; ++id)
    script += "event = {\r\n  id = " + std::to_string(id) + "\r\n  random = maybe\r\n}\r\n";
  WriteBytes(mod / "Events" / "a.txt", script);
  WriteBytes(out, "the earlier report");
  pid_t child = fork();
  if (child == 0) {
    if (chdir(mod.c_str()) != 0) _exit(126);
    signal(SIGTERM, SIG_DFL);
    execl(EVCHECK_BINARY, "evcheck", "-o", out.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Stopped once its temporary file is there, well before it ends.
  bool seen = false;
  for (int i = 0; i < 20000 && !seen; ++i) {
    for (const std::string& name : Entries(dir.Path()))
      seen = seen || name.starts_with(".evcheck-");
    if (!seen) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(seen);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
  EXPECT_EQ(ReadBytes(out), "the earlier report");
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"mod", "report.txt"}));
}

// Another user's links, planted beside a shared output under the names a
// run could be expected to give its temporary file (after the output and the
// process), lead nowhere the run writes: its temporary file is new, under a
// name no one can foretell.
TEST(OutputTargets, LinksPlantedBesideTheOutputAreNeverFollowed) {
  TempDir dir;
  WriteMod(dir.Path() / "mod");
  const fs::path shared = dir.Path() / "shared", victim = dir.Path() / "victim";
  fs::create_directory(shared);
  WriteBytes(victim, "not the run's");
  const std::string document = RunProgramWith(dir.Path() / "mod", {"-f", "json"}).Output;
  const std::string output = (shared / "report.json").string();
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  pid_t child = fork();
  if (child == 0) {
    close(go[1]);
    char byte;
    if (read(go[0], &byte, 1) != 1 || chdir((dir.Path() / "mod").c_str()) != 0) _exit(126);
    execl(EVCHECK_BINARY, "evcheck", "-f", "json", "-o", output.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(go[0]);
  const fs::path planted = shared / (".report.json." + std::to_string(child) + ".tmp");
  fs::create_symlink(victim, planted);
  EXPECT_EQ(write(go[1], "x", 1), 1);
  close(go[1]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadBytes(victim), "not the run's");
  EXPECT_EQ(ReadBytes(output), document);
  EXPECT_TRUE(fs::is_symlink(planted));
}

#endif
