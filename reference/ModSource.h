#pragma once
// Where a run reads a mod from. A source shows the files and folders of a
// mod and opens its files; which of them a run reads, and by which name, is
// decided above it (see ModFiles.h), the same for every source:
//
//   tDiskSource     a folder on disk, opened by path (the current folder
//                   stays what it is)
//   tMemorySource   files held in memory, for tests and tools
//   tOverlaySource  files held in memory laid over another source, as an
//                   editor's unsaved buffers over the folder on disk
//
// Paths inside a mod are relative to its folder, with "/" between folders
// ("Events/a.txt"; "" is the mod folder itself). A source is not shared by
// two runs at once unless each of its calls may be (the disk and memory
// sources may: they change nothing while they are read).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/Platform.h"
#include "library/Streams.h"

class tModSource {
 public:
  virtual ~tModSource() = default;

  // The entries of a folder of the mod, in no particular order; nothing when
  // it cannot be read, with the system's error recorded (for which
  // platform::IsNotFound holds when no folder of that name is there).
  virtual std::optional<std::vector<platform::tDirEntry>> List(const std::string& folder) const = 0;
  // A stream over the file at path, owned by the caller. Raises the stream
  // error of a file that cannot be opened; it names the file by its full name.
  virtual std::unique_ptr<tStream> Open(const std::string& path) const = 0;
  // The full name of the mod folder, as the names of opened files begin
  // with it; empty when they name files by their paths alone.
  virtual std::string Folder() const = 0;
  // The stamp of the file at path, which tells a change of it without
  // reading it; nothing when it cannot be told that way (its bytes can).
  virtual std::optional<platform::tFileStamp> Stamp(const std::string&) const {
    return std::nullopt;
  }
};

class tDiskSource : public tModSource {
 public:
  // The mod in folder; an empty folder is the current one, whose files are
  // then opened by relative names (its full name may be too long for the
  // system).
  explicit tDiskSource(std::string folder = {}) : folder_(std::move(folder)) {}

  std::optional<std::vector<platform::tDirEntry>> List(const std::string& folder) const override;
  std::unique_ptr<tStream> Open(const std::string& path) const override;
  std::string Folder() const override;
  std::optional<platform::tFileStamp> Stamp(const std::string& path) const override;
  // The path as the system opens it.
  std::string SystemPath(const std::string& path) const;

 private:
  std::string folder_;
};

class tMemorySource : public tModSource {
 public:
  // folder is what Folder() says; the files are named by their paths.
  explicit tMemorySource(std::string folder = {}) : folder_(std::move(folder)) {}

  // Adds or replaces a file; its folders exist from then on.
  void Put(const std::string& path, std::string bytes);
  void Remove(const std::string& path) { files_.erase(path); }
  bool Holds(const std::string& path) const { return files_.contains(path); }

  std::optional<std::vector<platform::tDirEntry>> List(const std::string& folder) const override;
  std::unique_ptr<tStream> Open(const std::string& path) const override;
  std::string Folder() const override { return folder_; }

 private:
  std::string folder_;
  // Shared with the streams opened over them, which may outlive a Put.
  std::map<std::string, std::shared_ptr<const std::string>> files_;
};

// The files of buffers win over those of base with the same path; base
// gives the rest. Both are owned by the caller and outlive the overlay.
class tOverlaySource : public tModSource {
 public:
  tOverlaySource(const tModSource& base, const tMemorySource& buffers)
      : base_(base), buffers_(buffers) {}

  std::optional<std::vector<platform::tDirEntry>> List(const std::string& folder) const override;
  std::unique_ptr<tStream> Open(const std::string& path) const override;
  std::string Folder() const override { return base_.Folder(); }
  // A buffer's change shows in its bytes alone.
  std::optional<platform::tFileStamp> Stamp(const std::string& path) const override {
    return buffers_.Holds(path) ? std::nullopt : base_.Stamp(path);
  }

 private:
  const tModSource& base_;
  const tMemorySource& buffers_;
};
