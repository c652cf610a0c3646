#pragma once
// What the answers to an editor's requests read: the settings of the
// server, the text of the mod's files as the editor has them and the index
// of the mod, lent by the server for one request. The JSON of places as
// the protocol writes them, for every answer.

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "check/lsp/ModCheck.h"
#include "check/lsp/ModIndex.h"

struct tEditorView {
  const tCheckSettings& Settings;
  // The path in the mod of the file a URI names; none for one outside it.
  std::function<std::optional<std::string>(const std::string& uri)> PathOf;
  // The UTF-8 text of a file of the mod: the editor's buffer, else the disk's.
  std::function<std::string(const std::string& path)> TextOf;
  // The index of the mod, nullptr without one. fresh: of a check of the mod
  // as it is now; else the last one kept will do. Either is checked for
  // when there is none.
  std::function<const tModIndex*(bool fresh)> Index;
};

// The text of script bytes in the mod's code page, as UTF-8.
std::string Shown(const tEditorView& view, std::string_view bytes);

nlohmann::json PositionJson(const tUtf16Position& position);
nlohmann::json RangeJson(const tUtf16Range& range);
nlohmann::json LocationJson(const tEditorView& view, const tModPlace& place);
tUtf16Position PositionFrom(const nlohmann::json& position);

// The place of a line of country.csv or text.csv: its key.
tModPlace TablePlace(const tEditorView& view, const std::string& path, const tTableLine& line);

// An event as its name text shows it ("1002 Gustav Vasa"), its id alone
// when it has no name, and the name text alone.
std::string EventTitle(const tEditorView& view, const tModIndex& index, int32_t id);
std::string NameText(const tEditorView& view, const tModIndex& index, const std::string& key);
