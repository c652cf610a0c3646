/*
 * Checks what the disk, memory and overlay sources list, read and raise. Small helpers turn a
 * listing, a file's bytes or a failed open into plain values to compare. The disk cases build
 * their files in a temporary folder, while the overlay is tried both over a second memory source
 * and over a real folder, where a listing can fail.
 */
#include "reference/ModSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "library/Errors.h"
#include "library/TestTempDir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const tModSource& source, const std::string& path) {
  std::string bytes;
  // The stream is a temporary that lives to the end of the statement, so it is freed only after
  // the read.
  source.Open(path)->ReadToEnd(bytes);
  return bytes;
}

// "name" for a file, "name/" for a folder, sorted.
std::vector<std::string> Names(const tModSource& source, const std::string& folder) {
  std::vector<std::string> names;
  const std::optional<std::vector<platform::tDirEntry>> entries = source.List(folder);
  EXPECT_TRUE(entries) << folder;
  // A folder that cannot be read is noted as a failure above and then gives no names, so the empty
  // optional is not dereferenced.
  for (const platform::tDirEntry& entry : entries.value_or(std::vector<platform::tDirEntry>{}))
    names.push_back(entry.Name + (entry.IsDirectory ? "/" : ""));
  // List promises no order. Sorted by bytes, "Events/" comes before "country.csv".
  std::sort(names.begin(), names.end());
  return names;
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  // Binary, so that "\r\n" reaches the disk as written on systems whose text mode changes line
  // ends.
  std::ofstream(path, std::ios::binary) << bytes;
}

// The error that opening path raises.
EStreamException OpenError(const tModSource& source, const std::string& path) {
  try {
    source.Open(path);
  } catch (const EStreamException& error) {
    return error;
  }
  ADD_FAILURE() << path << " opened";
  // ADD_FAILURE does not leave the function, so a blank error is returned for the caller to
  // compare.
  return EStreamException("", 0, 0);
}

}  // namespace

TEST(ModSource, DiskSourceReadsItsFolderByPathAndLeavesTheCurrentFolder) {
  test_support::TempDir dir;
  Write(dir.Path() / "country.csv", "ENG;\r\n");
  Write(dir.Path() / "Events" / "a.txt", "a = b\r\n");
  const fs::path before = fs::current_path();
  const tDiskSource source(dir.Path().string());
  EXPECT_EQ(Names(source, ""), (std::vector<std::string>{"Events/", "country.csv"}));
  EXPECT_EQ(Names(source, "Events"), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(ReadAll(source, "Events/a.txt"), "a = b\r\n");
  EXPECT_EQ(source.Folder(), dir.Path().string());
  const EStreamException missing = OpenError(source, "text.csv");
  EXPECT_EQ(missing.Status, -2);
  EXPECT_EQ(missing.File, (dir.Path() / "text.csv").string());
  EXPECT_EQ(fs::current_path(), before);
}

TEST(ModSource, MemorySourceShowsFoldersOfItsPathsAndNamesAMissingFileInItsFolder) {
  tMemorySource source("/mods/m");
  source.Put("country.csv", "ENG;\r\n");
  source.Put("Events/a.txt", "1");
  source.Put("Events/b.txt", "2");
  source.Put("Events/deep/c.txt", "3");
  EXPECT_EQ(Names(source, ""), (std::vector<std::string>{"Events/", "country.csv"}));
  EXPECT_EQ(Names(source, "Events"), (std::vector<std::string>{"a.txt", "b.txt", "deep/"}));
  // A memory source gives an empty listing for a folder it does not have, not an unreadable one.
  EXPECT_EQ(Names(source, "Missing"), std::vector<std::string>{});
  EXPECT_EQ(ReadAll(source, "Events/b.txt"), "2");
  // A stream keeps the bytes it was opened over when the file changes.
  std::unique_ptr<tStream> stream = source.Open("Events/a.txt");
  // Put points the map at a new string, while the open stream shares ownership of the old one and
  // still reads "1".
  source.Put("Events/a.txt", "changed");
  std::string bytes;
  stream->ReadToEnd(bytes);
  EXPECT_EQ(bytes, "1");
  source.Remove("Events/b.txt");
  const EStreamException missing = OpenError(source, "Events/b.txt");
  EXPECT_EQ(missing.Status, -2);
  EXPECT_EQ(missing.File, "/mods/m/Events/b.txt");
  EXPECT_NE(missing.Message.find("/mods/m/Events/b.txt"), std::string::npos);
}

TEST(ModSource, OverlayBuffersWinOverTheFilesBelowAndAddToTheirListing) {
  tMemorySource disk("/mods/m");
  disk.Put("text.csv", "disk");
  disk.Put("Events/a.txt", "disk a");
  disk.Put("Events/b.txt", "disk b");
  // The buffers have no folder name, so "/mods/m" in the overlay's errors can come only from the
  // source below.
  tMemorySource buffers;
  buffers.Put("Events/a.txt", "buffer a");
  buffers.Put("Events/new.txt", "buffer new");
  const tOverlaySource overlay(disk, buffers);
  // Both sources hold a.txt, but it is listed once: the overlay drops an entry from below whose
  // name the buffers have.
  EXPECT_EQ(Names(overlay, "Events"), (std::vector<std::string>{"a.txt", "b.txt", "new.txt"}));
  EXPECT_EQ(Names(overlay, ""), (std::vector<std::string>{"Events/", "text.csv"}));
  EXPECT_EQ(ReadAll(overlay, "Events/a.txt"), "buffer a");
  EXPECT_EQ(ReadAll(overlay, "Events/b.txt"), "disk b");
  EXPECT_EQ(ReadAll(overlay, "Events/new.txt"), "buffer new");
  EXPECT_EQ(overlay.Folder(), "/mods/m");
  EXPECT_EQ(OpenError(overlay, "country.csv").File, "/mods/m/country.csv");
}

TEST(ModSource, AFolderThatCannotBeListedIsToldFromOneThatIsNotThere) {
  test_support::TempDir dir;
  // A regular file named Events makes a folder that is there by name but cannot be listed.
  Write(dir.Path() / "Events", "a file");
  const tDiskSource disk(dir.Path().string());
  EXPECT_FALSE(disk.List("Events"));
  // The error has to be read straight after the failed List, before another call records its own.
  EXPECT_FALSE(platform::IsNotFound(platform::LastOsError()));
  EXPECT_FALSE(disk.List("Missing"));
  EXPECT_TRUE(platform::IsNotFound(platform::LastOsError()));
  // Laid over the disk, a folder only the buffers hold is theirs; one the
  // disk cannot read stays unreadable.
  tMemorySource buffers;
  buffers.Put("Events/a.txt", "buffer a");
  buffers.Put("Missing/b.txt", "buffer b");
  const tOverlaySource overlay(disk, buffers);
  // The buffers do hold Events/a.txt, but the error from below is not "not found", so the overlay
  // gives nothing instead of a partial listing.
  EXPECT_FALSE(overlay.List("Events"));
  EXPECT_EQ(Names(overlay, "Missing"), std::vector<std::string>{"b.txt"});
  // Clears the error recorded by the failed listings, so that it does not stay behind for later
  // tests.
  platform::RecordOsError(0);
}
