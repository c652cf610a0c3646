// Parts of the event graph: the neighbourhood of a few events, the largest
// connected parts in files of their own, the edges of every command and
// condition that names an event, and nodes named by text.csv.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "library/Platform.h"
#include "tests/ProgramRun.h"

namespace fs = std::filesystem;
using program_run::Entries;
using program_run::ReadBytes;
using program_run::RunProgramWith;
using program_run::RunResult;
using program_run::TempDir;
using program_run::WriteBytes;

namespace {

std::string Event(int id, const std::string& body) {
  return "event = {\r\n  id = " + std::to_string(id) + "\r\n" + body + "}\r\n";
}

// The body must hold whole lines ending in CRLF; the wrapper adds two lines, one before the
// commands and one after.
std::string Action(const std::string& commands) {
  return "  action_a = {\r\n" + commands + "  }\r\n";
}

// Takes exactly one line, so a second command moves every later event down by one.
std::string Command(const std::string& type, int which) {
  return "    command = { type = " + type + " which = " + std::to_string(which) + " }\r\n";
}

// A chain 13 -> 14 -> 15 -> 16; 10 triggers 11, puts 12 to sleep and is
// tested by 11; 30 triggers 31, which is not defined; 20 stands alone.
void WriteGraphMod(const fs::path& dir) {
  WriteBytes(dir / "country.csv", "SWE;\r\n");
  // The key n_eleven is lower case while event 11 asks for N_ELEVEN, so its text is found only if
  // case is ignored. The byte E9 is no valid UTF-8 here; which letter it becomes depends on the
  // --encoding of the run. N_NO_TEXT is left out on purpose, so that event 12 shows its bare key.
  WriteBytes(dir / "text.csv",
             "SWE;Sweden;\r\nN_TEN;\"Ten, quoted\";\r\nn_eleven;Elev\xE9n;x;\r\n");
  WriteBytes(
      dir / "Events" / "a.txt",
      Event(10,
            "  name = \"N_TEN\"\r\n" + Action(Command("trigger", 11) + Command("sleepevent", 12))) +
          Event(11, "  name = N_ELEVEN\r\n  trigger = { event = 10 }\r\n") +
          Event(12, "  name = \"N_NO_TEXT\"\r\n") + Event(13, Action(Command("trigger", 14))) +
          Event(14, Action(Command("trigger", 15))) + Event(15, Action(Command("trigger", 16))) +
          Event(16, "") + Event(20, "") + Event(30, Action(Command("trigger", 31))));
}

// The event ids of a DOT graph's nodes, of those whose line holds marked
// when given.
std::set<int> Nodes(const std::string& dot, const std::string& marked = "") {
  std::set<int> ids;
  // Edge lines are passed over because "[label" must follow the id at once. The match stops before
  // the line's end, which leaves that newline to open the match of the next node line; taking it
  // in would skip every second one of adjacent nodes.
  static const std::regex node("\n  \"e(-?[0-9]+)\" \\[label([^\n]*)");
  // With marked empty, find returns 0 for any line, so every node counts.
  for (std::sregex_iterator at(dot.begin(), dot.end(), node), end; at != end; ++at)
    if ((*at)[2].str().find(marked) != std::string::npos) ids.insert(std::stoi((*at)[1].str()));
  return ids;
}

class GraphParts : public testing::Test {
 protected:
  void SetUp() override {
    WriteGraphMod(dir_.Path());
    // The graphs get a folder of their own inside the mod, empty at the start, so that
    // Entries(out()) lists just what a run wrote.
    fs::create_directory(out());
  }
  fs::path out() const { return dir_.Path() / "out"; }
  RunResult Run(std::vector<std::string> args) {
    // The common options go in front, so the caller's own come last. Relative paths such as
    // out/g.dot are resolved from the mod folder and land under out().
    args.insert(args.begin(), {"-f", "gcc", "--lang=en"});
    return RunProgramWith(dir_.Path(), args);
  }
  TempDir dir_;
};

TEST_F(GraphParts, EveryKindOfEdgeHasItsStyleAndNodesShowTheirNameTexts) {
  // The same byte E9 of text.csv must come out as é under code page 1252 and as й under 1251,
  // which shows that the names are decoded before they reach the graph.
  for (const auto& [encoding, eleven] : std::vector<std::pair<std::string, std::string>>{
           {"1252", "Elev\u00E9n"}, {"1251", "Elev\u0439n"}}) {
    RunResult run = Run({"--encoding=" + encoding, "--graph=out/g.dot"});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    const std::string dot = ReadBytes(out() / "g.dot");
    // Node entries stop before the closing bracket, so further attributes may follow the tooltip;
    // edge entries run to the end of the line, so a plain trigger edge must have no style at all.
    for (const std::string& line : std::vector<std::string>{
             "  \"e10\" [label=\"10\\nTen, quoted\", tooltip=\"Events/a.txt:1\"",
             "  \"e11\" [label=\"11\\n" + eleven + "\", tooltip=\"Events/a.txt:9\"",
             "  \"e12\" [label=\"12\\nN_NO_TEXT\", tooltip=\"Events/a.txt:14\"",
             "  \"e13\" [label=\"13\", tooltip=\"Events/a.txt:18\"", "  \"e10\" -> \"e11\";\n",
             "  \"e10\" -> \"e12\" [style=dotted, color=blue, arrowhead=tee];\n",
             "  \"e11\" -> \"e10\" [style=dashed];\n",
             "  \"e31\" [label=\"31\", style=dashed, color=grey"})
      EXPECT_NE(dot.find(line), std::string::npos) << encoding << ": " << line << "\n" << dot;
    // The legend names each edge and node style.
    for (const char* told : {"trigger command", "sleepevent command", "event condition",
                             "cannot happen", "starts by itself", "not defined"})
      EXPECT_NE(dot.find(told), std::string::npos) << told;
    EXPECT_EQ(dot.find("--graph-focus"), std::string::npos) << "no focus, no word of it";
  }
}

// Depth counts edges without regard to their direction: from 14 at depth 1 both 13, which triggers
// it, and 15 are reached. From 12 the default depth reaches 11 through 10, two steps away. An id
// that is only named, such as 31, can be a focus too, and a repeated option adds its ids to the
// earlier ones.
TEST_F(GraphParts, TheFocusDrawsTheNeighbourhoodEitherWay) {
  struct Case {
    std::vector<std::string> options;
    std::set<int> nodes, focus;
  } cases[] = {
      {{"--graph-focus=14", "--graph-depth=1"}, {13, 14, 15}, {14}},
      {{"--graph-focus=14"}, {13, 14, 15, 16}, {14}},
      {{"--graph-focus=16", "--graph-depth=2"}, {14, 15, 16}, {16}},
      {{"--graph-focus=10,30", "--graph-depth=0"}, {10, 30}, {10, 30}},
      {{"--graph-focus=31", "--graph-depth=1"}, {30, 31}, {31}},
      {{"--graph-focus=12", "--graph-focus=20"}, {10, 11, 12, 20}, {12, 20}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.options;
    args.push_back("--graph=out/g.dot");
    RunResult run = Run(args);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(run.Errors, "");
    const std::string dot = ReadBytes(out() / "g.dot");
    EXPECT_EQ(Nodes(dot), c.nodes) << c.options[0];
    // The events asked for stand out, and the legend says how.
    EXPECT_EQ(Nodes(dot, "penwidth=3"), c.focus) << c.options[0];
    EXPECT_NE(dot.find("thick border: an event of --graph-focus"), std::string::npos);
  }
  // An unknown id among known ones is only a notice: 99 is named on the error stream, 14 is still
  // drawn and the exit code stays 0.
  RunResult run = Run({"--graph-focus=99,14", "--graph-depth=0", "--graph=out/g.dot"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Errors, "evcheck: --graph-focus: no event 99 in the graph\n");
  EXPECT_EQ(Nodes(ReadBytes(out() / "g.dot")), std::set<int>{14});
}

// An event that a file defines but that was rejected for an error is drawn
// as rejected, with its place and the reason, and not as an id that no file
// defines; an id whose first event was rejected but whose second stayed is
// an event as any other.
TEST(GraphRejected, ARejectedEventIsToldApartFromAMissingOne) {
  TempDir dir;
  WriteBytes(dir.Path() / "country.csv", "SWE;\r\n");
  WriteBytes(dir.Path() / "text.csv", "SWE;Sweden;\r\n");
  WriteBytes(
      dir.Path() / "Events" / "a.txt",
      Event(1, Action(Command("trigger", 2) + Command("trigger", 3) + Command("sleepevent", 5))) +
          Event(2, Action(Command("bogus", 1))) + Event(5, Action(Command("bogus", 1))) +
          Event(5, ""));
  struct Case {
    std::vector<std::string> options;
    std::string rejected;  // the line of node 2, from its style on
  } cases[] = {
      {{"--lang=en"},
       "style=filled, color=darkorange, fillcolor=\"#ffe0b2\", tooltip=\"Events/a.txt:9: "
       "\\\"bogus\\\" is not a command type.\"];"},
      {{"--lang=ru", "--graph-focus=2", "--graph-depth=0"},
       "style=filled, color=darkorange, fillcolor=\"#ffe0b2\", tooltip=\"Events/a.txt:9: "
       "Некорректная команда - \\\"bogus\\\". Файл \\\"Events\\\\a.txt\\\", строка 12.\", "
       "penwidth=3];"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"-f", "gcc", "--graph=g.dot"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    RunResult run = RunProgramWith(dir.Path(), args);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    const std::string dot = ReadBytes(dir.Path() / "g.dot");
    // The line is compared up to its newline, so an extra attribute fails the test. Quotes and
    // backslashes of the message must arrive escaped, as they stand inside a DOT string.
    EXPECT_NE(dot.find("  \"e2\" [label=\"2\", " + c.rejected + "\n"), std::string::npos)
        << c.rejected << "\n"
        << dot;
    EXPECT_NE(dot.find("orange, filled</font>: defined, rejected for an error"), std::string::npos);
    // The checks below need the whole graph; the second case, with focus 2 at depth 0, draws a
    // single node.
    if (c.options.size() > 1) continue;
    EXPECT_EQ(Nodes(dot), (std::set<int>{1, 2, 3, 5}));
    EXPECT_EQ(Nodes(dot, "darkorange"), std::set<int>{2});
    EXPECT_EQ(Nodes(dot, "not defined"), std::set<int>{3});
    EXPECT_NE(dot.find("  \"e5\" [label=\"5\", tooltip=\"Events/a.txt:21\""), std::string::npos);
  }
}

// The parts have 4, 3 and 2 nodes, and the numbers in the file names follow that order. Event 20
// gets no file, and no plain g.dot is written beside the parts.
TEST_F(GraphParts, ComponentsAreWrittenLargestFirstWithoutLoneEvents) {
  RunResult run = Run({"--graph=out/g.dot", "--graph-components"});
  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_EQ(Entries(out()), (std::vector<std::string>{"g-1.dot", "g-2.dot", "g-3.dot"}));
  EXPECT_EQ(Nodes(ReadBytes(out() / "g-1.dot")), (std::set<int>{13, 14, 15, 16}));
  EXPECT_EQ(Nodes(ReadBytes(out() / "g-2.dot")), (std::set<int>{10, 11, 12}));
  EXPECT_EQ(Nodes(ReadBytes(out() / "g-3.dot")), (std::set<int>{30, 31}));
  // Without emptying the folder, g-3.dot of the first run would remain and hide whether the count
  // of 2 was kept.
  fs::remove_all(out());
  fs::create_directory(out());
  run = Run({"--graph-components=2", "--graph=out/g.dot"});
  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_EQ(Entries(out()), (std::vector<std::string>{"g-1.dot", "g-2.dot"}));
  // A mod whose events name no other has no parts: nothing is written, and
  // a line says why.
  program_run::WriteMod(dir_.Path());
  // A new base name, n, keeps any file of this run apart from the g files left by the one before.
  run = Run({"--graph-components=2", "--graph=out/n.dot"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Errors, "evcheck: no graph written to " + (out() / "n-1.dot").string() +
                            ": no event triggers, sleeps or tests another\n");
  EXPECT_EQ(Entries(out()), (std::vector<std::string>{"g-1.dot", "g-2.dot"}));
}

TEST_F(GraphParts, ComponentsAreDrawnEachWithinTheLimits) {
  if (platform::FindProgramOnPath("dot").empty()) GTEST_SKIP() << "Graphviz's dot is not installed";
  // The limit is inclusive and applies to single parts: the part of 3 nodes is drawn, the one of 4
  // is not, although the whole graph has more nodes than either.
  RunResult run = Run({"--graph=out/g.svg", "--graph-components", "--graph-max-nodes=3"});
  EXPECT_EQ(run.ExitCode, 0);
  // The largest part is over the limit: its DOT is left beside its name.
  EXPECT_EQ(Entries(out()), (std::vector<std::string>{"g-1.dot", "g-2.svg", "g-3.svg"}));
  EXPECT_NE(run.Errors.find("g-1.svg not drawn: it has 4 nodes, more than 3"), std::string::npos)
      << run.Errors;
  EXPECT_NE(ReadBytes(out() / "g-3.svg").find("</svg>"), std::string::npos);
}

// The clash is found by the shape of the name: this mod has only three parts, yet g-20.dot is
// refused as well. The refusal comes before anything is written, so the folder stays empty.
TEST_F(GraphParts, APartsFileIsCheckedAsTheGraphIs) {
  // The document and a part's file, or a part's DOT left beside its picture.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-o", "out/g-2.dot", "--graph=out/g.dot", "--graph-components"},
        std::vector<std::string>{"-o", "out/g-20.dot", "--graph=out/g.svg",
                                 "--graph-components"}}) {
    RunResult run = Run(args);
    EXPECT_EQ(run.ExitCode, 2) << args[1];
    EXPECT_NE(run.Errors.find("Try 'evcheck --help'."), std::string::npos) << run.Errors;
    EXPECT_EQ(Entries(out()), std::vector<std::string>{}) << args[1];
  }
}

// 2147483648 is one more than the largest 32-bit signed int, so it is refused as an id and not
// wrapped round to a negative one.
TEST_F(GraphParts, TheOptionsOfPartsAreChecked) {
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  } cases[] = {
      {{"--graph-focus=1"}, "options '--graph-focus' and '--graph-components' need '--graph'"},
      {{"--graph-components"}, "options '--graph-focus' and '--graph-components' need '--graph'"},
      {{"--graph=g.dot", "--graph-focus=1", "--graph-components=3"},
       "options '--graph-focus' and '--graph-components' exclude each other"},
      {{"--graph=g.dot", "--graph-focus=1,,2"},
       "invalid event ids '1,,2' (ids separated by commas)"},
      {{"--graph=g.dot", "--graph-focus=2147483648"},
       "invalid event ids '2147483648' (ids separated by commas)"},
      {{"--graph=g.dot", "--graph-focus=x"}, "invalid event ids 'x' (ids separated by commas)"},
      {{"--graph=g.dot", "--graph-depth=-1"}, "invalid depth '-1' (from 0 to 1000)"},
      {{"--graph=g.dot", "--graph-components=0"}, "invalid count of parts '0' (from 1 to 10000)"},
  };
  for (const Case& c : cases) {
    // The folder is just a place to run in; no mod is set up there, since the options are refused
    // first and the usage error is the whole of the error output.
    RunResult run = RunProgramWith(fs::temp_directory_path(), c.args);
    EXPECT_EQ(run.ExitCode, 2) << c.args.back();
    EXPECT_EQ(run.Errors, "evcheck: " + c.problem + "\nTry 'evcheck --help'.\n");
  }
  // Alone, --graph-components takes no value from the next argument: that
  // is the folder.
  RunResult run = RunProgramWith(fs::temp_directory_path(),
                                 {"-f", "gcc", "--graph=" + (out() / "g.dot").string(),
                                  "--graph-components", dir_.Path().string()});
  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  // All three parts appear, so a missing count means no limit. The graph's path is absolute here
  // because the run does not start in the mod folder.
  EXPECT_EQ(Entries(out()).size(), 3u);
}

}  // namespace
