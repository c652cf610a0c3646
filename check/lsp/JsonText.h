#pragma once
// JSON text written directly, for the messages the server sends by the
// thousand (diagnostics), where building a document first would cost more
// than the check.

#include <string>
#include <string_view>

// Appends utf8 as a JSON string, quoted, with what JSON requires escaped.
// The text must be UTF-8; the check's messages always are.
void AppendJsonString(std::string& out, std::string_view utf8);
