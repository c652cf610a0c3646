/*
 * Small helpers shared by the answers to editor requests: they turn the mod's bytes, places and
 * table lines into UTF-8 text and protocol JSON, and back for positions.
 */
#include "check/lsp/EditorView.h"

#include "library/Cp866.h"

using nlohmann::json;

std::string Shown(const tEditorView& view, std::string_view bytes) {
  return DecodeBuffer(bytes, view.Settings.Encoding);
}

json PositionJson(const tUtf16Position& position) {
  return {{"line", position.Line}, {"character", position.Character}};
}

json RangeJson(const tUtf16Range& range) {
  return {{"start", PositionJson(range.Start)}, {"end", PositionJson(range.End)}};
}

json LocationJson(const tEditorView& view, const tModPlace& place) {
  // Without a UriOf function the path inside the mod is written as it is.
  return {{"uri", view.Settings.UriOf ? view.Settings.UriOf(place.Path) : place.Path},
          {"range", RangeJson(place.Range)}};
}

// Throws a JSON exception when a member is missing or is not a number.
tUtf16Position PositionFrom(const json& position) {
  return {position.at("line").get<int64_t>(), position.at("character").get<int64_t>()};
}

tModPlace TablePlace(const tEditorView& view, const std::string& path, const tTableLine& line) {
  const int64_t number = line.Line - 1;
  return {path, {{number, 0}, {number, Utf16Length(Shown(view, line.Key))}}};
}

std::string NameText(const tEditorView& view, const tModIndex& index, const std::string& key) {
  if (key.empty()) return {};
  // Texts is searched by lower-cased key, so the key's letter case does not matter. An unknown key
  // and an empty text both give an empty string.
  auto text = index.Texts.find(LowerCase866(key));
  return text != index.Texts.end() && !text->second.Text.empty() ? Shown(view, text->second.Text)
                                                                 : std::string();
}

std::string EventTitle(const tEditorView& view, const tModIndex& index, int32_t id) {
  std::string title = std::to_string(id);
  auto event = index.Events.find(id);
  if (event == index.Events.end()) return title;
  std::string name = NameText(view, index, event->second.NameKey);
  // A name key without a text is shown itself, so the title still tells more than the id.
  if (name.empty() && !event->second.NameKey.empty()) name = Shown(view, event->second.NameKey);
  return name.empty() ? title : title + " " + name;
}
