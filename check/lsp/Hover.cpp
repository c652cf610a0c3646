/*
 * Builds the markdown shown for the word under the cursor. HoverAt resolves the word with NamedAt,
 * then looks it up in the mod's index: events go to EventHover, the other kinds to a table of
 * texts. Texts from the mod pass through Plain, so that only the markup added here takes effect.
 */
#include "check/lsp/Hover.h"

#include "check/lsp/Navigation.h"

using nlohmann::json;

namespace {

// Markdown that shows text as it is: every character markdown gives a
// meaning escaped.
std::string Plain(std::string_view text) {
  std::string out;
  for (char c : text) {
    // The backslash is in the set too, so a_b becomes a\_b and a\b becomes a\\b. The set is ASCII,
    // so the bytes of a multibyte UTF-8 character pass unchanged.
    if (std::string_view("\\`*_{}[]()<>#+-.!|~").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

std::string EventHover(const tEditorView& view, const tModIndex& index, int32_t id) {
  const bool ru = view.Settings.Language == tLanguage::Ru;
  const std::string title = (ru ? "**Событие " : "**Event ") + std::to_string(id) + "**";
  auto found = index.Events.find(id);
  // An event that is used but not defined still gets a hover saying so, unlike an unknown country
  // or text key, which gets none.
  if (found == index.Events.end())
    return title + (ru ? ": не определено ни в одном файле" : ": no file defines it");
  const tIndexedEvent& event = found->second;
  std::string hover = title;
  if (std::string name = NameText(view, index, event.NameKey); !name.empty())
    hover += ": " + Plain(name);
  if (std::string desc = NameText(view, index, event.DescKey); !desc.empty())
    hover += "\n\n" + Plain(desc);
  hover += "\n\n";
  if (event.Reason.empty())
    hover += ru ? "Может случиться." : "Can happen.";
  else
    hover += Plain(event.Reason) + ".";
  hover += "\n\n";
  hover +=
      (ru ? "Триггерят событий: " : "Events that trigger it: ") + std::to_string(event.TriggeredBy);
  return hover;
}

}  // namespace

json HoverAt(const tEditorView& view, const std::string& path, tUtf16Position position) {
  const tNamed named = NamedAt(view, path, position);
  if (named.Kind == tNamed::Nothing) return nullptr;
  const tModIndex* index = view.Index(true);
  if (index == nullptr) return nullptr;
  std::string shown;
  if (named.Kind == tNamed::Event) {
    shown = EventHover(view, *index, named.Id);
  } else {
    const bool country = named.Kind == tNamed::Country;
    // Any kind other than an event or a country is looked up as a text key.
    const auto& table = country ? index->Countries : index->Texts;
    auto line = table.find(named.Key);
    if (line == table.end() || line->second.Text.empty()) return nullptr;
    shown = Plain(Shown(view, line->second.Text));
  }
  return {{"contents", {{"kind", "markdown"}, {"value", shown}}},
          {"range", RangeJson(named.Range)}};
}
