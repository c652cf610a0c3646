/*
 * Chooses the link to the rules document: a URL set when building wins, else a file URI is made
 * from the program's folder on Windows or the built-in documentation folder elsewhere.
 */
#include "check/lsp/RulesLink.h"

#include <string_view>

#include "check/lsp/FileUri.h"
#include "library/Platform.h"

std::string_view RulesUrlSetWhenBuilt() {
  return EVCHECK_RULES_URL;
}

std::string RulesDocumentUrl() {
  if (!RulesUrlSetWhenBuilt().empty()) return std::string(RulesUrlSetWhenBuilt());
#ifdef _WIN32
  // The Windows package keeps docs/ beside the program.
  std::string program = platform::ModuleFileName();
  std::size_t folderEnd = program.find_last_of("\\/");
  // Without a separator there is no folder to build on, so the result is empty.
  if (folderEnd == std::string::npos) return {};
  return FileUriOf(program.substr(0, folderEnd) + "/docs/rules.md");
#else
  return FileUriOf(std::string(EVCHECK_DOC_DIR) + "/docs/rules.md");
#endif
}
