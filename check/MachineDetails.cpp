#include "check/MachineDetails.h"

#include <algorithm>
#include <array>
#include <utility>

#include "check/CheckMessages.h"
#include "check/rules/Sections.h"

namespace {

constexpr std::string_view kSeparator = ", ";

std::string Joined(const std::vector<std::string_view>& items) {
  std::string out;
  for (std::string_view item : items) ListItem(out, item);
  return out;
}

// The parameters whose text keys the rule looks up, in its order, with the
// keys they give: the name, the description, the name of each choice given.
std::vector<std::pair<std::string_view, std::string_view>> TextParameters(const tEvent& event) {
  constexpr std::array<std::string_view, 4> kChoices = {"action_a name", "action_b name",
                                                        "action_c name", "action_d name"};
  std::vector<std::pair<std::string_view, std::string_view>> parameters = {{"name", event.Name},
                                                                           {"desc", event.Desc}};
  const auto actions = event.Actions();
  for (std::size_t i = 0; i < actions.size(); ++i)
    if (actions[i] != nullptr) parameters.emplace_back(kChoices[i], actions[i]->Name);
  return parameters;
}

// The text-missing detail lists the missing keys in the order of
// TextParameters, each followed by ", " but the last: a parameter's key is
// missing when the detail goes on with it there. Keys that text.csv has
// never appear in the detail, so a walk in order finds the parameters.
std::string TextKeysNamed(const tEvent& event, std::string_view detail,
                          const tTextRendering& rendering) {
  const bool english = rendering.Language() == tLanguage::En;
  // Each missing key once, with the parameters that give it.
  std::vector<std::pair<std::string_view, std::string>> keys;
  std::size_t at = 0;
  bool first = true;
  for (const auto& [parameter, key] : TextParameters(event)) {
    if (at > detail.size()) break;
    std::string_view rest = detail.substr(at);
    if (!first) {
      if (!rest.starts_with(kSeparator)) continue;
      rest.remove_prefix(kSeparator.size());
    }
    if (!rest.starts_with(key)) continue;
    const std::string_view after = rest.substr(key.size());
    if (!after.empty() && !after.starts_with(kSeparator)) continue;
    at = detail.size() - after.size();
    first = false;
    // Named again: clang 14 does not let a lambda capture a structured binding.
    const std::string_view named = key;
    auto known = std::find_if(keys.begin(), keys.end(),
                              [&](const auto& entry) { return entry.first == named; });
    if (known == keys.end())
      keys.emplace_back(key, std::string(parameter));
    else
      known->second += ", " + std::string(parameter);
  }
  // What the walk could not place is shown as the rule gave it.
  if (at != detail.size() || first) return rendering.Script(detail);
  std::string shown;
  for (const auto& [key, parameters] : keys) {
    std::string item = parameters;
    if (key.empty())
      item += english ? " not given" : " не указан";
    else
      item += " = " + rendering.Script(key);
    if (!shown.empty()) shown += "; ";
    shown += item;
  }
  return shown;
}

}  // namespace

std::vector<std::string_view> DistinctItems(std::string_view detail) {
  std::vector<std::string_view> items;
  if (detail.empty()) return items;
  for (std::size_t from = 0;;) {
    const std::size_t to = detail.find(kSeparator, from);
    const std::string_view item =
        detail.substr(from, to == std::string_view::npos ? to : to - from);
    if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    if (to == std::string_view::npos) break;
    from = to + kSeparator.size();
  }
  return items;
}

std::string MachineDetail(const tSection& section, const tEvent& event, std::string_view detail,
                          const tTextRendering& rendering) {
  // A key not given at all is listed as nothing: an empty detail may name one.
  if (&section == &sections::kTextMissing) return TextKeysNamed(event, detail, rendering);
  if (detail.empty()) return {};
  return rendering.Script(Joined(DistinctItems(detail)));
}

const tMessage* SetAsideTextOf(const tSection& section) {
  if (&section == &sections::kTestsUnknownEvent) return &check_messages::kTestsRejectedEvent;
  if (&section == &sections::kTriggersUnknownEvent) return &check_messages::kTriggersRejectedEvent;
  return nullptr;
}

namespace {

// The event ids a reference hit names, in the order of its walk: the
// conditions that test events, or the commands that fire them.
template <class Visit>
void ForEachReference(const tSection& section, const tEvent& event, Visit visit) {
  if (&section == &sections::kTestsUnknownEvent)
    ForEachTriggerNode(event, [&](const tTrigger& node) {
      if (TestsEvent(node)) visit(node.Number, RangeOf(tFound(&node)));
    });
  else
    ForEachCommand(event, [&](const tCommand& command) {
      if (FiresEvent(command)) visit(command.Number, RangeOf(tFound(&command)));
    });
}

}  // namespace

tReferenceSplit SplitReferences(const tSection& section, const tEvent& event,
                                std::string_view detail, std::span<const tSetAsideEvent> setAside) {
  tReferenceSplit split;
  const std::vector<std::string_view> unknown = DistinctItems(detail);
  std::vector<std::string> missing;  // the ids no file defines, each once
  ForEachReference(section, event, [&](int32_t id, const tTextRange& at) {
    std::string digits = std::to_string(id);
    if (std::find(unknown.begin(), unknown.end(), digits) == unknown.end()) return;
    const tSetAsideEvent* rejected = FindSetAside(setAside, id);
    if (rejected == nullptr) {
      if (missing.empty()) split.MissingAt = at;
      if (std::find(missing.begin(), missing.end(), digits) == missing.end())
        missing.push_back(std::move(digits));
      return;
    }
    for (const tReferenceSplit::tSetAsideReference& told : split.SetAside)
      if (told.Id == id) return;
    split.SetAside.push_back({id, at, rejected});
  });
  for (const std::string& id : missing) ListItem(split.Missing, id);
  return split;
}
