#include "check/Program.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "check/Baseline.h"
#include "check/BaselineFindings.h"
#include "check/ErrorLines.h"
#include "check/EventGraph.h"
#include "check/FindingStream.h"
#include "check/GraphDrawing.h"
#include "check/MachineFormats.h"
#include "check/OutputTarget.h"
#include "check/ReportPrinter.h"
#include "check/RulePolicy.h"
#include "check/Run.h"
#include "check/TextReport.h"
#include "check/html/HtmlFormat.h"
#include "library/Errors.h"
#include "library/Platform.h"
#include "reference/CfgParse.h"

namespace {

// The version the program was built as, whatever the program file carries
// or whether it can be read at all.
constexpr const char* kVersion = EVCHECK_VERSION;

// Whether text and gcc on standard output are coloured (a file never is):
// by default when it shows colour and no NO_COLOR asks otherwise.
bool InColour(const tOptions& options) {
  if (options.Colour == tColourMode::Never) return false;
  if (options.Colour == tColourMode::Always) return true;
  const char* noColour = std::getenv("NO_COLOR");
  return (noColour == nullptr || *noColour == '\0') && platform::StandardOutputTakesColour();
}

// Where the findings go when no document is written but the baseline.
class tNoDocument : public tFindingWriter {
 public:
  void Finding(const tFinding&) override {}
  void End(const tCounts&, bool) override {}
};

// Installs the baseline that a complete run wrote; one that an error
// ended is dropped. The exit code is code unless it cannot be installed.
int KeepBaseline(const tOptions& options, tOutputTarget& target, bool completed, int code) {
  if (!completed) {
    target.Abandon();
    tErrorLines(options).Write(ProblemOf(problems::kBaselineNotWritten, {options.WriteBaseline}));
    return code;
  }
  const tProblem problem = target.Commit();
  if (problem.empty()) return code;
  tErrorLines(options).Write(problem);
  return 1;
}

// What a run asked for keeps of its findings before any baseline.
struct tRunPolicy {
  const tRuleChoice& Choice;
  tSilencing Silencing;
};

// The run with the findings told to a report in the style asked for: those
// of the rules reported that nothing silences, as findings into the
// baseline written when one is, and to the text those that the baseline
// read does not hold.
int RunReport(const tModSource& source, const tOptions& options, const tRunPolicy& policy,
              const tTextRendering& rendering, tConsole& console, const tRunOptions& run,
              bool colour, tOutputTarget* baseline) {
  const tTextReportStyle textStyle(rendering, colour);
  const tReportStyle& style =
      options.Format == tOutputFormat::Report ? ExactReportStyle() : textStyle;
  tReportPrinter report(console, style);
  if (policy.Choice.Everything() && options.FailOn == tFailOn::Never &&
      policy.Silencing.Suppressions == nullptr && options.Baseline.empty() && baseline == nullptr)
    return RunChecker(source, report, run);
  // What decides --fail-on is what is reported.
  tSeverityTally tally, beforeBaseline;
  tFindings* next = &report;
  std::optional<tBaselineFindings> filter;
  if (!options.Baseline.empty())
    next = &filter.emplace(options.KnownFindings, std::string(rendering.ModFolder()), *next, tally);
  tNoDocument noDocument;
  std::optional<tBaselineRecorder> recorder;
  std::optional<tFindingStream> stream;
  std::optional<tFindingsTee> tee;
  if (baseline != nullptr) {
    recorder.emplace(baseline->Text(), rendering, kVersion, noDocument);
    next = &tee.emplace(*next, stream.emplace(rendering, *recorder));
  }
  tPolicyFindings findings(policy.Choice, *next, filter ? beforeBaseline : tally, policy.Silencing);
  const int code = tally.ExitCode(RunChecker(source, findings, run), options.FailOn);
  return baseline != nullptr ? KeepBaseline(options, *baseline, recorder->Completed(), code) : code;
}

// The name texts text.csv gives the events. The table was read whole by the
// run: should it fail now, the names show their keys.
tNameTexts NameTextsOf(const tEventCollection& events, const tModSource& source) {
  tNameTexts names;
  try {
    names = TextsOfKeys(source, NameKeysOf(events));
  } catch (const ESException&) {
    // The keys stand for the names.
  }
  return names;
}

tRunFacts FactsOf(const tOptions& options, const tTextRendering& rendering) {
  return {kVersion, DecodeScriptText(rendering.ModFolder(), tScriptEncoding::Utf8),
          options.KeepGoing, !options.Baseline.empty()};
}

std::unique_ptr<tFindingWriter> DocumentWriter(const tOptions& options,
                                               const tTextRendering& rendering, tConsole& console,
                                               bool colour) {
  const tRunFacts facts = FactsOf(options, rendering);
  switch (options.Format) {
    case tOutputFormat::Gcc:
      return GccWriter(console, rendering, colour);
    case tOutputFormat::Json:
      return JsonWriter(console, facts, rendering);
    default:
      return SarifWriter(console, facts);
  }
}

// The run with the findings written as they come, as one document: those
// of the rules reported, into the baseline written when one is, and then
// those that the baseline read does not hold. A run that an error ended
// before it began (endedBefore) reads nothing: that error is its last
// finding.
int RunDocument(const tModSource& source, const tOptions& options, const tRunPolicy& policy,
                const tTextRendering& rendering, tConsole& console, tRunOptions run,
                const ESException* endedBefore, bool colour, tOutputTarget* baseline) {
  std::unique_ptr<tFindingWriter> document;
  if (options.Format == tOutputFormat::Html) {
    auto page =
        std::make_unique<tHtmlWriter>(console, FactsOf(options, rendering), rendering, source);
    // The page shows the events too, which live only until the sections are done.
    run.AfterSections = [&source, use = std::move(run.AfterSections), writer = page.get()](
                            const tEventCollection& events,
                            std::span<const tSetAsideEvent> setAside) {
      if (use) use(events, setAside);
      writer->Events(events, setAside, NameTextsOf(events, source));
    };
    document = std::move(page);
  } else {
    document = DocumentWriter(options, rendering, console, colour);
  }
  tFindingWriter* next = document.get();
  // What decides --fail-on is what is reported.
  tSeverityTally tally, beforeBaseline;
  std::optional<tBaselineFilter> filter;
  if (!options.Baseline.empty()) next = &filter.emplace(options.KnownFindings, *next, tally);
  std::optional<tBaselineRecorder> recorder;
  if (baseline != nullptr) next = &recorder.emplace(baseline->Text(), rendering, kVersion, *next);
  tPolicyWriter kept(policy.Choice, *next, filter ? beforeBaseline : tally, policy.Silencing);
  tFindingStream findings(rendering, kept);
  int code = 1;
  if (endedBefore == nullptr)
    code = tally.ExitCode(RunChecker(source, findings, run), options.FailOn);
  else
    findings.RunEnded(*endedBefore);
  return baseline != nullptr ? KeepBaseline(options, *baseline, recorder->Completed(), code) : code;
}

// The graphs of the events, with the name texts text.csv gives them.
tEventGraphs GraphsOf(const tEventCollection& events, std::span<const tSetAsideEvent> setAside,
                      const tModSource& source, const tOptions& options,
                      const tTextRendering& rendering) {
  return EventGraphsOf(events, setAside, rendering, NameTextsOf(events, source),
                       {options.GraphFocus, options.GraphDepth, options.GraphComponents});
}

// Writes each graph where it goes; the exit code is code unless one fails.
int WriteGraphs(const tOptions& options, const tEventGraphs& graphs, int code) {
  for (int32_t id : graphs.UnknownFocus)
    tErrorLines(options).Write(ProblemOf(problems::kFocusNotInGraph, {std::to_string(id)}));
  if (options.GraphComponents > 0 && graphs.Graphs.empty())
    tErrorLines(options).Write(ProblemOf(problems::kNoGraphParts, {PartPath(options.Graph, 1)}));
  for (std::size_t i = 0; i < graphs.Graphs.size(); ++i) {
    const std::string path = options.GraphComponents > 0
                                 ? PartPath(options.Graph, static_cast<int>(i) + 1)
                                 : options.Graph;
    const tGraphOutcome written = WriteEventGraph(
        {path, options.DotProgram, options.GraphMaxNodes, options.GraphTimeout}, graphs.Graphs[i]);
    if (!written.Line.empty()) tErrorLines(options).Write(written.Line);
    if (written.Failed) code = 1;
  }
  return code;
}

// The format asked for, and the graph when asked for and the run got
// through its sections. Only the documents tell a run ended before it began.
int RunFormat(const tOptions& options, tConsole& console, const ESException* endedBefore,
              bool colour, tOutputTarget* baseline) {
  const tDiskSource source(options.Folder);
  const tTextRendering rendering(options.Language, options.Encoding, source.Folder());
  const tRuleChoice choice = ChoiceOf(options.Select, options.Ignore, options.Config);
  // The report is the checker's exact report: nothing silences its findings.
  std::optional<tSuppressions> suppressions;
  if (options.Format != tOutputFormat::Report)
    suppressions.emplace(source, options.Config, options.Select.empty());
  const tRunPolicy policy{
      choice, {suppressions ? &*suppressions : nullptr, options.ReportUnused, &rendering}};
  tEventGraphs graphs;
  bool graphMade = false;
  tRunOptions run;
  if (options.KeepGoing) run.FilePolicy = tFilePolicy::KeepGoing;
  run.Vocabulary = options.Config.Vocabulary;
  if (!options.Graph.empty())
    run.AfterSections = [&](const tEventCollection& events,
                            std::span<const tSetAsideEvent> setAside) {
      graphs = GraphsOf(events, setAside, source, options, rendering);
      graphMade = true;
    };
  bool report = options.Format == tOutputFormat::Report || options.Format == tOutputFormat::Text;
  int code = report ? RunReport(source, options, policy, rendering, console, run, colour, baseline)
                    : RunDocument(source, options, policy, rendering, console, run, endedBefore,
                                  colour, baseline);
  console.Flush();
  if (!options.Graph.empty() && !graphMade)
    tErrorLines(options).Write(ProblemOf(problems::kGraphNotWritten, {options.Graph}));
  return graphMade ? WriteGraphs(options, graphs, code) : code;
}

// The format where it was asked for.
int RunToOutput(const tOptions& options, tConsole& standardOutput, const ESException* endedBefore,
                tOutputTarget* baseline) {
  if (options.Output.empty() || options.Output == "-")
    return RunFormat(options, standardOutput, endedBefore, InColour(options), baseline);
  // Opened before anything is read: a target that cannot be written costs
  // no run.
  tOutputTarget target(options.Output);
  if (!target.Problem().empty()) {
    tErrorLines(options).Write(target.Problem());
    return 1;
  }
  int code = RunFormat(options, target.Text(), endedBefore, false, baseline);
  const tProblem problem = target.Commit();
  if (problem.empty()) return code;
  tErrorLines(options).Write(problem);
  return 1;
}

// The format where it was asked for, and the baseline when one is written.
int RunWhereAsked(const tOptions& options, tConsole& standardOutput,
                  const ESException* endedBefore) {
  if (options.WriteBaseline.empty())
    return RunToOutput(options, standardOutput, endedBefore, nullptr);
  tOutputTarget baseline(options.WriteBaseline);
  if (!baseline.Problem().empty()) {
    tErrorLines(options).Write(baseline.Problem());
    return 1;
  }
  return RunToOutput(options, standardOutput, endedBefore, &baseline);
}

}  // namespace

std::string VersionText() {
  return std::string("evcheck ") + kVersion;
}

int RunAsAsked(const tOptions& options, tConsole& standardOutput) {
  return RunWhereAsked(options, standardOutput, nullptr);
}

int ReportUnopenedLog(const tOptions& options, const ESException& error, tConsole& standardOutput) {
  if (options.Format == tOutputFormat::Report || options.Format == tOutputFormat::Text) {
    const tTextRendering rendering(options.Language, options.Encoding,
                                   tDiskSource(options.Folder).Folder());
    const tTextReportStyle textStyle(rendering);
    const tReportStyle& style =
        options.Format == tOutputFormat::Report ? ExactReportStyle() : textStyle;
    style.ShowError(error, standardOutput);
    if (!options.WriteBaseline.empty())
      tErrorLines(options).Write(ProblemOf(problems::kBaselineNotWritten, {options.WriteBaseline}));
    return 1;
  }
  const tErrorLines lines(options);
  lines.Write(error_lines::kLogNotOpened, {error.File, lines.Reason(error.OSErrorCode)});
  RunWhereAsked(options, standardOutput, &error);
  return 1;
}
