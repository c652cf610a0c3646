/*
 * Lists script events as symbols for the editor in two ways. DocumentSymbols scans the words of
 * one file's current text and needs the index just to turn name keys into text. WorkspaceSymbols
 * reads the events out of the mod's index instead, filters them by title and stops at a limit.
 */
#include "check/lsp/Symbols.h"

#include <vector>

#include "check/lsp/ScriptWords.h"

using nlohmann::json;

namespace {

constexpr int kEventSymbol = 24;

}  // namespace

json DocumentSymbols(const tEditorView& view, const std::string& path) {
  const std::string text = view.TextOf(path);
  const std::vector<tScriptWord> words = ScriptWordsOf(text);
  // Text keys change seldom: the last index will do for the names.
  const tModIndex* index = view.Index(false);
  json symbols = json::array();
  int depth = 0;
  for (std::size_t at = 0; at < words.size(); ++at) {
    if (words[at].Kind == tScriptWord::Close && depth > 0) --depth;
    if (words[at].Kind != tScriptWord::Open) continue;
    // A list counts when it is at the top level and its key is event. In "event = {" the words
    // stand at 0, 1 and 2, so the key is two before the brace.
    if (depth++ > 0 || KeyOfValue(words, at) != "event") continue;
    const std::size_t key = at - 2;
    const std::size_t end = ListEnd(words, key);
    std::optional<std::size_t> id = MemberAt(words, key, "id");
    const tScriptWord& selected = id ? words[*id] : words[key];
    std::string name = id ? std::string(selected.Text) : "event";
    std::string_view nameKey = Unquote(MemberValue(words, key, "name"));
    std::string detail;
    if (!nameKey.empty()) {
      // The key is put into the mod's encoding for the lookup; when no text is found, the key
      // itself is shown.
      detail = index ? NameText(view, *index, EncodeBuffer(nameKey, view.Settings.Encoding).Bytes)
                     : std::string();
      if (detail.empty()) detail = nameKey;
    }
    json symbol = {{"name", name},
                   {"kind", kEventSymbol},
                   {"range", RangeJson({words[key].Start, words[end].End})},
                   {"selectionRange", RangeJson({selected.Start, selected.End})}};
    if (!detail.empty()) symbol["detail"] = detail;
    symbols.push_back(std::move(symbol));
    // The list's own words are not searched for events.
    at = end;
    // The loop goes on after the list's last word and so does not see its closing brace; the depth
    // is taken back here instead.
    depth = 0;
  }
  return symbols;
}

json WorkspaceSymbols(const tEditorView& view, const std::string& query) {
  json symbols = json::array();
  const tModIndex* index = view.Index(true);
  if (index == nullptr) return symbols;
  const std::string wanted = LowerCased(query);
  for (const auto& [id, event] : index->Events) {
    std::string title = EventTitle(view, *index, id);
    if (!wanted.empty() && LowerCased(title).find(wanted) == std::string::npos) continue;
    // Tested after the filter, so the limit counts matches, not events gone through.
    if (symbols.size() == kMaxWorkspaceSymbols) break;
    symbols.push_back({{"name", std::move(title)},
                       {"kind", kEventSymbol},
                       {"location", LocationJson(view, event.Key)},
                       {"containerName", event.Key.Path}});
  }
  return symbols;
}
