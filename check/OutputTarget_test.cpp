/*
 * Runs tOutputTarget against real files in temporary folders and judges it from outside: by what
 * the named file holds, which entries the folder has and what a problem says. The cases take a
 * target from construction through Text() to Commit(), Abandon() or destruction, and check that
 * old content stays until the commit and that no temporary file is left at the end. The POSIX
 * cases add links, permission bits, descriptors, a pipe, devices and a stop signal, which is sent
 * in a forked child because it ends the process.
 */
#include "check/OutputTarget.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "check/ErrorLines.h"
#include "library/TestTempDir.h"

namespace fs = std::filesystem;

namespace {

// The problem as an English line tells it; empty for none.
std::string Told(const tProblem& problem) {
  return problem.empty() ? "" : tErrorLines(tOutputFormat::Json, tLanguage::En).Line(problem);
}

std::string Read(const fs::path& path) {
  // A file that cannot be opened reads as an empty string, the same as an empty file. On a pipe
  // this waits for a writer and returns once the writing end is closed.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void Write(const fs::path& path, const std::string& bytes) {
  // The unnamed stream is destroyed at the end of the statement, so the bytes are in the file
  // before the caller goes on.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  // A directory is walked in no fixed order, so the names are sorted to compare with a list. Names
  // with a leading dot are included, which is how a leftover temporary file shows up.
  std::sort(names.begin(), names.end());
  return names;
}

class TempDir : public test_support::TempDir {
 public:
  TempDir() : test_support::TempDir("evcheck-target-") {}
};

}  // namespace

TEST(OutputTarget, ReplacesAFileOnlyOnceTheDocumentIsWhole) {
  TempDir dir;
  // A name as long as the system takes: the temporary one stays short.
  for (const std::string& name : {std::string("report.json"), std::string(250, 'r')}) {
    SCOPED_TRACE(name.size());
    const fs::path file = dir.Path() / name;
    Write(file, "old");
    tOutputTarget target(file.string());
    ASSERT_TRUE(target.Problem().empty()) << Told(target.Problem());
    EXPECT_TRUE(target.Replaces());
    target.Text().Write(std::string(100000, 'n'));
    // Without the flush the old content could still be there merely because the new bytes sat in
    // the console's buffer.
    target.Text().Flush();
    EXPECT_EQ(Read(file), "old");
    std::vector<std::string> entries = Entries(dir.Path());
    ASSERT_EQ(entries.size(), 2u);
    const std::string& temporary = entries[0] == name ? entries[1] : entries[0];
    EXPECT_TRUE(temporary.starts_with(".evcheck-")) << temporary;
    // The prefix takes 9 characters, which leaves at most 31 for the rest, whatever the length of
    // the target's name.
    EXPECT_LE(temporary.size(), 40u);
    EXPECT_TRUE(target.Commit().empty());
    EXPECT_EQ(Read(file), std::string(100000, 'n'));
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{name});
    // The next name shares this folder, and its check for exactly two entries would count this
    // file as a third.
    fs::remove(file);
  }
}

TEST(OutputTarget, AnAbandonedDocumentLeavesTheOldFileAsItWas) {
  // The optional lets the second way run the destructor at a chosen moment. After the first, the
  // file is already closed, so the later destructor has nothing to abandon.
  const std::function<void(std::optional<tOutputTarget>&)> ends[] = {
      [](std::optional<tOutputTarget>& target) { target->Abandon(); },
      [](std::optional<tOutputTarget>& target) { target.reset(); }};
  for (const auto& end : ends) {
    TempDir dir;
    Write(dir.Path() / "out.txt", "old");
    std::optional<tOutputTarget> target;
    target.emplace((dir.Path() / "out.txt").string());
    target->Text().Write("half a docu");
    end(target);
    EXPECT_EQ(Read(dir.Path() / "out.txt"), "old");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"out.txt"});
  }
}

TEST(OutputTarget, ANewNameIsCreatedOnlyOnCommit) {
  TempDir dir;
  tOutputTarget target((dir.Path() / "new.txt").string());
  target.Text().Write("text");
  EXPECT_FALSE(fs::exists(dir.Path() / "new.txt"));
  EXPECT_TRUE(target.Commit().empty());
  EXPECT_EQ(Read(dir.Path() / "new.txt"), "text");
}

TEST(OutputTarget, SaysWhatCannotBeWritten) {
  TempDir dir;
  fs::create_directory(dir.Path() / "folder");
  const std::string folderName = (dir.Path() / "folder").string();
  tOutputTarget folder(folderName);
  EXPECT_TRUE(Told(folder.Problem()).starts_with("evcheck: cannot write " + folderName + ": "))
      << Told(folder.Problem());
  const std::string missing = (dir.Path() / "missing" / "out.txt").string();
  tOutputTarget nowhere(missing);
  // A missing folder is noticed only when the temporary file is created in it, so this message
  // names both the folder and the file asked for, unlike the refusal above.
  EXPECT_TRUE(Told(nowhere.Problem()).starts_with("evcheck: cannot create a temporary file in "))
      << Told(nowhere.Problem());
  EXPECT_NE(Told(nowhere.Problem()).find(" for " + missing + ": "), std::string::npos)
      << Told(nowhere.Problem());
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"folder"});
}

#ifndef _WIN32

TEST(OutputTarget, KeepsPermissionBitsAndLinks) {
  // A new file's default mode can match at most one of these, so the test passes only if the bits
  // come from the old file.
  for (fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0755)}) {
    TempDir dir;
    fs::create_directory(dir.Path() / "real");
    const fs::path file = dir.Path() / "real" / "out.txt", link = dir.Path() / "link.txt";
    Write(file, "old");
    fs::permissions(file, mode);
    // The link's text is relative to the folder that holds the link, not to the working directory.
    fs::create_symlink("real/out.txt", link);
    tOutputTarget target(link.string());
    target.Text().Write("new");
    ASSERT_TRUE(target.Commit().empty());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(file), "new");
    EXPECT_EQ(fs::status(file).permissions(), mode);
    EXPECT_EQ(Entries(dir.Path() / "real"), std::vector<std::string>{"out.txt"});
  }
}

TEST(OutputTarget, WritesInPlaceWhatIsNoRegularFile) {
  TempDir dir;
  // A descriptor that appends goes on appending, not replaced.
  const fs::path log = dir.Path() / "all.log";
  Write(log, "old\n");
  // The descriptor starts at offset 0, so without O_APPEND the four bytes of the new line would
  // overwrite the four of the old one.
  int appending = ::open(log.c_str(), O_WRONLY | O_APPEND);
  {
    tOutputTarget target("/dev/fd/" + std::to_string(appending));
    ASSERT_TRUE(target.Problem().empty()) << Told(target.Problem());
    EXPECT_FALSE(target.Replaces());
    target.Text().Write("new\n");
    EXPECT_TRUE(target.Commit().empty());
  }
  ::close(appending);
  EXPECT_EQ(Read(log), "old\nnew\n");
  // A named pipe stays one, and its reader gets the text.
  const fs::path fifo = dir.Path() / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string got;
  // Opening either end of a pipe waits for the other, so reading on this same thread would hang.
  std::thread reader([&] { got = Read(fifo); });
  {
    tOutputTarget target(fifo.string());
    target.Text().Write("through the pipe");
    EXPECT_TRUE(target.Commit().empty());
  }
  reader.join();
  EXPECT_EQ(got, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
  // A device that takes nothing: the write error is told.
  tOutputTarget full("/dev/full");
  full.Text().Write("x");
  // The device opens without trouble and fails on writing, so the error comes out of Commit, after
  // its flush.
  EXPECT_EQ(Told(full.Commit()),
            "evcheck: cannot write /dev/full: " +
                tErrorLines(tOutputFormat::Json, tLanguage::En).Reason(ENOSPC) + "\n");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  // A descriptor that is not open.
  tOutputTarget closed("/dev/fd/999");
  EXPECT_TRUE(Told(closed.Problem()).starts_with("evcheck: cannot write /dev/fd/999: "))
      << Told(closed.Problem());
}

TEST(OutputTarget, AStopRequestRemovesTheTemporaryFile) {
  TempDir dir;
  const fs::path file = dir.Path() / "out.txt";
  Write(file, "old");
  pid_t child = fork();
  if (child == 0) {
    tOutputTarget target(file.string());
    target.Text().Write("half");
    target.Text().Flush();
    ::kill(::getpid(), SIGTERM);
    // Reached only if the signal did not end the child; status 0 then fails the check below, and
    // no destructor runs to remove the temporary file and hide the failure.
    _exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // The child must exit by itself with 128 + 15 = 143; death by the signal's default action would
  // make WIFEXITED false.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
  EXPECT_EQ(Read(file), "old");
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"out.txt"});
}

#endif
