#include "check/GraphDrawing.h"

#include <string_view>
#include <utility>
#include <vector>

#include "check/OutputTarget.h"
#include "library/Platform.h"

namespace {

tGraphOutcome Failure(tProblem problem) {
  return {true, std::move(problem)};
}

// What dot said about its failure: its first line, with control bytes
// shown as "?" and cut short.
std::string FirstLine(std::string_view errors) {
  const std::size_t end = errors.find_first_of("\r\n");
  std::string line(errors.substr(0, std::min<std::size_t>(end, 200)));
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return line;
}

std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size()))
    ++count;
  return count;
}

// The graph as DOT beside the picture, with why it is not drawn.
// why is a message whose arguments are the picture, those given, and the
// DOT file.
tGraphOutcome NotDrawn(const tGraphRequest& request, const tEventGraph& graph, const tMessage& why,
                       std::vector<std::string> args) {
  const std::string source = DotBeside(request.Path);
  tProblem problem = WriteFileWhole(source, graph.Dot);
  if (!problem.empty()) return Failure(std::move(problem));
  args.insert(args.begin(), request.Path);
  args.push_back(source);
  return {false, ProblemOf(why, std::move(args))};
}

tGraphOutcome Drawn(const tGraphRequest& request, const tEventGraph& graph) {
  const platform::tProgramOutcome dot = platform::RunProgramWithPipes(
      request.DotProgram, {"dot", "-Tsvg"}, graph.Dot, request.TimeoutSeconds);
  const std::string& picture = request.Path;
  switch (dot.How) {
    case platform::tProgramOutcome::NotStarted:
      return Failure(ProblemOf(problems::kDotNotStarted, {picture}, dot.Code));
    case platform::tProgramOutcome::TimedOut:
      return NotDrawn(request, graph, problems::kDotTimedOut,
                      {std::to_string(request.TimeoutSeconds)});
    case platform::tProgramOutcome::Signalled:
      return Failure(ProblemOf(problems::kDotKilled, {picture, std::to_string(dot.Code)}));
    case platform::tProgramOutcome::Exited:
      break;
  }
  if (dot.Code != 0) {
    const std::string said = FirstLine(dot.Errors);
    if (said.empty())
      return Failure(ProblemOf(problems::kDotFailed, {picture, std::to_string(dot.Code)}));
    return Failure(
        ProblemOf(problems::kDotFailedSaying, {picture, std::to_string(dot.Code), said}));
  }
  // dot takes an interrupt as the cue to write what it has laid out so far
  // and to exit 0: a drawing that lacks nodes is such a one.
  const std::size_t nodes = Count(dot.Output, "class=\"node\"");
  if (nodes != static_cast<std::size_t>(graph.Nodes))
    return Failure(ProblemOf(problems::kDotDrewPart,
                             {picture, std::to_string(nodes), std::to_string(graph.Nodes)}));
  tProblem problem = WriteFileWhole(request.Path, dot.Output);
  return problem.empty() ? tGraphOutcome{} : Failure(std::move(problem));
}

}  // namespace

std::string DotBeside(const std::string& picture) {
  return picture.substr(0, picture.size() - std::string_view(".svg").size()) + ".dot";
}

std::string PartPath(const std::string& graph, int number) {
  const std::size_t extension = graph.size() - std::string_view(".svg").size();
  return graph.substr(0, extension) + "-" + std::to_string(number) + graph.substr(extension);
}

tGraphOutcome WriteEventGraph(const tGraphRequest& request, const tEventGraph& graph) {
  if (!request.Path.ends_with(".svg")) {
    tProblem problem = WriteFileWhole(request.Path, graph.Dot);
    return problem.empty() ? tGraphOutcome{} : Failure(std::move(problem));
  }
  if (graph.Nodes > request.MaxNodes)
    return NotDrawn(request, graph, problems::kTooManyNodes,
                    {std::to_string(graph.Nodes), std::to_string(request.MaxNodes)});
  return Drawn(request, graph);
}
