#include "check/EventGraph.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "check/EventEdges.h"
#include "check/Reachability.h"
#include "library/Cp866.h"
#include "script/ScriptValues.h"

namespace {

// Room for a label: a longer one is cut and ends in "…".
constexpr std::size_t kLabelCharacters = 200;

// Text for a DOT string, UTF-8 in and out. Quotes and backslashes are
// escaped; "&" is written as its entity, as dot would otherwise take "&#1;"
// for a character and put it into the SVG; control characters (C0, DEL and
// C1) and the two non-characters that XML forbids become "?".
std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::string_view rest = text.substr(i);
    if (byte < 0x20 || byte == 0x7F) {
      out += '?';
    } else if (byte == 0xC2 && rest.size() >= 2 &&
               (static_cast<unsigned char>(rest[1]) & 0xE0) == 0x80) {
      out += '?';
      ++i;
    } else if (rest.starts_with("\xEF\xBF\xBE") || rest.starts_with("\xEF\xBF\xBF")) {
      out += '?';
      i += 2;
    } else if (byte == '&') {
      out += "&amp;";
    } else {
      if (byte == '"' || byte == '\\') out += '\\';
      out += text[i];
    }
  }
  return out;
}

std::string Quoted(std::string_view text) {
  return '"' + Escaped(text) + '"';
}

// The first characters of UTF-8 text, at most count of them.
std::string_view FirstCharacters(std::string_view text, std::size_t count) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == count)
      return text.substr(0, i);
  return text;
}

std::string NodeId(int32_t id) {
  std::string name = "e";
  name += std::to_string(id);
  return Quoted(name);
}

// How each kind is drawn; the legend below says so.
std::string_view StyleOf(tEdgeKind kind) {
  switch (kind) {
    case tEdgeKind::Trigger:
      return "";
    case tEdgeKind::Test:
      return " [style=dashed]";
    case tEdgeKind::Sleep:
      break;
  }
  return " [style=dotted, color=blue, arrowhead=tee]";
}

// The legend, the graph's label: a table of the edge and node styles, below
// the drawing. The row about the focus is there when a focus is.
constexpr std::string_view kLegend =
    "  label=<<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\">"
    "<tr><td align=\"left\">&#8212;&#8212;&#9654; triggers (trigger command)</td></tr>"
    "<tr><td align=\"left\"><font color=\"blue\">&#183;&#183;&#183;&#183;&#8867;</font>"
    " puts to sleep (sleepevent command)</td></tr>"
    "<tr><td align=\"left\">- - &#9654; tests (event condition)</td></tr>"
    "<tr><td align=\"left\"><font color=\"red\">red</font>: cannot happen</td></tr>"
    "<tr><td align=\"left\">double border: starts by itself (date or random)</td></tr>"
    "<tr><td align=\"left\"><font color=\"grey\">grey, dashed</font>: named, not defined</td></tr>"
    "<tr><td align=\"left\"><font color=\"darkorange\">orange, filled</font>: defined, rejected"
    " for an error (the reason as tooltip)</td></tr>";
constexpr std::string_view kLegendOfFocus =
    "<tr><td align=\"left\">thick border: an event of --graph-focus</td></tr>";
constexpr std::string_view kLegendEnd =
    "</table>>;\n  labelloc=b;\n  labeljust=l;\n  fontname=\"sans-serif\";\n";

// A text key or a text of the table, written with or without quotes.
std::string_view Unquoted(std::string_view text) {
  if (text.starts_with('"')) text.remove_prefix(1);
  if (text.ends_with('"')) text.remove_suffix(1);
  return text;
}

// A text key as the table holds it: without quotes, lower-cased.
std::string TableKey(std::string_view key) {
  return LowerCase866(Unquoted(key));
}

// The nodes and edges of the events, and which parts of them to write.
class tGraphWriter {
 public:
  tGraphWriter(const tEventCollection& events, std::span<const tSetAsideEvent> setAside,
               const tTextRendering& rendering, const tNameTexts& names)
      : events_(events),
        setAside_(setAside),
        rendering_(rendering),
        names_(names),
        edges_(EventEdgesOf(events)) {
    for (const tEvent& event : events) defined_.insert(event.Id);
    tReachability summary = Reachability(events);
    for (const auto* group : {&summary.Untriggered, &summary.TriggeredOnly})
      for (const tEvent* event : *group) impossible_.insert(event->Id);
    for (const tEventEdge& edge : edges_)
      if (!defined_.contains(edge.To)) undefined_.insert(edge.To);
  }

  bool IsNode(int32_t id) const { return defined_.contains(id) || undefined_.contains(id); }

  std::vector<tEventGraph> Graphs(const tGraphSelection& selection) {
    if (selection.Components > 0) {
      std::vector<tEventGraph> graphs;
      for (const std::set<int32_t>& part : Components(selection.Components))
        graphs.push_back(Graph(&part));
      return graphs;
    }
    if (selection.Focus.empty()) return {Graph(nullptr)};
    focus_.insert(selection.Focus.begin(), selection.Focus.end());
    const std::set<int32_t> near = Neighbourhood(selection.Focus, selection.Depth);
    return {Graph(&near)};
  }

 private:
  using tNeighbours = std::map<int32_t, std::vector<int32_t>>;

  // Each node's neighbours, whichever way their edges point.
  tNeighbours Neighbours() const {
    tNeighbours neighbours;
    for (const tEventEdge& edge : edges_) {
      neighbours[edge.From].push_back(edge.To);
      neighbours[edge.To].push_back(edge.From);
    }
    return neighbours;
  }

  // The nodes within depth edges of the focus, breadth first.
  std::set<int32_t> Neighbourhood(const std::vector<int32_t>& focus, int depth) const {
    const tNeighbours neighbours = Neighbours();
    std::set<int32_t> seen;
    std::vector<int32_t> level;
    for (int32_t id : focus)
      if (IsNode(id) && seen.insert(id).second) level.push_back(id);
    for (int step = 0; step < depth && !level.empty(); ++step) {
      std::vector<int32_t> next;
      for (int32_t id : level)
        if (auto at = neighbours.find(id); at != neighbours.end())
          for (int32_t other : at->second)
            if (seen.insert(other).second) next.push_back(other);
      level = std::move(next);
    }
    return seen;
  }

  // The count largest connected parts of more than one node, largest first;
  // of two of one size, the one with the lower smallest id.
  std::vector<std::set<int32_t>> Components(int count) const {
    const tNeighbours neighbours = Neighbours();
    std::set<int32_t> seen;
    std::vector<std::set<int32_t>> parts;
    for (const auto& [start, ignored] : neighbours) {
      if (seen.contains(start)) continue;
      std::set<int32_t> part = {start};
      std::vector<int32_t> stack = {start};
      seen.insert(start);
      while (!stack.empty()) {
        const int32_t id = stack.back();
        stack.pop_back();
        for (int32_t other : neighbours.at(id))
          if (seen.insert(other).second) {
            part.insert(other);
            stack.push_back(other);
          }
      }
      if (part.size() > 1) parts.push_back(std::move(part));
    }
    std::stable_sort(parts.begin(), parts.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    if (parts.size() > static_cast<std::size_t>(count)) parts.resize(count);
    return parts;
  }

  // The graph of the nodes of part, or of every node for nullptr.
  tEventGraph Graph(const std::set<int32_t>* part) {
    auto in = [part](int32_t id) { return part == nullptr || part->contains(id); };
    out_ = "digraph events {\n  rankdir=LR;\n  node [shape=box, fontname=\"sans-serif\"];\n";
    out_ += kLegend;
    if (!focus_.empty()) out_ += kLegendOfFocus;
    out_ += kLegendEnd;
    int64_t nodes = 0;
    for (const tEvent& event : events_)
      if (in(event.Id)) {
        Node(event);
        ++nodes;
      }
    for (const tEventEdge& edge : edges_)
      if (in(edge.From) && in(edge.To))
        out_ += "  " + NodeId(edge.From) + " -> " + NodeId(edge.To) +
                std::string(StyleOf(edge.Kind)) + ";\n";
    for (int32_t id : undefined_)
      if (in(id)) {
        NotInTheSet(id);
        ++nodes;
      }
    out_ += "}\n";
    return {std::move(out_), nodes};
  }

  // A named id that is no event of the set: rejected, when a file defines
  // it, else not defined.
  void NotInTheSet(int32_t id) {
    out_ += "  " + NodeId(id) + " [label=" + Quoted(std::to_string(id));
    if (const tSetAsideEvent* rejected = FindSetAside(setAside_, id); rejected != nullptr) {
      const std::string why = FileShown(rejected->File) + ":" + std::to_string(rejected->Key.Line) +
                              ": " + WhyRejected(*rejected, rendering_);
      out_ += ", style=filled, color=darkorange, fillcolor=\"#ffe0b2\", tooltip=" +
              Quoted(FirstCharacters(why, kLabelCharacters));
    } else {
      out_ += ", style=dashed, color=grey, fontcolor=grey, tooltip=\"not defined\"";
    }
    out_ += focus_.contains(id) ? ", penwidth=3];\n" : "];\n";
  }

  void Node(const tEvent& event) {
    const std::string id = std::to_string(event.Id);
    std::string label = '"' + id;
    if (const std::string name = NameText(event); !name.empty())
      label += "\\n" + Escaped(Cut(name, id));
    label += '"';
    const std::string where = FileShown(event.File) + ":" + std::to_string(event.Line);
    out_ += "  " + NodeId(event.Id) + " [label=" + label + ", tooltip=" + Quoted(where);
    if (event.Date != nullptr || event.Random == kYes) out_ += ", peripheries=2";
    if (impossible_.contains(event.Id)) out_ += ", color=red, fontcolor=red";
    if (focus_.contains(event.Id)) out_ += ", penwidth=3";
    out_ += "];\n";
  }

  std::string NameText(const tEvent& event) const {
    return EventNameText(event, names_, rendering_);
  }

  // The name line of a label, cut so that the label with its id line
  // stays within its room.
  static std::string Cut(const std::string& name, const std::string& id) {
    const std::size_t room = kLabelCharacters - id.size() - 1;
    std::string_view kept = FirstCharacters(name, room);
    if (kept.size() == name.size()) return name;
    return std::string(FirstCharacters(kept, room - 1)) + "\u2026";
  }

  // An event file as the mod names it: the folder as the other formats
  // show it, the name as it is (a backslash in it too); a name that is not
  // UTF-8 is decoded like script text.
  std::string FileShown(const std::string& file) const {
    constexpr std::string_view kFolder = "Events\\";
    if (!std::string_view(file).starts_with(kFolder))
      return RelativePath(file, rendering_.ModFolder());
    const std::string name = file.substr(kFolder.size());
    const bool utf8 = DecodeScriptText(name, tScriptEncoding::Utf8) == name;
    return "Events/" + (utf8 ? name : rendering_.Script(name));
  }

  const tEventCollection& events_;
  std::span<const tSetAsideEvent> setAside_;
  const tTextRendering& rendering_;
  const tNameTexts& names_;
  std::set<int32_t> defined_, impossible_, undefined_, focus_;
  std::vector<tEventEdge> edges_;
  std::string out_;
};

}  // namespace

tEventGraphs EventGraphsOf(const tEventCollection& events, std::span<const tSetAsideEvent> setAside,
                           const tTextRendering& rendering, const tNameTexts& names,
                           const tGraphSelection& selection) {
  tGraphWriter writer(events, setAside, rendering, names);
  tEventGraphs result{writer.Graphs(selection), {}};
  for (int32_t id : selection.Focus)
    if (!writer.IsNode(id)) result.UnknownFocus.push_back(id);
  return result;
}

std::string EventNameText(const tEvent& event, const tNameTexts& names,
                          const tTextRendering& rendering) {
  const std::string_view key = event.Name.View();
  if (key.empty()) return {};
  const auto text = names.find(TableKey(key));
  const std::string_view shown = text != names.end() ? Unquoted(text->second) : Unquoted(key);
  return rendering.Script(shown);
}

std::vector<std::string> NameKeysOf(const tEventCollection& events) {
  std::vector<std::string> keys;
  for (const tEvent& event : events)
    if (!event.Name.View().empty()) keys.push_back(TableKey(event.Name.View()));
  return keys;
}
