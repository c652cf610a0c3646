/*
 * Turns the element a rule found into its place in the script, and joins the items of a detail.
 */
#include "check/rules/SectionRule.h"

#include <charconv>
#include <type_traits>

int32_t LineOf(const tFound& found) {
  return RangeOf(found).Line;
}

tTextRange RangeOf(const tFound& found) {
  return std::visit(
      [](const auto& element) -> tTextRange {
        using tElement = std::decay_t<decltype(element)>;
        if constexpr (std::is_same_v<tElement, std::monostate>)
          return {};
        else if constexpr (std::is_same_v<tElement, tTextSpot>)
          return element.Range();
        else
          return element->Columns.On(element->Line);
      },
      found);
}

void ListItem(std::string& detail, std::string_view item) {
  // An empty first item leaves detail empty, so the next item gets no separator.
  if (!detail.empty()) detail += ", ";
  detail += item;
}

void ListId(std::string& detail, int32_t id) {
  // The longest id, -2147483648, takes 11 characters, so to_chars has room enough.
  char digits[12];
  ListItem(detail, {digits, std::to_chars(digits, digits + sizeof digits, id).ptr});
}
