#include "reference/ModSource.h"

#include <set>

namespace {

std::string Joined(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

}  // namespace

std::string tDiskSource::SystemPath(const std::string& path) const {
  std::string system = Joined(folder_, path);
  for (char& c : system)
    if (c == '/') c = platform::PathSeparator();
  return system;
}

std::optional<std::vector<platform::tDirEntry>> tDiskSource::List(const std::string& folder) const {
  return platform::ListDirectory(folder.empty() && folder_.empty() ? "." : SystemPath(folder));
}

std::unique_ptr<tStream> tDiskSource::Open(const std::string& path) const {
  return std::make_unique<tDosStream>(SystemPath(path));
}

std::optional<platform::tFileStamp> tDiskSource::Stamp(const std::string& path) const {
  platform::tFileStamp stamp;
  if (!platform::StampFile(SystemPath(path), stamp)) return std::nullopt;
  return stamp;
}

std::string tDiskSource::Folder() const {
  return folder_.empty() ? platform::CurrentDirectory() : folder_;
}

void tMemorySource::Put(const std::string& path, std::string bytes) {
  files_[path] = std::make_shared<const std::string>(std::move(bytes));
}

// Folders exist as long as files are in them: one with none is empty, as on
// disk no folder is read the same as an empty one.
std::optional<std::vector<platform::tDirEntry>> tMemorySource::List(
    const std::string& folder) const {
  std::vector<platform::tDirEntry> entries;
  std::set<std::string, std::less<>> folders;
  const std::string prefix = folder.empty() ? "" : folder + "/";
  for (const auto& [path, bytes] : files_) {
    if (!path.starts_with(prefix)) continue;
    std::string rest = path.substr(prefix.size());
    std::size_t slash = rest.find('/');
    if (slash == std::string::npos)
      entries.push_back({rest, false, false});
    else if (folders.insert(rest.substr(0, slash)).second)
      entries.push_back({rest.substr(0, slash), true, false});
  }
  return entries;
}

std::unique_ptr<tStream> tMemorySource::Open(const std::string& path) const {
  auto file = files_.find(path);
  if (file != files_.end()) return std::make_unique<tMemoryStream>(file->second);
  platform::RecordOsError(platform::FileNotFoundError());
  RaiseFileError(-2, Joined(folder_, path));
}

std::optional<std::vector<platform::tDirEntry>> tOverlaySource::List(
    const std::string& folder) const {
  std::vector<platform::tDirEntry> entries = *buffers_.List(folder);
  std::optional<std::vector<platform::tDirEntry>> below = base_.List(folder);
  // A folder only the buffers have is theirs alone; one that base has but
  // cannot read cannot be shown whole.
  if (!below) {
    if (!platform::IsNotFound(platform::LastOsError())) return std::nullopt;
    below.emplace();
  }
  std::set<std::string, std::less<>> names;
  for (const platform::tDirEntry& entry : entries) names.insert(entry.Name);
  // A buffer stands for a regular file, whatever its path is on disk.
  for (platform::tDirEntry& entry : *below)
    if (!names.contains(entry.Name)) entries.push_back(std::move(entry));
  return entries;
}

std::unique_ptr<tStream> tOverlaySource::Open(const std::string& path) const {
  return buffers_.Holds(path) ? buffers_.Open(path) : base_.Open(path);
}
