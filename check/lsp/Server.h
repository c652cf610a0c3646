#pragma once
// The language server's state and its answers: it takes the messages of a
// client one by one and sends its own through the function it is given.
// Waiting for input and for the debounce is the loop's (ServerLoop.h); here
// the server only says when it wants to check the mod next.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "check/lsp/EditorView.h"
#include "check/lsp/ModCheck.h"
#include "check/lsp/ServerDefaults.h"

class tLanguageServer {
 public:
  using tClock = std::chrono::steady_clock;
  // Sends the JSON text of one message to the client.
  using tSend = std::function<void(const std::string& body)>;

  tLanguageServer(tServerDefaults defaults, tSend send);

  // One message from the client: the JSON text of its body.
  void Handle(std::string_view body);
  // A frame whose header was unusable.
  void Malformed(const std::string& problem);

  // When the mod is to be checked next; nullopt while nothing changed.
  std::optional<tClock::time_point> CheckDue() const { return checkDue_; }
  // Checks the mod and publishes what changed; with places, keeps the
  // index of the mod for the requests that read it.
  void Check(bool places = false);

  // Whether the client said exit; the exit code then.
  bool Exited() const { return exited_; }
  int ExitCode() const { return shutdown_ ? 0 : 1; }
  // Whether the client asked to shut down.
  bool ShutDown() const { return shutdown_; }

 private:
  struct tDocument {
    std::string Text;                 // UTF-8, as the editor has it
    std::optional<std::string> Path;  // in the mod; none for a file outside it
  };

  void Request(const nlohmann::json& id, const std::string& method, const nlohmann::json& params);
  void Notification(const std::string& method, const nlohmann::json& params);
  nlohmann::json Initialize(const nlohmann::json& params);
  void TakeSettings(const nlohmann::json& settings);
  void Open(const std::string& uri, std::string text);
  void Change(const std::string& uri, const nlohmann::json& changes);
  void Close(const std::string& uri);
  void SetBuffer(const tDocument& document);
  void ScheduleCheck();
  // diagnostics: the JSON text of their array.
  // Definition or references of the event at a position.
  nlohmann::json Navigate(const std::string& method, const nlohmann::json& params);
  nlohmann::json LocationOf(const tModPlace& place) const;
  // What the other requests about the mod read, for one request.
  tEditorView View();
  void Publish(const std::string& path, const std::string& diagnostics);
  std::string UriOf(const std::string& path) const;

  void Respond(const nlohmann::json& id, nlohmann::json result);
  void RespondError(const nlohmann::json& id, int code, const std::string& message);
  void Notify(const std::string& method, nlohmann::json params);
  void Log(int type, const std::string& message);
  void Show(int type, const std::string& message);

  tServerDefaults defaults_;
  tSend send_;
  tCheckSettings settings_;
  int64_t debounceMs_;
  std::string root_;                              // the mod folder as file URIs name it
  std::unique_ptr<tModCheck> mod_;                // none until initialize names the mod
  std::map<std::string, tDocument> documents_;    // by the URI the client gave
  std::map<std::string, std::string> published_;  // by path: the diagnostics last sent
  std::string shownRunWide_;                      // the run-wide messages last shown
  std::optional<tClock::time_point> checkDue_;
  bool initialized_ = false;
  bool watchRegistration_ = false;
  bool shutdown_ = false;
  bool exited_ = false;
};
