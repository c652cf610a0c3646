/*
 * Turns the rule catalog and the events of a run into JSON for the HTML report. RulesData
 * describes the rules it is given, keyed by rule id. EventsData joins accepted and set-aside
 * events in one object keyed by event id, and lists the edges apart from it.
 */
#include "check/html/PageData.h"

#include <set>

#include "check/EventEdges.h"
#include "check/Reachability.h"
#include "check/RuleExamples.h"
#include "check/lsp/RulesLink.h"
#include "library/Cp866.h"

namespace {

// The anchor a Markdown renderer gives the heading "ID name" of the rules
// document: lower case, spaces as "-", no other punctuation.
std::string Anchor(const tRule& rule) {
  // An id "EVC132" with a name "Bad value (x)" would give "evc132-bad-value-x": the brackets are
  // dropped and the spaces become "-".
  std::string anchor;
  for (char c : std::string(rule.Text->Id) + " " + std::string(rule.Text->Name)) {
    if (c >= 'A' && c <= 'Z')
      anchor += static_cast<char>(c - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
      anchor += c;
    else if (c == ' ')
      anchor += '-';
  }
  return anchor;
}

}  // namespace

tJson RulesData(std::span<const tRule* const> rules, const tTextRendering& rendering) {
  tJson data = tJson::object();
  for (const tRule* rule : rules) {
    const tMessage& text = *rule->Text;
    // The Russian text is held in CP866 and must be converted, since JSON strings are UTF-8.
    tJson entry = {
        {"name", text.Name},
        {"severity", SeverityName(rule->Severity)},
        {"title", RuleSentence(rendering.Language() == tLanguage::Ru ? Cp866ToUtf8(text.Ru)
                                                                     : std::string(text.En))},
        {"help", rule->Help}};
    // A rule without an example gets no file, wrong or right key at all, so a reader of the data
    // must test for them.
    if (const tRuleExample* example = ExampleOf(text.Id)) {
      entry["file"] = example->File;
      entry["wrong"] = example->Wrong;
      entry["right"] = example->Right;
    }
    if (const std::string_view url = RulesUrlSetWhenBuilt(); !url.empty())
      entry["url"] = std::string(url) + "#" + Anchor(*rule);
    data[std::string(text.Id)] = std::move(entry);
  }
  return data;
}

tEventsData EventsData(const tEventCollection& events, std::span<const tSetAsideEvent> setAside,
                       const tNameTexts& names, const tTextRendering& rendering) {
  // Collects the ids of both groups first, so that canHappen is a lookup for each event below.
  std::set<int32_t> impossible;
  const tReachability summary = Reachability(events);
  for (const auto* group : {&summary.Untriggered, &summary.TriggeredOnly})
    for (const tEvent* event : *group) impossible.insert(event->Id);
  tEventsData data;
  for (const tEvent& event : events)
    data.Events[std::to_string(event.Id)] = {
        {"name", EventNameText(event, names, rendering)},
        {"file", rendering.Script(RelativePath(event.File, rendering.ModFolder()))},
        {"line", event.Line},
        {"canHappen", !impossible.contains(event.Id)}};
  // These come second, so where an id is in both lists the rejected entry replaces the accepted
  // one.
  for (const tSetAsideEvent& event : setAside)
    data.Events[std::to_string(event.Id)] = {
        {"name", ""},
        {"file", rendering.Script(RelativePath(event.File, rendering.ModFolder()))},
        {"line", event.Key.Line},
        {"canHappen", false},
        {"rejected", WhyRejected(event, rendering)}};
  // Edges are taken from accepted events only, but an edge may still point to a set-aside event.
  for (const tEventEdge& edge : EventEdgesOf(events))
    data.Edges.push_back({edge.From, edge.To, EdgeKindName(edge.Kind)});
  return data;
}
