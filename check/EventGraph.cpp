#include "check/EventGraph.h"

#include <set>
#include <string_view>
#include <utility>

#include "check/Reachability.h"
#include "model/TriggerWalk.h"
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

class tGraphWriter {
 public:
  tGraphWriter(const tEventCollection& events, const tTextRendering& rendering)
      : events_(events), rendering_(rendering) {
    for (const tEvent& event : events) defined_.insert(event.Id);
    tReachability summary = Reachability(events);
    for (const auto* group : {&summary.Untriggered, &summary.TriggeredOnly})
      for (const tEvent* event : *group) impossible_.insert(event->Id);
  }

  tEventGraph Graph() {
    out_ = "digraph events {\n  rankdir=LR;\n  node [shape=box, fontname=\"sans-serif\"];\n";
    for (const tEvent& event : events_) Node(event);
    for (const tEvent& event : events_) Edges(event);
    for (int32_t id : undefined_)
      out_ += "  " + NodeId(id) + " [label=" + Quoted(std::to_string(id)) +
              ", style=dashed, color=grey, fontcolor=grey, tooltip=\"not defined\"];\n";
    out_ += "}\n";
    return {std::move(out_), static_cast<int64_t>(defined_.size() + undefined_.size())};
  }

 private:
  void Node(const tEvent& event) {
    const std::string id = std::to_string(event.Id);
    std::string label = '"' + id;
    if (!event.Name.empty())
      label += "\\n" + Escaped(Cut(rendering_.Script(event.Name.View()), id));
    label += '"';
    const std::string where = FileShown(event.File) + ":" + std::to_string(event.Line);
    out_ += "  " + NodeId(event.Id) + " [label=" + label + ", tooltip=" + Quoted(where);
    if (event.Date != nullptr || event.Random == kYes) out_ += ", peripheries=2";
    if (impossible_.contains(event.Id)) out_ += ", color=red, fontcolor=red";
    out_ += "];\n";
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

tEventGraph EventGraphOf(const tEventCollection& events, const tTextRendering& rendering) {
  return tGraphWriter(events, rendering).Graph();
}
