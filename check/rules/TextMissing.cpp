// Text keys that text.csv lacks: the event's name, its description, then
// the name of each choice given. The detail lists them (an empty key as
// nothing between its commas).
#include <algorithm>
#include <array>

#include "check/rules/Sections.h"

namespace {

// A text key is written with or without quotes; the table holds it without.
std::string_view Unquoted(std::string_view key) {
  if (key.starts_with('"')) key.remove_prefix(1);
  if (key.ends_with('"')) key.remove_suffix(1);
  return key;
}

// Where the first missing key is written: the value of "name" or "desc",
// or the key of the choice whose name it is; the event for a name or a
// description not given at all.
tFound FirstMissing(const tEvent& event, const std::array<bool, 6>& present) {
  if (!present[0]) return event.NameAt.Line > 0 ? tFound(event.NameAt) : tFound(&event);
  if (!present[1]) return event.DescAt.Line > 0 ? tFound(event.DescAt) : tFound(&event);
  std::size_t i = 2;
  for (const tAction* action : event.Actions())
    if (action != nullptr && !present[i++]) return action;
  return &event;
}

tFound TextMissing(const tEvent& event, const tRuleContext& context, std::string& detail) {
  // The keys are looked up together, so that the table fetches their slots
  // at once.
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
  // Keys are listed as written, in the game's ANSI code page, each with
  // ", " after it, the last one's dropped: a key not given at all is listed
  // too, as nothing.
  for (std::size_t i = 0; i < count; ++i)
    if (!present[i]) {
      detail += keys[i];
      detail += ", ";
    }
  if (detail.empty()) return {};
  detail.resize(detail.size() - 2);
  return FirstMissing(event, present);
}

}  // namespace

const tSection sections::kTextMissing{
    .Text = {"EVC020", "text-missing", Ru<"Нет текста в text.csv">(),
             "Names a text key that text.csv lacks"},
    .Help = "Add the key to text.csv, or fix its spelling.",
    .Rule = TextMissing,
    .Consults = tRuleInput::Reference,
    .PointsAt = "the first missing key: a \"name\" or \"desc\" value, or the choice it names",
    .DetailIsAnsi = true,
};
