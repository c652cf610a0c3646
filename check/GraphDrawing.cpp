#include "check/GraphDrawing.h"

#include <string_view>

#include "check/OutputTarget.h"
#include "library/Platform.h"

namespace {

tGraphOutcome Failure(std::string line) {
  return {true, std::move(line)};
}

// What dot said about its failure: its first line, with control bytes
// shown as "?" and cut short.
std::string FirstLine(std::string_view errors) {
  const std::size_t end = errors.find_first_of("\r\n");
  std::string line(errors.substr(0, std::min<std::size_t>(end, 200)));
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return line.empty() ? line : " (" + line + ")";
}

std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size()))
    ++count;
  return count;
}

// The graph as DOT beside the picture, with why it is not drawn.
tGraphOutcome NotDrawn(const tGraphRequest& request, const tEventGraph& graph,
                       const std::string& why) {
  const std::string source = DotBeside(request.Path);
  std::string problem = WriteFileWhole(source, graph.Dot);
  if (!problem.empty()) return Failure(problem);
  return {false, request.Path + " not drawn: " + why + "; the graph is in " + source +
                     ": draw a part of it, raise the limit, or run dot -Tsvg on it yourself"};
}

tGraphOutcome Drawn(const tGraphRequest& request, const tEventGraph& graph) {
  const platform::ProgramOutcome dot = platform::RunProgramWithPipes(
      request.DotProgram, {"dot", "-Tsvg"}, graph.Dot, request.TimeoutSeconds);
  const std::string cannot = "cannot draw " + request.Path + ": ";
  switch (dot.How) {
    case platform::ProgramOutcome::NotStarted:
      return Failure(cannot + "dot could not be started: " + platform::OsErrorMessage(dot.Code));
    case platform::ProgramOutcome::TimedOut:
      return NotDrawn(request, graph,
                      "dot had not drawn it after " + std::to_string(request.TimeoutSeconds) +
                          " s (--graph-timeout)");
    case platform::ProgramOutcome::Signalled:
      return Failure(cannot + "dot was killed by signal " + std::to_string(dot.Code));
    case platform::ProgramOutcome::Exited:
      break;
  }
  if (dot.Code != 0)
    return Failure(cannot + "dot ended with code " + std::to_string(dot.Code) +
                   FirstLine(dot.Errors));
  // dot takes an interrupt as the cue to write what it has laid out so far
  // and to exit 0: a drawing that lacks nodes is such a one.
  const std::size_t nodes = Count(dot.Output, "class=\"node\"");
  if (nodes != static_cast<std::size_t>(graph.Nodes))
    return Failure(cannot + "dot drew " + std::to_string(nodes) + " of " +
                   std::to_string(graph.Nodes) + " nodes");
  std::string problem = WriteFileWhole(request.Path, dot.Output);
  return problem.empty() ? tGraphOutcome{} : Failure(problem);
}

}  // namespace

std::string DotBeside(const std::string& picture) {
  return picture.substr(0, picture.size() - std::string_view(".svg").size()) + ".dot";
}

tGraphOutcome WriteEventGraph(const tGraphRequest& request, const tEventGraph& graph) {
  if (!request.Path.ends_with(".svg")) {
    std::string problem = WriteFileWhole(request.Path, graph.Dot);
    return problem.empty() ? tGraphOutcome{} : Failure(problem);
  }
  if (graph.Nodes > request.MaxNodes)
    return NotDrawn(request, graph,
                    "it has " + std::to_string(graph.Nodes) + " nodes, more than " +
                        std::to_string(request.MaxNodes) + " (--graph-max-nodes)");
  return Drawn(request, graph);
}
