#pragma once
// What may be written at a place of an event file: the keys valid in the
// list around it (the event's parameters, the trigger conditions, the keys
// of a choice, a command or a date), and after "key =" the values of that
// key: command types, event ids, country tags and text keys, each with its
// text. Read from the words around the place and the last index kept,
// which a completion never checks the mod again for.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "check/lsp/EditorView.h"

// At most this many items; the list then says it is incomplete, and the
// client asks again as more is typed.
inline constexpr std::size_t kMaxCompletionItems = 200;

// A completion list for the place.
nlohmann::json CompletionAt(const tEditorView& view, const std::string& path,
                            tUtf16Position position);
