#pragma once
// The whole check of the mod that an editor has open: its folder on disk
// with the editor's buffers laid over it, checked again as they change, and
// the findings as diagnostics by file. It keeps, from one check to the next,
// what the runs built from each event file (only changed files are built
// again) and the last version of each buffer that had no syntax error.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "check/FileResults.h"
#include "check/FindingStream.h"
#include "check/TextRendering.h"
#include "check/lsp/BufferText.h"
#include "check/lsp/ModIndex.h"
#include "reference/ModSource.h"

struct tCheckSettings {
  tLanguage Language = tLanguage::En;
  tScriptEncoding Encoding = tScriptEncoding::Cp1252;
  std::string RulesHref;  // where the ids of the findings are explained
  // The URI the client knows a file of the mod by (its path in the mod).
  std::function<std::string(const std::string& path)> UriOf;
};

struct tCheckOutcome {
  // The diagnostics of each file that has some, by its path in the mod: the
  // JSON text of their array.
  std::map<std::string, std::string> Diagnostics;
  // The messages of the findings about no file (an error of the whole run).
  std::vector<std::string> RunWide;
};

class tModCheck {
 public:
  // folder: the mod's folder, as the system opens it.
  explicit tModCheck(std::string folder);

  const tModSource& Disk() const { return disk_; }
  const std::string& Folder() const { return folder_; }

  // An editor's text for the file at path in the mod (as ModPathOf gives it),
  // encoded; it wins over the file on disk until it is dropped.
  void SetBuffer(const std::string& path, tEncodedBuffer buffer);
  void DropBuffer(const std::string& path);
  // Forgets what earlier runs built (when the encoding changes, say).
  void Forget();

  // Checks the mod; with places, also keeps where each event is defined and
  // named, for EventAt, Definition and Uses, and the rest of the index.
  tCheckOutcome Run(const tCheckSettings& settings, bool places = false);
  // Whether the last check kept the index.
  bool HasPlaces() const { return index_ && indexFresh_; }
  // The index of the last check that kept one, which later checks may have
  // made stale; nullptr when none did.
  const tModIndex* Index() const { return index_.get(); }

  // The id of the event defined or named at a place, by the last check,
  // which kept its places.
  std::optional<int32_t> EventAt(const std::string& path, tUtf16Position position,
                                 const tCheckSettings& settings) const;
  // Where the last check found the event defined, and where named.
  std::optional<tModPlace> Definition(int32_t id, const tCheckSettings& settings) const;
  std::vector<tModPlace> Uses(int32_t id, const tCheckSettings& settings) const;

 private:
  struct tBuffer {
    tEncodedBuffer Text;
    std::string LastGood;  // the last bytes of it without a syntax error
    bool HadGood = false;
  };

  std::string folder_;
  tDiskSource disk_;
  std::map<std::string, tBuffer> buffers_;
  tFileResults results_;
  std::unique_ptr<tModIndex> index_;
  bool indexFresh_ = false;
};
