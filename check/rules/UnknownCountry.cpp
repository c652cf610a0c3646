// Country tags that country.csv lacks, in the order they are looked at: the
// event's own, those of the trigger, those of the commands. The detail
// lists them; the hit points at the first.
#include "check/rules/Sections.h"

namespace {

// Scripts write these numbers where a tag would stand; they are not looked up.
// Other numbers, -2 among them, are reported like any unknown tag.
bool IsTagPlaceholder(std::string_view tag) {
  return tag == "-1" || tag == "-3" || tag == "-6";
}

tFound UnknownCountry(const tEvent& event, const tRuleContext& context, std::string& detail) {
  tFound first;
  auto check = [&](std::string_view tag, auto element) {
    if (tag.empty() || IsTagPlaceholder(tag) || context.KnownTags->Contains(tag)) return;
    if (!IsHit(first)) first = element;
    ListItem(detail, tag);
  };
  check(event.Country, event.CountryAt);
  ForEachTriggerNode(event, [&](const tTrigger& node) { check(node.Country, &node); });
  ForEachCommand(event, [&](const tCommand& command) { check(command.Country, &command); });
  return first;
}

}  // namespace

const tSection sections::kUnknownCountry{
    .Text = {"EVC019", "unknown-country", Ru<"Некорректная страна">(),
             "Names a country tag that country.csv lacks"},
    .Help = "Add the tag to country.csv, or fix its spelling.",
    .Rule = UnknownCountry,
    .Consults = tRuleInput::Reference,
    .PointsAt =
        "the first unknown tag: the event's \"country\" value, a condition's or a command's",
};
