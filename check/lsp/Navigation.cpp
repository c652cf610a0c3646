/*
 * Answers editor requests about what a word names and which events call each other. NamedAt works
 * from the words of the text alone, while the other functions look things up in the index of the
 * last check and answer null, or an empty array for calls, when there is none.
 * PrepareCallHierarchy hands out an item that carries the event's id in "data", and the incoming
 * and outgoing requests read the id back from there.
 */
#include "check/lsp/Navigation.h"

#include <map>
#include <vector>

#include "check/lsp/ScriptWords.h"
#include "library/Cp866.h"
#include "script/ScriptValues.h"

using nlohmann::json;

namespace {

// The symbol kind of events.
constexpr int kEventSymbol = 24;

bool IsEventCommand(std::string_view type) {
  const std::string lower = LowerCased(type);
  return lower == "trigger" || lower == "sleepevent";
}

std::optional<int32_t> IdOf(std::string_view word) {
  int32_t id = 0;
  if (word.empty() || !TryScriptInt(word, id)) return std::nullopt;
  return id;
}

json ItemOf(const tEditorView& view, const tModIndex& index, int32_t id) {
  // The id must be in the index, since at() throws otherwise; both callers test for it first.
  const tIndexedEvent& event = index.Events.at(id);
  json location = LocationJson(view, event.Key);
  return {{"name", EventTitle(view, index, id)},
          {"kind", kEventSymbol},
          {"detail", event.Key.Path},
          {"uri", location["uri"]},
          {"range", location["range"]},
          {"selectionRange", location["range"]},
          {"data", {{"id", id}}}};
}

// The calls of the events by the other end of each: with incoming, the
// calls of the item's event, by the event they are part of; else the calls
// that event makes, by the event they name.
json Calls(const tEditorView& view, const json& item, bool incoming) {
  const tModIndex* index = view.Index(true);
  json calls = json::array();
  if (index == nullptr) return calls;
  const int32_t id = item.at("data").at("id").get<int32_t>();
  // Groups the uses by the other event, so each pair gives one call with all its places. For
  // incoming calls of 5, two uses in event 1 and one in event 2 give two calls, with two ranges
  // and one.
  std::map<int32_t, std::vector<tUtf16Range>> ends;
  for (const tEventUse& use : index->Uses)
    if ((incoming ? use.To : use.From) == id)
      ends[incoming ? use.From : use.To].push_back(use.Place.Range);
  for (const auto& [other, ranges] : ends) {
    // This matters for outgoing calls, where a command may name any number; a caller is itself an
    // indexed event.
    if (!index->Events.contains(other)) continue;  // named but not defined
    json from = json::array();
    for (const tUtf16Range& range : ranges) from.push_back(RangeJson(range));
    calls.push_back(
        {{incoming ? "from" : "to", ItemOf(view, *index, other)}, {"fromRanges", from}});
  }
  return calls;
}

}  // namespace

tNamed NamedAt(const tEditorView& view, const std::string& path, tUtf16Position position) {
  // The words are views into this string, so it has to stay alive for the whole function.
  const std::string text = view.TextOf(path);
  const std::vector<tScriptWord> words = ScriptWordsOf(text);
  std::optional<std::size_t> at = WordAt(words, position);
  if (!at) return {};
  const std::string key = KeyOfValue(words, *at);
  if (key.empty()) return {};
  const std::string_view word = words[*at].Text;
  tNamed named;
  named.Range = {words[*at].Start, words[*at].End};
  const std::vector<tEnclosingList> lists = ListsAround(words, *at);
  const std::string inner = lists.empty() ? std::string() : lists.back().Key;
  const bool command = inner == "command";
  const bool eventCommand =
      command && IsEventCommand(MemberValue(words, lists.back().KeyIndex, "type"));
  // A number names an event in three places: "id" directly in an outermost "event" list, the value
  // of an "event" key, and "which" in a trigger or sleepevent command. The size test keeps an "id"
  // in a deeper "event" list from being taken for a definition.
  if (std::optional<int32_t> id = IdOf(word);
      id && ((key == "id" && inner == "event" && lists.size() == 1) || key == "event" ||
             (key == "which" && eventCommand))) {
    named.Kind = tNamed::Event;
    named.Id = *id;
    return named;
  }
  // The index keys are script bytes, not the editor's UTF-8, so the word is encoded before it is
  // compared or measured.
  const std::string bytes = EncodeBuffer(Unquote(word), view.Settings.Encoding).Bytes;
  if (key == "name" || key == "desc") {
    named.Kind = tNamed::Text;
    named.Key = LowerCase866(bytes);
  } else if (key != "type" && !eventCommand && bytes.size() == 3) {
    // Length is the only test of the value, so "random = 100" also comes out as a Country with key
    // "100". Callers have to look the key up before relying on it.
    named.Kind = tNamed::Country;
    named.Key = UpperCase866(bytes);
  } else {
    return {};
  }
  return named;
}

json TableDefinition(const tEditorView& view, const std::string& path, tUtf16Position position) {
  const tNamed named = NamedAt(view, path, position);
  if (named.Kind != tNamed::Country && named.Kind != tNamed::Text) return nullptr;
  const tModIndex* index = view.Index(true);
  if (index == nullptr) return nullptr;
  const bool country = named.Kind == tNamed::Country;
  const auto& table = country ? index->Countries : index->Texts;
  // The key needs no further folding: NamedAt gives tags and text keys in the case the tables are
  // keyed by.
  auto line = table.find(named.Key);
  if (line == table.end()) return nullptr;
  return LocationJson(
      view, TablePlace(view, country ? index->CountryFile : index->TextFile, line->second));
}

json PrepareCallHierarchy(const tEditorView& view, const std::string& path,
                          tUtf16Position position) {
  const tModIndex* index = view.Index(true);
  if (index == nullptr) return nullptr;
  auto at = [&](const tModPlace& place) {
    return place.Path == path && RangeHolds(place.Range, position);
  };
  // The first match wins, and uses come before definitions, so a caret on a command that names
  // event 8 gives 8 and not the event around it.
  std::optional<int32_t> id;
  for (const tEventUse& use : index->Uses)
    if (!id && at(use.Place)) id = use.To;
  for (const auto& [defined, event] : index->Events)
    if (!id && at(event.Key)) id = defined;
  // The word itself is the last resort, which covers places the index has no range for, such as
  // the number in "id = 7".
  if (!id) {
    if (tNamed named = NamedAt(view, path, position); named.Kind == tNamed::Event) id = named.Id;
  }
  // The id may come from a command or from freshly typed text, so it need not be defined.
  if (!id || !index->Events.contains(*id)) return nullptr;
  return json::array({ItemOf(view, *index, *id)});
}

json IncomingCalls(const tEditorView& view, const json& item) {
  return Calls(view, item, true);
}

json OutgoingCalls(const tEditorView& view, const json& item) {
  return Calls(view, item, false);
}
