/*
 * Sorts editor requests by method name and hands each to the function that answers it. The method
 * names, the need for a fresh index and the announced capabilities are kept in separate functions
 * here, so a new request has to be added to each that concerns it.
 */
#include "check/lsp/EditorRequests.h"

#include "check/lsp/Completion.h"
#include "check/lsp/Hover.h"
#include "check/lsp/Navigation.h"
#include "check/lsp/Symbols.h"

using nlohmann::json;

bool IsEditorRequest(std::string_view method) {
  return method == "textDocument/hover" || method == "textDocument/completion" ||
         method == "textDocument/documentSymbol" || method == "workspace/symbol" ||
         method == "textDocument/prepareCallHierarchy" || method == "callHierarchy/incomingCalls" ||
         method == "callHierarchy/outgoingCalls";
}

// Completion makes do with the last index kept, so typing does not wait for a check.
bool NeedsFreshIndex(std::string_view method) {
  return IsEditorRequest(method) && method != "textDocument/completion" &&
         method != "textDocument/documentSymbol";
}

// Call it only for methods that IsEditorRequest accepts, as the last return takes whatever is
// left. Missing required parameters throw from at.
json AnswerEditorRequest(const tEditorView& view, std::string_view method, const json& params) {
  // These three carry no textDocument, so they must be answered before the path is read.
  if (method == "workspace/symbol")
    return WorkspaceSymbols(view, params.value("query", std::string()));
  if (method == "callHierarchy/incomingCalls") return IncomingCalls(view, params.at("item"));
  if (method == "callHierarchy/outgoingCalls") return OutgoingCalls(view, params.at("item"));
  std::optional<std::string> path =
      view.PathOf(params.at("textDocument").at("uri").get<std::string>());
  // A file outside the mod: nothing to tell.
  if (!path) return method == "textDocument/documentSymbol" ? json::array() : json(nullptr);
  // Comes before the position is read, because its parameters have none.
  if (method == "textDocument/documentSymbol") return DocumentSymbols(view, *path);
  const tUtf16Position position = PositionFrom(params.at("position"));
  if (method == "textDocument/hover") return HoverAt(view, *path, position);
  if (method == "textDocument/completion") return CompletionAt(view, *path, position);
  return PrepareCallHierarchy(view, *path, position);
}

// The one callHierarchyProvider entry stands for the prepare, incoming and outgoing requests
// together.
json EditorCapabilities() {
  return {{"hoverProvider", true},
          {"documentSymbolProvider", true},
          {"workspaceSymbolProvider", true},
          {"callHierarchyProvider", true},
          {"completionProvider", {{"triggerCharacters", json::array({"="})}}}};
}
