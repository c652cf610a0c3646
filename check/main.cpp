// The program: the command line is read first, then the support units start
// before the check run and end after it, and the leak report's final hook
// runs after everything else.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "check/BaselineRead.h"
#include "check/CommandLine.h"
#include "check/ErrorLines.h"
#include "check/GraphDrawing.h"
#include "check/OutputClash.h"
#include "check/Program.h"
#include "check/RuleList.h"
#include "check/RunInputs.h"
#include "check/config/ModConfig.h"
#include "check/lsp/RulesLink.h"
#include "check/lsp/ServerLoop.h"
#include "library/Console.h"
#include "library/Errors.h"
#include "library/FileInfo.h"
#include "library/HMemTest.h"
#include "library/LogPrint.h"
#include "library/Platform.h"

namespace {

// Registered before any static object of the program is constructed, so it
// runs after the last of them is destroyed: only then is every block that is
// still allocated a leak.
[[gnu::constructor(101)]] void RegisterFinalHook() {
  std::atexit(&RunFinalHook);
}

// A unit started on creation and finished on destruction, also when an
// error passes.
class tUnit {
 public:
  tUnit(const std::function<void()>& start, void (*finish)()) : finish_(finish) { start(); }
  ~tUnit() { finish_(); }
  tUnit(const tUnit&) = delete;
  tUnit& operator=(const tUnit&) = delete;

 private:
  void (*finish_)();
};

// The paths of the command line are those of the folder the program was
// started in, whatever folder it checks.
void MakeAbsolute(std::string& path) {
  if (!path.empty() && path != "-") path = platform::AbsolutePath(path);
}

// Empty when the options can be carried out. A folder whose files cannot
// be listed or reached could not be checked truthfully: they are found by
// listing it and read through it. Its "." is listed, as that needs both.
std::string OptionsProblem(const tOptions& options) {
  if (options.Folder.empty()) return {};
  if (!platform::IsDirectory(options.Folder)) return "'" + options.Folder + "' is not a folder";
  if (!platform::ListDirectory(options.Folder + platform::PathSeparator() + "."))
    return "cannot read the folder '" + options.Folder +
           "': " + platform::OsErrorMessage(platform::LastOsError());
  return {};
}

int BadUsage(const std::string& problem) {
  std::fputs(("evcheck: " + problem + "\nTry 'evcheck --help'.\n").c_str(), stderr);
  return 2;
}

void Print(const std::string& text) {
  tConsole::Out().Write(text);
  tConsole::Out().Flush();
}

// Every file the run may write besides its log.
std::vector<tNamedOutput> RunOutputs(const tOptions& options) {
  std::vector<tNamedOutput> outputs = {{options.Output, "the output"},
                                       {options.WriteBaseline, "the baseline", true}};
  std::vector<std::string> graphs;
  if (options.Graph.empty() || options.GraphComponents == 0) graphs.push_back(options.Graph);
  for (int part = 1; !options.Graph.empty() && part <= options.GraphComponents; ++part)
    graphs.push_back(PartPath(options.Graph, part));
  for (const std::string& graph : graphs) {
    outputs.push_back({graph, "the graph"});
    // A picture too large to draw leaves its DOT beside it: that file is
    // written too.
    if (graph.ends_with(".svg"))
      outputs.push_back({DotBeside(graph), "the graph's DOT (written when it is not drawn)"});
  }
  return outputs;
}

int RunUnits(const tOptions& options) {
  StartSupportUnit();
  // The run log goes into the mod's folder.
  if (!options.Folder.empty()) StartDir = options.Folder;
  const tDiskSource mod(options.Folder);
  // Before the run log opens: a refused command line writes nothing.
  std::string clash = OutputClash(mod, RunOutputs(options), LogFileNameFor(StartDir, ProgramInfo),
                                  {{options.Baseline, "the baseline read"}});
  if (!clash.empty()) return BadUsage(clash);
  // A log that is one of the mod's files would write into it.
  const std::vector<platform::tFileIdentity> inputs = InputFileIdentities(mod);
  try {
    tUnit logPrint([&] { StartLogPrint(inputs); }, &FinishLogPrint);
    tUnit leakReport(&StartHMemTest, &FinishHMemTest);
    return RunAsAsked(options, tConsole::Out());
  } catch (const ESException& error) {
    // Only the run log's start-up gets here: the run handles its own errors.
    return ReportUnopenedLog(options, error, tConsole::Out());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything opens a file, so that the run log never becomes the console.
  platform::OpenClosedStandardStreams();
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  tCommandLine line = ParseCommandLine(args);
  if (line.Problem.empty()) line.Problem = OptionsProblem(line.Options);
  if (!line.Problem.empty()) return BadUsage(line.Problem);
  tOptions& options = line.Options;
  if (options.Help) {
    Print(std::string(HelpText()));
    return ExitCodeAfterOutput(tConsole::Out(), 0, tErrorLines(options));
  }
  if (options.Version) {
    Print(VersionText() + "\n");
    return ExitCodeAfterOutput(tConsole::Out(), 0, tErrorLines(options));
  }
  if (options.ListRules || options.Explain != nullptr) {
    Print(options.Explain != nullptr ? RuleExplanation(*options.Explain, options.Language)
                                     : RuleListText(options.Language));
    return ExitCodeAfterOutput(tConsole::Out(), 0, tErrorLines(options));
  }
  if (options.Lsp) {
    // No run log, and nothing but the protocol on standard output.
    if (!options.Folder.empty()) options.Folder = platform::FolderPath(options.Folder);
    int code = RunLanguageServer(
        {.Encoding = options.Encoding, .Folder = options.Folder, .RulesHref = RulesDocumentUrl()});
    // Ends here, without the leak report: the thread that reads the input
    // may still be waiting for it, with what it holds, and standard output
    // belongs to the protocol (the server writes it unbuffered).
    std::_Exit(code);
  }
  MakeAbsolute(options.Output);
  MakeAbsolute(options.Graph);
  MakeAbsolute(options.WriteBaseline);
  if (!options.Baseline.empty()) {
    // Read whole before anything else: a baseline that is no baseline
    // costs no run.
    tBaselineRead read = ReadBaseline(options.Baseline);
    if (!read.Problem.empty()) return BadUsage(read.Problem);
    options.KnownFindings = std::move(read.Known);
  }
  MakeAbsolute(options.Baseline);
  // Found before anything is read, and never in the mod's folder: a run
  // that cannot draw its graph is not started.
  if (options.Graph.ends_with(".svg")) {
    options.DotProgram = platform::FindProgramOnPath("dot");
    if (options.DotProgram.empty())
      return BadUsage("cannot draw " + options.Graph +
                      ": Graphviz's dot is in no absolute folder of the PATH");
  }
  // The mod's folder is read by its full name: the current folder stays.
  if (!options.Folder.empty()) options.Folder = platform::FolderPath(options.Folder);
  // Read whole before anything else of the mod; the report never reads it.
  if (options.Format != tOutputFormat::Report) {
    tConfigReading config = ReadModConfig(tDiskSource(options.Folder));
    if (!config.Problem.empty()) {
      std::fputs(("evcheck: " + config.Problem + "\n").c_str(), stderr);
      return 2;
    }
    if (config.Config.Encoding && !options.EncodingGiven)
      options.Encoding = *config.Config.Encoding;
    options.Config = std::move(config.Config);
  }

  return ExitCodeAfterOutput(tConsole::Out(), RunUnits(options), tErrorLines(options));
}
