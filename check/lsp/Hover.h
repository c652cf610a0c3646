#pragma once
// What hovering over a word of an event file shows: of an event, its name
// and description texts, whether it can happen and why not, and how many
// events trigger it; of a country tag its name, of a text key its text.
// Markdown, in the client's language.

#include <nlohmann/json.hpp>
#include <string>

#include "check/lsp/EditorView.h"

// The hover of the word at a position; null when it names nothing known.
nlohmann::json HoverAt(const tEditorView& view, const std::string& path, tUtf16Position position);
