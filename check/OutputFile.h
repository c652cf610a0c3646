#pragma once
// Writing a document to a file so that the file is never seen half written:
// the bytes go to a temporary file in the same folder, which then replaces
// the file in one step.

#include <string>
#include <string_view>

// Empty when written; else what went wrong, for a message.
std::string WriteFileWhole(const std::string& path, std::string_view bytes);
