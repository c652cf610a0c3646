#pragma once
// The events as symbols: those of one file, read from the editor's text of
// it (the whole event and its id), and those of the whole mod by the last
// check, found by id or name text.

#include <nlohmann/json.hpp>
#include <string>

#include "check/lsp/EditorView.h"

// The document symbols of the events of a file.
nlohmann::json DocumentSymbols(const tEditorView& view, const std::string& path);

// The events whose id or name text holds query, ignoring case; every event
// for an empty query; at most kMaxWorkspaceSymbols, in order of id.
inline constexpr std::size_t kMaxWorkspaceSymbols = 100;
nlohmann::json WorkspaceSymbols(const tEditorView& view, const std::string& query);
