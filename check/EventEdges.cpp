/*
 * Lists which event names which by scanning each event's actions, then its trigger, and appending
 * to one shared vector.
 */
#include "check/EventEdges.h"

#include "model/TriggerWalk.h"

namespace {

void AddEdgesOf(const tEvent& event, std::vector<tEventEdge>& edges) {
  for (const tAction* action : event.Actions())
    if (action != nullptr)
      for (const tCommand& command : action->Commands) {
        if (FiresEvent(command))
          edges.push_back({event.Id, command.Number, tEdgeKind::Trigger});
        else if (command.Kind == CommandKind::SleepEvent)
          edges.push_back({event.Id, command.Number, tEdgeKind::Sleep});
      }
  // The callback returns false even on a match, so the search goes on and later conditions get
  // their edges too.
  FindTriggerNode(event.Trigger.get(), [&](const tTrigger& node) {
    if (TestsEvent(node)) edges.push_back({event.Id, node.Number, tEdgeKind::Test});
    return false;
  });
}

}  // namespace

std::vector<tEventEdge> EventEdgesOf(const tEventCollection& events) {
  std::vector<tEventEdge> edges;
  for (const tEvent& event : events) AddEdgesOf(event, edges);
  return edges;
}

std::string_view EdgeKindName(tEdgeKind kind) {
  switch (kind) {
    case tEdgeKind::Trigger:
      return "trigger";
    case tEdgeKind::Test:
      return "test";
    case tEdgeKind::Sleep:
      break;
  }
  // Sleep arrives here, and so would a new kind without a case.
  return "sleep";
}
