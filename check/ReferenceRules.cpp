#include "check/ReferenceRules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "library/Cp866.h"
#include "library/ScriptValues.h"

namespace {

void AppendId(std::string& detail, int32_t id) {
  if (!detail.empty()) detail += ", ";
  char digits[12];
  detail.append(digits, std::to_chars(digits, digits + sizeof digits, id).ptr);
}

// Detail lists items each followed by ", "; a listing rule drops the last one.
bool EndList(std::string& detail) {
  if (detail.empty()) return false;
  detail.resize(detail.size() - 2);
  return true;
}

bool IsTriggerCommand(const tCommand& command) {
  return command.Kind == CommandKind::Trigger;
}

// Scripts write these numbers where a tag would stand; they are not looked up.
// Other numbers, -2 among them, are reported like any unknown tag.
bool IsTagPlaceholder(std::string_view tag) {
  return tag == "-1" || tag == "-3" || tag == "-6";
}

void CheckCountry(const RuleContext& context, std::string_view tag, std::string& detail) {
  if (tag.empty() || IsTagPlaceholder(tag) || context.KnownTags->Contains(tag)) return;
  detail += tag;
  detail += ", ";
}

// A text key is written with or without quotes; the table holds it without.
std::string_view Unquoted(std::string_view key) {
  if (key.starts_with('"')) key.remove_prefix(1);
  if (key.ends_with('"')) key.remove_suffix(1);
  return key;
}

// Keys are listed as written, in the game's ANSI code page.
void AppendTextKey(std::string_view key, std::string& detail) {
  detail += key;
  detail += ", ";
}

}  // namespace

bool NoScopeNotRandom(const tEvent& event, const RuleContext&, std::string&) {
  return event.Country.empty() && event.Province == 0 && event.Random != kYes;
}

bool RandomNotGiven(const tEvent& event, const RuleContext&, std::string&) {
  return event.Random == 0;
}

bool TriggerChecksUnknownEvent(const tEvent& event, const RuleContext& context,
                               std::string& detail) {
  ForEachTriggerNode(event, [&](const tTrigger& node) {
    if (node.Kind == TriggerKind::Event && !context.KnownIds->Contains(node.Number))
      AppendId(detail, node.Number);
  });
  return !detail.empty();
}

bool TriggersUnknownEvent(const tEvent& event, const RuleContext& context, std::string& detail) {
  ForEachCommand(event, [&](const tCommand& command) {
    if (IsTriggerCommand(command) && !context.KnownIds->Contains(command.Number))
      AppendId(detail, command.Number);
  });
  return !detail.empty();
}

bool CountryChecksOwnExistence(const tEvent& event, const RuleContext&, std::string&) {
  if (event.Country.empty()) return false;
  return AnyTriggerNode(event, [&](const tTrigger& node) {
    return node.Kind == TriggerKind::Exists && node.Country == event.Country;
  });
}

bool TriggerChecksOwnEvent(const tEvent& event, const RuleContext&, std::string&) {
  return AnyTriggerNode(event, [&](const tTrigger& node) {
    return node.Kind == TriggerKind::Event && node.Number == event.Id;
  });
}

bool TriggersItself(const tEvent& event, const RuleContext&, std::string&) {
  if (event.Country.empty()) return false;
  return AnyCommand(event, [&](const tCommand& command) {
    bool namesAnEvent = IsTriggerCommand(command) || command.Kind == CommandKind::SleepEvent;
    return namesAnEvent && command.Number == event.Id;
  });
}

bool InvalidCountry(const tEvent& event, const RuleContext& context, std::string& detail) {
  CheckCountry(context, event.Country, detail);
  ForEachTriggerNode(event,
                     [&](const tTrigger& node) { CheckCountry(context, node.Country, detail); });
  ForEachCommand(event,
                 [&](const tCommand& command) { CheckCountry(context, command.Country, detail); });
  return EndList(detail);
}

bool TextMissing(const tEvent& event, const RuleContext& context, std::string& detail) {
  // The keys in the order they are listed: the name, the description, then
  // the name of each choice given. They are looked up together, so that the
  // table fetches their slots at once.
  std::array<std::string_view, 6> keys;
  std::size_t count = 0;
  keys[count++] = event.Name;
  keys[count++] = event.Desc;
  for (const tAction* action : event.Actions())
    if (action != nullptr) keys[count++] = action->Name;
  std::array<std::string_view, 6> unquoted;
  std::transform(keys.begin(), keys.begin() + count, unquoted.begin(), Unquoted);
  std::array<bool, 6> present;
  context.TextKeys->ContainsEach({unquoted.data(), count}, present);
  for (std::size_t i = 0; i < count; ++i)
    if (!present[i]) AppendTextKey(keys[i], detail);
  return EndList(detail);
}
