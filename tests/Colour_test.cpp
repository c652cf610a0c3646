// Colour of text and gcc lines: only on standard output, when asked for or
// when it is a terminal (run under script(1) for one) and NO_COLOR is unset;
// never in the report, JSON, SARIF or a file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/ProgramRun.h"

using program_run::CopyExampleMod;
using program_run::ReadBytes;
using program_run::RunProgramWith;
using program_run::RunResult;
using program_run::ShellQuoted;
using program_run::TempDir;

namespace {

constexpr std::string_view kEscape = "\x1b[";

bool Coloured(const std::string& text) {
  return text.find(kEscape) != std::string::npos;
}

class Colour : public ::testing::Test {
 protected:
  void SetUp() override { CopyExampleMod(dir_.Path()); }
  RunResult Run(std::vector<std::string> args) { return RunProgramWith(dir_.Path(), args); }
  TempDir dir_;
};

TEST_F(Colour, GccLinesAsCompilersColourThem) {
  const RunResult run = Run({"-f", "gcc", "--color=always"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_NE(run.Output.find("\x1b[1mEvents/baltic.txt:42:17:\x1b[0m \x1b[1;31merror:\x1b[0m "),
            std::string::npos)
      << run.Output;
  EXPECT_NE(run.Output.find("\x1b[1mcountry.csv:6:\x1b[0m \x1b[1;35mwarning:\x1b[0m "),
            std::string::npos);
  // Without the escapes, the same lines.
  std::string plain = run.Output;
  for (std::string_view code : {"\x1b[1m", "\x1b[1;31m", "\x1b[1;35m", "\x1b[0m"})
    plain = program_run::ReplaceAll(plain, code, "");
  EXPECT_EQ(plain, Run({"-f", "gcc"}).Output);
}

TEST_F(Colour, TextErrorsRedAndTheirPlaceBold) {
  const RunResult run = Run({"-f", "text", "--lang=en", "--color=always"});
  EXPECT_NE(run.Output.find("\x1b[1;31m\"eurasia\" is not a continent.\x1b[0m "
                            "\x1b[1mFile \"Events\\baltic.txt\", line 42.\x1b[0m\n"),
            std::string::npos)
      << run.Output;
}

// Piped, in a file or in a format that is no text for a person, never.
TEST_F(Colour, NeverWhereItWouldBeRead) {
  const std::vector<std::string> cases[] = {
      {"-f", "gcc"},      {"-f", "text", "--color=auto"},   {"-f", "gcc", "--color=never"},
      {"--color=always"}, {"-f", "json", "--color=always"}, {"-f", "sarif", "--color=always"},
  };
  for (const std::vector<std::string>& args : cases)
    EXPECT_FALSE(Coloured(Run(args).Output)) << ::testing::PrintToString(args);
  const RunResult toFile = Run({"-f", "gcc", "--color=always", "-o", "out.txt"});
  EXPECT_EQ(toFile.ExitCode, 0);
  EXPECT_FALSE(Coloured(ReadBytes(dir_.Path() / "out.txt")));
  EXPECT_EQ(Run({"--color=sometimes"}).ExitCode, 2);
}

#ifndef _WIN32
// A terminal made by script(1): coloured by default, not under NO_COLOR
// (unless asked for), nor on a dumb terminal.
TEST_F(Colour, OnATerminalByDefault) {
  if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1)";
  auto onTerminal = [&](const std::string& environment, const std::string& options) {
    const std::string command =
        "cd " + ShellQuoted(dir_.Path().string()) + " && " + environment + " script -qec " +
        ShellQuoted(ShellQuoted(EVCHECK_BINARY) + " -f gcc " + options) + " /dev/null";
    std::string output;
    FILE* pipe = program_run::StartCommand(command);
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    program_run::ExitCodeOf(pipe);
    return output;
  };
  EXPECT_TRUE(Coloured(onTerminal("TERM=xterm", "")));
  EXPECT_FALSE(Coloured(onTerminal("TERM=xterm NO_COLOR=1", "")));
  EXPECT_TRUE(Coloured(onTerminal("TERM=xterm NO_COLOR=1", "--color=always")));
  EXPECT_FALSE(Coloured(onTerminal("TERM=xterm", "--color=never")));
  EXPECT_FALSE(Coloured(onTerminal("TERM=dumb", "")));
  EXPECT_TRUE(onTerminal("TERM=xterm", "").find("EVC132") != std::string::npos);
}
#endif

}  // namespace
