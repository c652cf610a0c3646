// The event graph of the built program: the DOT text of the example mod,
// the SVG that Graphviz draws from it, and a run without Graphviz.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "library/Platform.h"
#include "tests/ProgramRun.h"

namespace fs = std::filesystem;
using program_run::CopyExampleMod;
using program_run::ReadBytes;
using program_run::RunProgramWith;
using program_run::RunResult;
using program_run::TempDir;

namespace {

const fs::path kSource = EVCHECK_SOURCE_DIR;
const fs::path kExpectedDot = kSource / "docs" / "example-graph.dot";

// How often each node and each edge ("a->b", dashed or not) occurs.
using Counts = std::map<std::string, int>;

Counts DotNodesAndEdges(const std::string& dot) {
  Counts counts;
  static const std::regex node("^  \"(e-?[0-9]+)\" \\[label"),
      edge("^  \"(e-?[0-9]+)\" -> \"(e-?[0-9]+)\"");
  std::istringstream lines(dot);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_search(line, match, edge))
      ++counts[match[1].str() + "->" + match[2].str()];
    else if (std::regex_search(line, match, node))
      ++counts[match[1].str()];
  }
  return counts;
}

Counts SvgNodesAndEdges(const std::string& svg) {
  Counts counts;
  static const std::regex group("class=\"(node|edge)\">\\n<title>([^<]*)</title>");
  for (std::sregex_iterator at(svg.begin(), svg.end(), group), end; at != end; ++at) {
    std::string title = (*at)[2].str();
    title = std::regex_replace(title, std::regex("&#45;&gt;"), "->");
    ++counts[title];
  }
  return counts;
}

}  // namespace

TEST(Graph, TheExampleModsGraphInDot) {
  TempDir dir;
  CopyExampleMod(dir.Path());
  RunResult run = RunProgramWith(dir.Path(), {"--graph=graph.dot"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Errors, "");
  EXPECT_EQ(ReadBytes(dir.Path() / "graph.dot"), ReadBytes(kExpectedDot));
  // The report itself is what it is without the graph.
  EXPECT_EQ(run.Output, RunProgramWith(dir.Path(), {}).Output);
}

TEST(Graph, DotDrawsEveryNodeAndEdge) {
  if (RunProgramWith(fs::temp_directory_path(), {"-V"}, "dot").ExitCode != 0)
    GTEST_SKIP() << "Graphviz's dot is not installed";
  TempDir dir;
  CopyExampleMod(dir.Path());
  RunResult run = RunProgramWith(dir.Path(), {"-f", "gcc", "--graph", "out/graph.svg"});
  EXPECT_EQ(run.ExitCode, 1) << "no folder out";
  fs::create_directory(dir.Path() / "out");
  run = RunProgramWith(dir.Path(), {"-f", "gcc", "--graph", "out/graph.svg"});
  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  const Counts expected = DotNodesAndEdges(ReadBytes(kExpectedDot));
  EXPECT_EQ(expected.size(), 19u) << "12 nodes and 7 edges in the fixture";
  EXPECT_EQ(SvgNodesAndEdges(ReadBytes(dir.Path() / "out" / "graph.svg")), expected);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path() / "out"), fs::directory_iterator()), 1);
}

TEST(Graph, WithoutDotTheRunDoesNotStart) {
  TempDir dir;
  CopyExampleMod(dir.Path());
#ifdef _WIN32
  // The PATH of one run alone is not set here: this needs a system without dot.
  if (!platform::FindProgramOnPath("dot").empty()) GTEST_SKIP() << "Graphviz's dot is on the PATH";
  RunResult run = RunProgramWith(dir.Path(), {"--graph=graph.svg"});
#else
  RunResult run = RunProgramWith(
      dir.Path(), {"PATH=" + dir.Path().string(), EVCHECK_BINARY, "--graph=graph.svg"},
      "/usr/bin/env");
#endif
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Output, "");
  EXPECT_EQ(run.Errors, "evcheck: cannot draw " + (dir.Path() / "graph.svg").string() +
                            ": Graphviz's dot is in no absolute folder of the PATH\n"
                            "Try 'evcheck --help'.\n");
  EXPECT_FALSE(fs::exists(dir.Path() / "graph.svg"));
  EXPECT_FALSE(fs::exists(dir.Path() / "evcheck.log"));
}

// A program is looked for in the absolute folders of the PATH alone: one of
// that name in the current folder, which is where the checker runs (the
// mod's), is not found through an empty or a relative entry. A copy of the
// checker stands in for it.
TEST(Graph, AProgramIsFoundInAbsoluteFoldersOfThePathAlone) {
  TempDir dir;
  const fs::path program = EVCHECK_BINARY;
  fs::create_directory(dir.Path() / "bin");
  const fs::path probe = dir.Path() / "bin" / ("evcheck-probe" + program.extension().string());
  fs::copy_file(program, probe);
  const char* saved = std::getenv("PATH");
  const std::string before = saved != nullptr ? saved : "";
#ifdef _WIN32
  const char separator = ';';
  auto setPath = [](const std::string& path) { _putenv_s("PATH", path.c_str()); };
#else
  const char separator = ':';
  auto setPath = [](const std::string& path) { setenv("PATH", path.c_str(), 1); };
#endif
  const fs::path current = fs::current_path();
  fs::current_path(dir.Path() / "bin");
  std::vector<std::pair<std::string, std::string>> cases = {
      {std::string(1, separator) + "/nowhere", ""},
      {"." + std::string(1, separator) + "/nowhere", ""},
      {"bin", ""},
      {"../bin", ""},
      {(dir.Path() / "bin").string(), probe.string()},
      {std::string(".") + separator + (dir.Path() / "bin").string(), probe.string()},
  };
  for (const auto& [path, found] : cases) {
    setPath(path);
    EXPECT_EQ(fs::path(platform::FindProgramOnPath("evcheck-probe")), fs::path(found)) << path;
  }
  fs::current_path(dir.Path());
  setPath(before);
  fs::current_path(current);
}

TEST(Graph, ARunEndedByAnErrorDrawsNoGraph) {
  for (const program_run::ErrorLineForm& form : program_run::kErrorLineForms) {
    TempDir dir;
    program_run::WriteBytes(dir.Path() / "country.csv", "SWE;\r\n");
    std::vector<std::string> args = form.args;
    args.push_back("--graph=graph.dot");
    RunResult run = RunProgramWith(dir.Path(), args);
    const std::string graph = (dir.Path() / "graph.dot").string();
    EXPECT_EQ(run.ExitCode, 1) << form.name;
    EXPECT_EQ(run.Errors, form.Line("Граф не записан в " + graph + ": выполнение прервано ошибкой",
                                    "no graph written to " + graph + ": an error ended the run"))
        << form.name;
    EXPECT_FALSE(fs::exists(dir.Path() / "graph.dot")) << form.name;
  }
}
