#pragma once
// The editor's requests about the mod beyond the events' definitions and
// references: hover, symbols, the call hierarchy, completion, and going to
// the table line of a tag or text key. Answers are JSON results.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "check/lsp/EditorView.h"

// Whether method is one of these requests.
bool IsEditorRequest(std::string_view method);
// Whether its answer needs the index of a check of the mod as it is now.
bool NeedsFreshIndex(std::string_view method);

// The result of such a request.
nlohmann::json AnswerEditorRequest(const tEditorView& view, std::string_view method,
                                   const nlohmann::json& params);

// The capabilities that say the server answers them.
nlohmann::json EditorCapabilities();
