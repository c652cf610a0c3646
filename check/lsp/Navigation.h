#pragma once
// Going from a word of an event file to what it names: the line of
// country.csv that gives a tag, the line of text.csv that gives a text key,
// and the events that an event calls (triggers, sleeps or tests) or that
// call it, for the call hierarchy.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "check/lsp/EditorView.h"

// What a word of an event file names, read from the words around it.
struct tNamed {
  enum tKind { Nothing, Event, Country, Text } Kind = Nothing;
  int32_t Id = 0;     // an event's
  std::string Key;    // a tag upper-cased, or a text key lower-cased, in script bytes
  tUtf16Range Range;  // of the word
};
tNamed NamedAt(const tEditorView& view, const std::string& path, tUtf16Position position);

// The line that gives the tag or text key at a position; null for none.
nlohmann::json TableDefinition(const tEditorView& view, const std::string& path,
                               tUtf16Position position);

// The call hierarchy item of the event defined or named at a position, as
// an array of one; null for none.
nlohmann::json PrepareCallHierarchy(const tEditorView& view, const std::string& path,
                                    tUtf16Position position);
// The events that call the event of an item, and those it calls, each with
// the places of the calls.
nlohmann::json IncomingCalls(const tEditorView& view, const nlohmann::json& item);
nlohmann::json OutgoingCalls(const tEditorView& view, const nlohmann::json& item);
