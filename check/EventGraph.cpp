#include "check/EventGraph.h"

#include <filesystem>
#include <set>

#include "check/OutputFile.h"
#include "check/Reachability.h"
#include "library/Platform.h"
#include "library/ScriptValues.h"
#include "model/TriggerWalk.h"

namespace {

// A DOT string: quotes and backslashes escaped, a line end as "\n".
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

std::string NodeId(int32_t id) {
  std::string name = "e";
  name += std::to_string(id);
  return Quoted(name);
}

class tGraphWriter {
 public:
  tGraphWriter(const tEventCollection& events, const tTextRendering& rendering)
      : events_(events), rendering_(rendering) {
    for (const tEvent& event : events) defined_.insert(event.Id);
    tReachability summary = Reachability(events);
    for (const auto* group : {&summary.Untriggered, &summary.TriggeredOnly})
      for (const tEvent* event : *group) impossible_.insert(event->Id);
  }

  std::string Dot() {
    out_ = "digraph events {\n  rankdir=LR;\n  node [shape=box, fontname=\"sans-serif\"];\n";
    for (const tEvent& event : events_) Node(event);
    for (const tEvent& event : events_) Edges(event);
    for (int32_t id : undefined_)
      out_ += "  " + NodeId(id) + " [label=" + Quoted(std::to_string(id)) +
              ", style=dashed, color=grey, fontcolor=grey, tooltip=\"not defined\"];\n";
    out_ += "}\n";
    return out_;
  }

 private:
  void Node(const tEvent& event) {
    std::string label = std::to_string(event.Id);
    if (!event.Name.empty()) label += "\n" + rendering_.Script(event.Name.View());
    std::string where =
        RelativePath(event.File, rendering_.ModFolder()) + ":" + std::to_string(event.Line);
    out_ += "  " + NodeId(event.Id) + " [label=" + Quoted(label) + ", tooltip=" + Quoted(where);
    if (event.Date != nullptr || event.Random == kYes) out_ += ", peripheries=2";
    if (impossible_.contains(event.Id)) out_ += ", color=red, fontcolor=red";
    out_ += "];\n";
  }

  void Edge(const tEvent& from, int32_t to, bool test) {
    if (!defined_.contains(to)) undefined_.insert(to);
    out_ += "  " + NodeId(from.Id) + " -> " + NodeId(to);
    out_ += test ? " [style=dashed];\n" : ";\n";
  }

  void Edges(const tEvent& event) {
    for (const tAction* action : event.Actions())
      if (action != nullptr)
        for (const tCommand& command : action->Commands)
          if (command.Kind == CommandKind::Trigger) Edge(event, command.Number, false);
    FindTriggerNode(event.Trigger.get(), [&](const tTrigger& node) {
      if (node.Kind == TriggerKind::Event) Edge(event, node.Number, true);
      return false;
    });
  }

  const tEventCollection& events_;
  const tTextRendering& rendering_;
  std::set<int32_t> defined_, impossible_, undefined_;
  std::string out_;
};

}  // namespace

std::string EventGraphDot(const tEventCollection& events, const tTextRendering& rendering) {
  return tGraphWriter(events, rendering).Dot();
}

std::string WriteEventGraph(const std::string& path, const std::string& dot) {
  if (path.ends_with(".dot")) return WriteFileWhole(path, dot);
  // dot reads the graph from a file beside the picture and draws into
  // another one, which then replaces the picture.
  const std::string source = path + ".dot.tmp", drawn = path + ".svg.tmp";
  std::string problem = WriteFileWhole(source, dot);
  if (!problem.empty()) return problem;
  int code = platform::RunCommand({"dot", "-Tsvg", "-o", drawn, source});
  std::error_code ignored;
  std::filesystem::remove(source, ignored);
  if (code != 0) {
    std::filesystem::remove(drawn, ignored);
    return code < 0 ? "cannot draw " + path + ": Graphviz's dot is not on the PATH"
                    : "cannot draw " + path + ": dot ended with code " + std::to_string(code);
  }
  std::error_code error;
  std::filesystem::rename(drawn, path, error);
  if (!error) return {};
  std::filesystem::remove(drawn, ignored);
  return "cannot replace " + path + ": " + error.message();
}
