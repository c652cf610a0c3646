/*
 * Turns a client's JSON-RPC messages into answers, diagnostics and log lines. Handle parses a
 * message and passes it to Request or Notification; these read or change the open documents, whose
 * text SetBuffer hands, encoded, to the mod check. Edits set checkDue_, and Check, run by the loop
 * or by a request that finds it past, publishes what differs from the last time. initialize must
 * come first, since it picks the folder and creates the mod check; after shutdown, requests are
 * refused and notifications other than exit are ignored.
 */
#include "check/lsp/Server.h"

#include <algorithm>
#include <utility>

#include "check/lsp/EditorRequests.h"
#include "check/lsp/FileUri.h"
#include "check/lsp/JsonText.h"
#include "check/lsp/Navigation.h"
#include "library/Platform.h"

namespace {

using nlohmann::json;

// JSON-RPC's and the protocol's error codes.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;

// window/logMessage and window/showMessage types.
constexpr int kError = 1;
constexpr int kWarning = 2;

constexpr int64_t kMaxDebounceMs = 60'000;

// Takes several spellings in either case: "Windows-1252" is lowered, loses "windows-" and matches
// as "1252", as does "cp1252". The longer prefix is tried first, or "-1252" would be left. An
// unknown name gives nullopt.
std::optional<tScriptEncoding> EncodingNamed(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (std::string_view prefix : {"windows-", "windows", "cp"})
    if (name.starts_with(prefix)) name.erase(0, prefix.size());
  if (name == "1252") return tScriptEncoding::Cp1252;
  if (name == "1251") return tScriptEncoding::Cp1251;
  if (name == "utf-8" || name == "utf8") return tScriptEncoding::Utf8;
  return std::nullopt;
}

// A missing member or a wrong type throws json::exception here, which Handle turns into an
// invalid-params error for a request and a log line for a notification.
tUtf16Position PositionOf(const json& position) {
  return {position.at("line").get<int64_t>(), position.at("character").get<int64_t>()};
}

// The path of a file URI, or nullopt.
std::optional<std::string> PathOf(const json& uri) {
  return uri.is_string() ? PathOfFileUri(uri.get<std::string>()) : std::nullopt;
}

}  // namespace

tLanguageServer::tLanguageServer(tServerDefaults defaults, tSend send)
    : defaults_(std::move(defaults)), send_(std::move(send)), debounceMs_(defaults_.DebounceMs) {
  settings_.Encoding = defaults_.Encoding;
  settings_.RulesHref = defaults_.RulesHref;
  // The function holds this, so the server must stay at the address where it was built.
  settings_.UriOf = [this](const std::string& path) { return UriOf(path); };
}

void tLanguageServer::Handle(std::string_view body) {
  json message = json::parse(body, nullptr, false);
  if (message.is_discarded()) return RespondError(nullptr, kParseError, "Parse error");
  if (!message.is_object()) return RespondError(nullptr, kInvalidRequest, "Invalid request");
  auto method = message.find("method");
  auto id = message.find("id");
  if (method == message.end()) return;  // the client's answer to a request of ours
  bool request = id != message.end();
  if (!method->is_string() ||
      (request && !id->is_string() && !id->is_number_integer() && !id->is_null()))
    return RespondError(request ? *id : json(nullptr), kInvalidRequest, "Invalid request");
  static const json kNoParams = json::object();
  auto params = message.find("params");
  const json& given = params != message.end() ? *params : kNoParams;
  const std::string name = method->get<std::string>();
  try {
    if (request)
      Request(*id, name, given);
    else
      Notification(name, given);
  } catch (const json::exception& error) {
    // json::exception derives from std::exception, so it has to be caught first; a member missing
    // from params or of the wrong type ends here. A notification has no id to answer, so its
    // failure is logged.
    if (request) return RespondError(*id, kInvalidParams, error.what());
    Log(kError, name + ": " + error.what());
  } catch (const std::exception& error) {
    if (request) return RespondError(*id, kInternalError, error.what());
    Log(kError, name + ": " + error.what());
  }
}

void tLanguageServer::Malformed(const std::string& problem) {
  Log(kError, problem);
}

void tLanguageServer::Request(const json& id, const std::string& method, const json& params) {
  if (method == "initialize") {
    if (initialized_) return RespondError(id, kInvalidRequest, "initialize was sent before");
    return Respond(id, Initialize(params));
  }
  if (!initialized_) return RespondError(id, kServerNotInitialized, "Server not initialized");
  if (shutdown_) return RespondError(id, kInvalidRequest, "The server is shutting down");
  // A request answered after the edits before it: a check whose debounce
  // has run out is done first.
  const bool navigation =
      method == "textDocument/definition" || method == "textDocument/references";
  // Places are asked for when the answer will need them; otherwise Navigate or View would have to
  // run the check a second time to get them.
  if (checkDue_ && *checkDue_ <= tClock::now()) Check(navigation || NeedsFreshIndex(method));
  if (method == "shutdown") {
    shutdown_ = true;
    checkDue_.reset();
    return Respond(id, nullptr);
  }
  if (navigation) return Respond(id, Navigate(method, params));
  if (IsEditorRequest(method)) return Respond(id, AnswerEditorRequest(View(), method, params));
  RespondError(id, kMethodNotFound, "Unhandled method " + method);
}

json tLanguageServer::LocationOf(const tModPlace& place) const {
  auto position = [](const tUtf16Position& at) {
    return json{{"line", at.Line}, {"character", at.Character}};
  };
  return {{"uri", UriOf(place.Path)},
          {"range", {{"start", position(place.Range.Start)}, {"end", position(place.Range.End)}}}};
}

// The lookups read the server's state through this, so the view must not outlive the server. A
// check run from here publishes nothing, as its outcome is dropped.
tEditorView tLanguageServer::View() {
  auto pathOf = [this](const std::string& uri) -> std::optional<std::string> {
    if (auto document = documents_.find(uri); document != documents_.end())
      return document->second.Path;
    std::optional<std::string> file = PathOfFileUri(uri);
    if (!file || !mod_) return std::nullopt;
    return ModPathOf(mod_->Disk(), root_, *file);
  };
  auto textOf = [this](const std::string& path) {
    // The editor's unsaved text wins over the file on disk, so positions in an answer match what
    // the user sees.
    for (const auto& [uri, document] : documents_)
      if (document.Path == path) return document.Text;
    std::string bytes;
    try {
      if (mod_) mod_->Disk().Open(path)->ReadToEnd(bytes);
    } catch (const ESException&) {
      // A file that cannot be read has no words.
    }
    return DecodeBuffer(bytes, settings_.Encoding);
  };
  auto index = [this](bool fresh) -> const tModIndex* {
    if (!mod_) return nullptr;
    if (!mod_->Index() || (fresh && !mod_->HasPlaces())) mod_->Run(settings_, true);
    return mod_->Index();
  };
  return {settings_, pathOf, textOf, index};
}

// Resolves the document to a mod path, then the position to an event. Without an event, references
// answer null, while a definition gets a second try through TableDefinition.
json tLanguageServer::Navigate(const std::string& method, const json& params) {
  const std::string uri = params.at("textDocument").at("uri").get<std::string>();
  auto document = documents_.find(uri);
  std::optional<std::string> path;
  if (document != documents_.end()) {
    path = document->second.Path;
  } else if (std::optional<std::string> file = PathOfFileUri(uri); file && mod_) {
    path = ModPathOf(mod_->Disk(), root_, *file);
  }
  // A file outside the mod, or no mod: nothing to go to.
  if (!path || !mod_) return nullptr;
  // The check again, the same as the last, with the places kept.
  if (!mod_->HasPlaces()) mod_->Run(settings_, true);
  const tUtf16Position position = PositionOf(params.at("position"));
  std::optional<int32_t> event = mod_->EventAt(*path, position, settings_);
  if (!event && method == "textDocument/definition")
    return TableDefinition(View(), *path, position);
  if (!event) return nullptr;
  if (method == "textDocument/definition") {
    std::optional<tModPlace> definition = mod_->Definition(*event, settings_);
    return definition ? LocationOf(*definition) : json(nullptr);
  }
  json locations = json::array();
  bool declaration = params.value("/context/includeDeclaration"_json_pointer, true);
  if (std::optional<tModPlace> definition = mod_->Definition(*event, settings_);
      definition && declaration)
    locations.push_back(LocationOf(*definition));
  for (const tModPlace& use : mod_->Uses(*event, settings_)) locations.push_back(LocationOf(use));
  return locations;
}

void tLanguageServer::Notification(const std::string& method, const json& params) {
  // Taken before the guard below, as exit must work without initialize and after shutdown; the
  // exit code is 1 without a shutdown and 0 after one.
  if (method == "exit") {
    exited_ = true;
    return;
  }
  if (!initialized_ || shutdown_) return;
  if (method == "initialized") {
    if (watchRegistration_) {
      json watcher = {{"globPattern", "**/*.{txt,csv,toml,TXT,CSV,TOML}"}};
      json registration = {{"id", "evcheck-watched-files"},
                           {"method", "workspace/didChangeWatchedFiles"},
                           {"registerOptions", {{"watchers", json::array({watcher})}}}};
      send_(json{{"jsonrpc", "2.0"},
                 {"id", "evcheck-register-watchers"},
                 {"method", "client/registerCapability"},
                 {"params", {{"registrations", json::array({registration})}}}}
                .dump());
    }
    // Due at once, without the debounce, though the loop still handles the messages already queued
    // before it.
    checkDue_ = tClock::now();
  } else if (method == "textDocument/didOpen") {
    const json& document = params.at("textDocument");
    Open(document.at("uri").get<std::string>(), document.at("text").get<std::string>());
  } else if (method == "textDocument/didChange") {
    Change(params.at("textDocument").at("uri").get<std::string>(), params.at("contentChanges"));
  } else if (method == "textDocument/didSave") {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    auto document = documents_.find(uri);
    if (document != documents_.end() && params.contains("text")) {
      document->second.Text = params.at("text").get<std::string>();
      SetBuffer(document->second);
    }
    ScheduleCheck();
  } else if (method == "textDocument/didClose") {
    Close(params.at("textDocument").at("uri").get<std::string>());
  } else if (method == "workspace/didChangeWatchedFiles") {
    ScheduleCheck();
  } else if (method == "workspace/didChangeConfiguration") {
    if (params.contains("settings")) TakeSettings(params.at("settings"));
    ScheduleCheck();
  }
  // Any other notification is one the server need not act on.
}

// The folder is the first one found in workspaceFolders, rootUri, rootPath and the command line's
// default; of several workspace folders the first is used. Settings are taken before mod_ exists,
// so an encoding given here has no buffers to encode again.
json tLanguageServer::Initialize(const json& params) {
  initialized_ = true;
  if (auto locale = params.find("locale"); locale != params.end() && locale->is_string())
    settings_.Language =
        locale->get<std::string>().starts_with("ru") ? tLanguage::Ru : tLanguage::En;
  std::optional<std::string> folder;
  if (auto folders = params.find("workspaceFolders");
      folders != params.end() && folders->is_array() && !folders->empty())
    folder = PathOf(folders->front().value("uri", json()));
  if (!folder) folder = PathOf(params.value("rootUri", json()));
  if (!folder && params.value("rootPath", json()).is_string())
    folder = params.at("rootPath").get<std::string>();
  if (!folder && !defaults_.Folder.empty()) folder = defaults_.Folder;
  if (auto options = params.find("initializationOptions"); options != params.end())
    TakeSettings(*options);
  const json& capabilities = params.value("capabilities", json::object());
  watchRegistration_ =
      capabilities.is_object() &&
      capabilities.value("/workspace/didChangeWatchedFiles/dynamicRegistration"_json_pointer,
                         false);
  if (folder) {
    // File URIs name folders with "/", whatever the system's separator.
    if (platform::PathSeparator() == '\\') std::replace(folder->begin(), folder->end(), '\\', '/');
    while (folder->size() > 1 && folder->back() == '/') folder->pop_back();
    // Kept without a trailing slash, because UriOf joins it to a path with "/": "/games/mod/" is
    // kept as "/games/mod", and "events/a.txt" becomes "/games/mod/events/a.txt".
    root_ = *folder;
    mod_ = std::make_unique<tModCheck>(platform::FolderPath(*folder));
  } else {
    Log(kWarning, "no workspace folder: there is no mod to check");
  }
  json sync = {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}};
  json result = {{"capabilities",
                  {{"positionEncoding", "utf-16"},
                   {"textDocumentSync", sync},
                   {"definitionProvider", true},
                   {"referencesProvider", true}}},
                 {"serverInfo", {{"name", "evcheck"}}}};
  result["capabilities"].update(EditorCapabilities());
  return result;
}

// Reads settings nested under "evcheck" first, then the keys beside it, with or without the
// "evcheck." prefix, so a key at the outer level overrides the nested one. Unknown keys and values
// of the wrong type are skipped.
void tLanguageServer::TakeSettings(const json& settings) {
  if (!settings.is_object()) return;
  if (auto nested = settings.find("evcheck"); nested != settings.end() && nested->is_object())
    TakeSettings(*nested);
  for (const auto& [key, value] : settings.items()) {
    std::string_view name = key;
    if (name.starts_with("evcheck.")) name.remove_prefix(8);
    if (name == "debounceMs" && value.is_number()) {
      // -5 becomes 0 and 90000 becomes 60000. The new delay counts from the next ScheduleCheck; a
      // deadline already set stays.
      debounceMs_ = std::clamp<int64_t>(value.get<int64_t>(), 0, kMaxDebounceMs);
    } else if (name == "encoding" && value.is_string()) {
      std::optional<tScriptEncoding> encoding = EncodingNamed(value.get<std::string>());
      if (!encoding) {
        Log(kWarning, "unknown encoding " + value.dump() + " (1252, 1251 or utf-8)");
      } else if (*encoding != settings_.Encoding) {
        // The buffers handed over so far were encoded the old way, so the open documents are
        // encoded and handed over again. An unchanged encoding skips this work.
        settings_.Encoding = *encoding;
        if (mod_) mod_->Forget();
        for (const auto& [uri, document] : documents_) SetBuffer(document);
      }
    }
  }
}

// Opening a URI that is already open replaces its text. Path is worked out before SetBuffer, which
// does nothing without one.
void tLanguageServer::Open(const std::string& uri, std::string text) {
  tDocument& document = documents_[uri];
  document.Text = std::move(text);
  document.Path.reset();
  if (std::optional<std::string> path = PathOfFileUri(uri); path && mod_)
    document.Path = ModPathOf(mod_->Disk(), root_, *path);
  SetBuffer(document);
  ScheduleCheck();
}

// Changes apply in order, each range counted in the text the one before left: on "abc", replacing
// characters 0 to 1 by "xy" gives "xybc", and the next range refers to that. The mod check gets
// the buffer once, after the last change.
void tLanguageServer::Change(const std::string& uri, const json& changes) {
  auto found = documents_.find(uri);
  if (found == documents_.end()) return Log(kWarning, "a change of " + uri + ", which is not open");
  tDocument& document = found->second;
  for (const json& change : changes) {
    std::string text = change.at("text").get<std::string>();
    if (!change.contains("range")) {
      document.Text = std::move(text);
      continue;
    }
    const json& range = change.at("range");
    // Positions count UTF-16 units while Text is UTF-8, so both ends are turned into byte offsets
    // before the text is altered.
    std::size_t start = OffsetOfPosition(document.Text, PositionOf(range.at("start")));
    std::size_t end = OffsetOfPosition(document.Text, PositionOf(range.at("end")));
    // Reversed ends would make end - start wrap around, as both are unsigned.
    if (end < start) std::swap(start, end);
    document.Text.replace(start, end - start, text);
  }
  SetBuffer(document);
  ScheduleCheck();
}

void tLanguageServer::Close(const std::string& uri) {
  auto found = documents_.find(uri);
  if (found == documents_.end()) return;
  // Must come before the erase, which destroys the path read here.
  if (found->second.Path && mod_) mod_->DropBuffer(*found->second.Path);
  documents_.erase(found);
  ScheduleCheck();
}

void tLanguageServer::SetBuffer(const tDocument& document) {
  if (document.Path && mod_)
    mod_->SetBuffer(*document.Path, EncodeBuffer(document.Text, settings_.Encoding));
}

// Each call moves the deadline: with a delay of 150 ms, edits at 0 and 100 ms make one check due
// at 250 ms.
void tLanguageServer::ScheduleCheck() {
  checkDue_ = tClock::now() + std::chrono::milliseconds(debounceMs_);
}

// Compares the run with published_ and sends just the differences. A run that throws leaves the
// published diagnostics as they were.
void tLanguageServer::Check(bool places) {
  // Cleared first, also for a run that fails or has no mod: with a past deadline left in place,
  // the loop would call Check again and again.
  checkDue_.reset();
  if (!mod_) return;
  tCheckOutcome outcome;
  try {
    outcome = mod_->Run(settings_, places);
  } catch (const std::exception& error) {
    const std::string problem = std::string("the check failed: ") + error.what();
    Log(kError, problem);
    if (problem != shownRunWide_) Show(kError, problem);
    shownRunWide_ = problem;
    return;
  }
  for (auto& [path, diagnostics] : outcome.Diagnostics) {
    auto last = published_.find(path);
    if (last != published_.end() && last->second == diagnostics) continue;
    Publish(path, diagnostics);
    published_[path] = std::move(diagnostics);
  }
  // A path that has dropped out of the outcome is sent an empty array, since a client keeps the
  // last diagnostics it got for a file. The texts in outcome may have been moved out above, but
  // the keys looked up here are still whole.
  for (auto last = published_.begin(); last != published_.end();) {
    if (outcome.Diagnostics.contains(last->first)) {
      ++last;
      continue;
    }
    Publish(last->first, "[]");
    last = published_.erase(last);
  }
  std::string runWide;
  for (const std::string& message : outcome.RunWide)
    runWide += (runWide.empty() ? "" : "\n") + message;
  // An empty result shows nothing but is remembered, so a problem that goes away and returns is
  // shown again.
  if (runWide != shownRunWide_ && !runWide.empty()) Show(kError, runWide);
  shownRunWide_ = std::move(runWide);
}

// diagnostics is JSON already and goes in as it is; the URI is plain text and needs quoting and
// escaping.
void tLanguageServer::Publish(const std::string& path, const std::string& diagnostics) {
  std::string message =
      R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":)";
  AppendJsonString(message, UriOf(path));
  message += R"(,"diagnostics":)" + diagnostics + "}}";
  send_(message);
}

// An open document keeps the URI the client gave, which may be spelled differently from the one
// FileUriOf builds. Documents outside the mod have no path and match none.
std::string tLanguageServer::UriOf(const std::string& path) const {
  for (const auto& [uri, document] : documents_)
    if (document.Path == path) return uri;
  return FileUriOf(root_ + "/" + path);
}

// dump would throw on text that is not valid UTF-8; with replace, such bytes become the
// replacement character and the answer still goes out.
void tLanguageServer::Respond(const json& id, json result) {
  send_(json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}}.dump(
      -1, ' ', false, json::error_handler_t::replace));
}

void tLanguageServer::RespondError(const json& id, int code, const std::string& message) {
  send_(
      json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}}.dump(
          -1, ' ', false, json::error_handler_t::replace));
}

void tLanguageServer::Notify(const std::string& method, json params) {
  send_(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}.dump(
      -1, ' ', false, json::error_handler_t::replace));
}

void tLanguageServer::Log(int type, const std::string& message) {
  Notify("window/logMessage", {{"type", type}, {"message", message}});
}

void tLanguageServer::Show(int type, const std::string& message) {
  Notify("window/showMessage", {{"type", type}, {"message", message}});
}
