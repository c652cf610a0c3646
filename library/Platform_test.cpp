/*
 * Checks the platform layer against the real operating system: logs, listings, file stamps,
 * clocks, the current directory, standard streams and child programs. Tests that need files share
 * a fixture which gives each one a fresh folder and a cleared last-error value, then removes the
 * folder afterwards. Most failure cases look at two things, the returned value and the error that
 * LastOsError reports, so that error is cleared wherever an older value could pass for a new one.
 * Tests that change their own process for good, by dropping rights, closing descriptors or moving
 * directory, do so in a child process and report through its exit code.
 */
#include "library/Platform.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "library/TestTempDir.h"

namespace fs = std::filesystem;

namespace {

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::MakeTempDir("evcheck-platform-");
    // The last error outlives a single call, so it is cleared here and again in TearDown;
    // otherwise a test could read what an earlier one left behind.
    platform::RecordOsError(0);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    platform::RecordOsError(0);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Binary mode keeps line ends as they are on disk, so comparisons are byte for byte. A file that
  // cannot be opened reads as an empty string, so this alone does not tell missing from empty.
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // Replaces what the file held. The temporary stream is destroyed at the end of the statement, so
  // the bytes have been handed to the system before the next call looks at the file.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  // A failed ASSERT returns from this helper only; the calling test is marked as failed but runs
  // on.
  static void Append(platform::FileHandle file, const std::string& bytes) {
    ASSERT_TRUE(platform::WriteFile(file, bytes.data(), bytes.size()));
  }

  fs::path dir_;
};

}  // namespace

TEST_F(PlatformTest, ALogSharedByTwoIsRemovedByTheLastWhenEmpty) {
  const std::string log = Path("run.log");
  platform::FileHandle first = platform::OpenLog(log);
  platform::FileHandle second = platform::OpenLog(log);
  ASSERT_NE(first, platform::kNoFile);
  ASSERT_NE(second, platform::kNoFile);
  platform::CloseLog(first, log.c_str());
  EXPECT_TRUE(fs::exists(log)) << "removed while another still had it open";
  platform::CloseLog(second, log.c_str());
  EXPECT_FALSE(fs::exists(log));
}

TEST_F(PlatformTest, ALogAppendsFromEveryHandleAndKeepsWhatItHolds) {
  const std::string log = Path("run.log");
  Write("run.log", "before\n");
  platform::FileHandle first = platform::OpenLog(log);
  platform::FileHandle second = platform::OpenLog(log);
  // Writes alternate between the handles: one that kept its own offset instead of appending at the
  // end would overwrite "two" or "before".
  Append(first, "one\n");
  Append(second, "two\n");
  Append(first, "three\n");
  platform::CloseLog(first, log.c_str());
  platform::CloseLog(second, log.c_str());
  EXPECT_EQ(Read("run.log"), "before\none\ntwo\nthree\n");
}

TEST_F(PlatformTest, RunsOpeningAndClosingOneLogLoseNoEntry) {
  // Each thread opens the log for itself, as a run does; every other time
  // it closes it without writing, which removes an empty log.
  const std::string log = Path("run.log");
  constexpr int kRuns = 4, kTimes = 200;
  std::atomic<int> failures{0};
  std::vector<std::thread> runs;
  for (int run = 0; run < kRuns; ++run)
    runs.emplace_back([&, run] {
      for (int time = 0; time < kTimes; ++time) {
        platform::FileHandle file = platform::OpenLog(log);
        if (file == platform::kNoFile) {
          ++failures;
          continue;
        }
        // Run number and time make each entry unique, as in "2-14", so a lost or repeated line can
        // be recognised below.
        const std::string entry = std::to_string(run) + "-" + std::to_string(time) + "\n";
        if (time % 2 == 0 && !platform::WriteFile(file, entry.data(), entry.size())) ++failures;
        platform::CloseLog(file, log.c_str());
      }
    });
  for (std::thread& run : runs) run.join();
  EXPECT_EQ(failures.load(), 0);
  // Only even times write, so 4 runs give 4 * 100 = 400 distinct entries.
  std::set<std::string> expected, found;
  for (int run = 0; run < kRuns; ++run)
    for (int time = 0; time < kTimes; time += 2)
      expected.insert(std::to_string(run) + "-" + std::to_string(time));
  std::istringstream lines(Read("run.log"));
  std::size_t count = 0;
  // The set drops duplicates while the count keeps them: an entry written twice raises the count
  // to 401 but leaves the set equal, and a lost one shows in both.
  for (std::string line; std::getline(lines, line); ++count) found.insert(line);
  EXPECT_EQ(count, expected.size()) << "an entry was written twice or cut";
  EXPECT_TRUE(found == expected) << "an entry went into a log that was removed";
}

TEST_F(PlatformTest, ALogThatIsAlsoAnotherFileIsRefusedAndLeftAsItIs) {
  const std::string log = Path("run.log");
  Write("run.log", "mine\n");
  // A second hard link makes the log the same file as other.txt, though neither path shows it.
  fs::create_hard_link(log, Path("other.txt"));
  EXPECT_EQ(platform::OpenLog(log), platform::kNoFile);
  EXPECT_NE(platform::LastOsError(), 0);
  // With the extra name gone the link count no longer gives a reason to refuse, so the refusal
  // further down has to come from the identities passed in.
  fs::remove(Path("other.txt"));
  Write("input.txt", "");
  platform::tFileIdentity self, input;
  ASSERT_TRUE(platform::IdentifyFile(log, self));
  ASSERT_TRUE(platform::IdentifyFile(Path("input.txt"), input));
  // The log's own identity stands second in the list, so a check of the first element alone would
  // miss it.
  EXPECT_EQ(platform::OpenLog(log, {input, self}), platform::kNoFile);
  EXPECT_EQ(Read("run.log"), "mine\n");
  platform::FileHandle file = platform::OpenLog(log, {input});
  ASSERT_NE(file, platform::kNoFile);
  // Nothing was written through this handle, yet the file stays, because it still holds "mine".
  platform::CloseLog(file, log.c_str());
  EXPECT_EQ(Read("run.log"), "mine\n");
}

TEST_F(PlatformTest, ListingTellsAFolderThatCannotBeReadFromOneThatIsNotThere) {
  Write("file", "x");
  fs::create_directory(Path("empty"));
  const std::optional<std::vector<platform::tDirEntry>> empty =
      platform::ListDirectory(Path("empty"));
  // Tests whether there is a result at all: an empty folder yields an empty vector, while a failed
  // listing yields no vector.
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  struct Case {
    const char* name;
    bool notFound;
  };
  // The last case exists but is no folder, so its listing must fail with an error that does not
  // count as not found.
  const Case cases[] = {{"missing", true}, {"empty/missing", true}, {"file", false}};
  for (const Case& c : cases) {
    platform::RecordOsError(0);
    EXPECT_FALSE(platform::ListDirectory(Path(c.name))) << c.name;
    EXPECT_NE(platform::LastOsError(), 0) << c.name;
    EXPECT_EQ(platform::IsNotFound(platform::LastOsError()), c.notFound) << c.name;
  }
}

// Links, pipes, descriptors, time zones and path limits are those of POSIX
// systems; Windows has its own cases.
#ifdef _WIN32

TEST_F(PlatformTest, ALogAndAReadFileAreNoFolder) {
  fs::create_directory(Path("folder.log"));
  EXPECT_EQ(platform::OpenLog(Path("folder.log")), platform::kNoFile);
  EXPECT_EQ(platform::LastOsError(), 5);  // access denied
  EXPECT_EQ(platform::OpenSharedRead(Path("folder.log")), platform::kNoFile);
  EXPECT_EQ(platform::LastOsError(), 5);  // access denied
  // The refused opens must not have created anything inside the folder either.
  EXPECT_TRUE(fs::is_empty(Path("folder.log")));
}

#else

TEST_F(PlatformTest, ALogIsOnlyARegularFile) {
  Write("dotfile", "mine\n");
  fs::create_symlink(Path("dotfile"), Path("to-file.log"));
  fs::create_symlink(Path("missing"), Path("to-nowhere.log"));
  fs::create_directory(Path("folder.log"));
  // The pipe has no reader, so a plain blocking open for writing would hang the test here; ENXIO
  // is what POSIX gives a non-blocking one.
  ASSERT_EQ(mkfifo(Path("pipe.log").c_str(), 0644), 0);
  const std::map<std::string, int> refused = {{"to-file.log", ELOOP},
                                              {"to-nowhere.log", ELOOP},
                                              {"folder.log", EISDIR},
                                              {"pipe.log", ENXIO}};
  for (const auto& [name, error] : refused) {
    platform::RecordOsError(0);
    EXPECT_EQ(platform::OpenLog(Path(name)), platform::kNoFile) << name;
    EXPECT_EQ(platform::LastOsError(), error) << name;
  }
  EXPECT_EQ(Read("dotfile"), "mine\n");
  // An open that followed the dangling link and was allowed to create would have made this file.
  EXPECT_FALSE(fs::exists(Path("missing")));
}

TEST_F(PlatformTest, ReadingRefusesWhatIsNoRegularFileWithoutWaiting) {
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0644), 0);
  fs::create_directory(Path("folder"));
  // No process has the pipe open for writing, so a blocking open would never return.
  EXPECT_EQ(platform::OpenSharedRead(Path("pipe")), platform::kNoFile);
  EXPECT_EQ(platform::LastOsError(), ENXIO);
  EXPECT_EQ(platform::OpenSharedRead(Path("folder")), platform::kNoFile);
  EXPECT_EQ(platform::LastOsError(), EISDIR);
}

TEST_F(PlatformTest, ListingAFolderThatMayNotBeReadFails) {
  fs::create_directory(Path("closed"));
  fs::permissions(Path("closed"), fs::perms::none);
  // Giving up root cannot be undone, so it happens in a child; the parent keeps the rights it
  // needs to clean up. The child leaves by _exit, which skips the exit handlers and buffered
  // output copied from the parent.
  pid_t child = fork();
  if (child == 0) {
    // Root reads every folder: as root, the listing is tried as nobody.
    if (getuid() == 0 && setuid(65534) != 0) _exit(2);
    bool failed = !platform::ListDirectory(Path("closed")) && platform::LastOsError() == EACCES;
    _exit(failed ? 0 : 1);
  }
  // If waitpid fails, -1 stays in place, which does not decode as a normal exit, so the test
  // fails.
  int status = -1;
  waitpid(child, &status, 0);
  // Restored before the check, since TearDown has to be able to open the folder to remove it.
  fs::permissions(Path("closed"), fs::perms::owner_all);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(PlatformTest, ListingTellsSpecialEntries) {
  Write("file", "x");
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0644), 0);
  fs::create_directory(Path("folder"));
  fs::create_symlink(Path("pipe"), Path("to-pipe"));
  fs::create_symlink(Path("folder"), Path("to-folder"));
  fs::create_symlink(Path("missing"), Path("to-nowhere"));
  struct Kind {
    bool directory, special;
    bool operator==(const Kind&) const = default;
  };
  std::map<std::string, Kind> kinds;
  const std::optional<std::vector<platform::tDirEntry>> entries =
      platform::ListDirectory(dir_.string());
  ASSERT_TRUE(entries);
  // Keyed by name, so the order of the listing does not matter. The whole map is compared, so an
  // extra entry such as "." or ".." would fail the test.
  for (const platform::tDirEntry& entry : *entries)
    kinds[entry.Name] = {entry.IsDirectory, entry.IsSpecial};
  const std::map<std::string, Kind> expected = {
      {"file", {false, false}},
      {"pipe", {false, true}},
      {"folder", {true, false}},
      {"to-pipe", {false, true}},
      {"to-folder", {true, false}},
      // A link that leads nowhere is taken for a file, whose open then fails.
      {"to-nowhere", {false, false}}};
  EXPECT_TRUE(kinds == expected);
}

TEST(PlatformClock, TheSignalSafeClockShowsLocalTime) {
  // Reads the local fields as if they were UTC, so that two readings can be subtracted across any
  // boundary: 23:59:59 on 31 December and 00:00:00 on 1 January come out 1 apart. struct tm counts
  // years from 1900 and months from 0.
  auto seconds = [](const platform::tLocalTime& t) {
    std::tm parts{};
    parts.tm_year = t.Year - 1900;
    parts.tm_mon = t.Month - 1;
    parts.tm_mday = t.Day;
    parts.tm_hour = t.Hour;
    parts.tm_min = t.Minute;
    parts.tm_sec = t.Second;
    return timegm(&parts);
  };
  // POSIX writes these offsets with the sign reversed: EST5 is five hours behind UTC and NPT-5:45
  // is 5 hours 45 minutes ahead, which catches code that handles whole hours only.
  for (const char* zone : {"UTC0", "EST5", "NPT-5:45"}) {
    setenv("TZ", zone, 1);
    tzset();
    platform::tLocalTime now = platform::Now();
    platform::tLocalTime safe = platform::NowInSignalHandler();
    // The clocks are read one after the other, so a second may turn between them; a wrong zone
    // would be off by far more than 2.
    EXPECT_LE(std::abs(seconds(safe) - seconds(now)), 2) << zone;
  }
  // TZ belongs to the whole process, so later tests would otherwise run in the last zone of the
  // list.
  unsetenv("TZ");
  tzset();
}

TEST(PlatformPaths, TheCurrentDirectoryHasNoLengthLimit) {
  EXPECT_EXIT(
      {
        char pattern[] = "/tmp/evcheck-deep-XXXXXX";
        if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) std::_Exit(2);
        const std::string part(200, 'd');
        std::string expected = pattern;
        while (expected.size() <= 4200) {
          // Goes down one relative step at a time, because a full path of this length would exceed
          // the usual system limit of 4096. The pattern has 24 characters and each step adds 201,
          // so the loop stops after 21 steps at 4245.
          if (mkdir(part.c_str(), 0755) != 0 || chdir(part.c_str()) != 0) std::_Exit(3);
          expected += "/" + part;
        }
        platform::RecordOsError(0);
        bool whole = platform::CurrentDirectory() == expected && platform::LastOsError() == 0;
        std::system(("rm -rf '" + std::string(pattern) + "'").c_str());
        std::_Exit(whole ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(PlatformStreams, AClosedStandardOutputIsTakenAndStaysUnwritable) {
  // POSIX hands out the lowest free descriptor, so with 0 and 1 left closed the next open would
  // land on one of them. The exit code is 0 only if both are taken, the new file lies above
  // standard error, and writing to standard output still gives EBADF.
  EXPECT_EXIT(
      {
        close(STDIN_FILENO);
        close(STDOUT_FILENO);
        platform::OpenClosedStandardStreams();
        bool taken = fcntl(STDIN_FILENO, F_GETFD) >= 0 && fcntl(STDOUT_FILENO, F_GETFD) >= 0;
        // A file opened now cannot become the console.
        int file = open("/dev/null", O_RDONLY);
        bool unwritable = platform::WriteStdout("x", 1) == EBADF;
        std::_Exit(taken && file > STDERR_FILENO && unwritable ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

#endif

// A program run with pipes: what it is fed reaches it whole while what it
// writes is drained (more than a pipe holds, both ways), one that stops
// reading ends the feeding and not this process, and however it ends is
// told apart.
TEST(PlatformPrograms, AProgramRunWithPipesIsFedDrainedAndToldApart) {
  using Outcome = platform::tProgramOutcome;
  // 4 << 20 is 4,194,304 bytes, far above the usual capacity of a pipe, so feeding everything
  // before reading anything would deadlock with a program that echoes its input.
  const std::string big(4 << 20, 'x');
#ifdef _WIN32
  // The checker itself is the program at hand.
  Outcome bad = platform::RunProgramWithPipes(EVCHECK_BINARY, {"evcheck", "--bogus"}, big, 60);
  EXPECT_EQ(bad.How, Outcome::Exited);
  EXPECT_EQ(bad.Code, 2);
  EXPECT_EQ(bad.Errors, "evcheck: unrecognized option '--bogus'\nTry 'evcheck --help'.\n");
  Outcome version = platform::RunProgramWithPipes(EVCHECK_BINARY, {"evcheck", "-V"}, "", 60);
  EXPECT_EQ(version.How, Outcome::Exited);
  EXPECT_EQ(version.Code, 0);
  EXPECT_TRUE(version.Output.starts_with("evcheck ")) << version.Output;
  const std::string missing = "C:\\nowhere\\missing.exe";
#else
  struct Case {
    const char* script;
    Outcome::Kind how;
    int code;
    std::string output, errors;
  };
  // The second script sends all 4 MiB to standard error: only the first 4096 bytes are kept, but
  // the rest must still be drained or "done" would never be printed. The fourth closes its input,
  // so feeding meets a broken pipe. For a signalled program the code is the signal number, and
  // output written before a kill or a timeout is kept.
  const Case cases[] = {
      {"cat", Outcome::Exited, 0, big, ""},
      {"cat >&2; echo done", Outcome::Exited, 0, "done\n", big.substr(0, 4096)},
      {"echo oops >&2; exit 3", Outcome::Exited, 3, "", "oops\n"},
      {"exec 0<&-; printf part; exit 0", Outcome::Exited, 0, "part", ""},
      {"printf part; kill -9 $$", Outcome::Signalled, 9, "part", ""},
      {"printf part; sleep 60", Outcome::TimedOut, 0, "part", ""},
  };
  for (const Case& c : cases) {
    Outcome run = platform::RunProgramWithPipes("/bin/sh", {"sh", "-c", c.script}, big,
                                                c.how == Outcome::TimedOut ? 1 : 60);
    EXPECT_EQ(run.How, c.how) << c.script;
    // The code carries no expectation for a program that ran out of time; the 0 in that row only
    // fills the field.
    if (c.how != Outcome::TimedOut) {
      EXPECT_EQ(run.Code, c.code) << c.script;
    }
    EXPECT_EQ(run.Output, c.output) << c.script;
    EXPECT_EQ(run.Errors, c.errors) << c.script;
  }
  const std::string missing = "/nowhere/missing";
#endif
  // A program that cannot be started is an outcome of its own, with a non-zero code, and the large
  // input waiting to be fed must not get in the way.
  Outcome notStarted = platform::RunProgramWithPipes(missing, {"missing"}, big, 60);
  EXPECT_EQ(notStarted.How, Outcome::NotStarted);
  EXPECT_NE(notStarted.Code, 0);
}

// A stamp tells a file's versions apart by size and time, counted as the
// clock counts now; looking at a file that is not there fails and leaves the
// last failed call as it was.
TEST_F(PlatformTest, AStampTellsAChangedFileAndCountsTimeAsTheClock) {
  Write("a.txt", "one");
  platform::tFileStamp first, again, grown;
  ASSERT_TRUE(platform::StampFile(Path("a.txt"), first));
  EXPECT_EQ(first.Size, 3u);
  const int64_t now = platform::FileTimeNow();
  // A minute is 60,000,000,000 units here, so both times are in nanoseconds. The margin of a
  // minute either way allows for coarse file times yet exposes a different unit or epoch.
  constexpr int64_t kMinute = 60'000'000'000;
  EXPECT_LT(first.ChangeTime, now + kMinute);
  EXPECT_GT(first.ChangeTime, now - kMinute);
  ASSERT_TRUE(platform::StampFile(Path("a.txt"), again));
  EXPECT_EQ(again, first);
  // Rewrites the same file in place, so its identity stays. The size goes from 3 to 5, so the
  // stamps differ even if both writes fall within one tick of the file system's clock.
  Write("a.txt", "three");
  ASSERT_TRUE(platform::StampFile(Path("a.txt"), grown));
  EXPECT_NE(grown, first);
  EXPECT_EQ(grown.Identity, first.Identity);
  platform::RecordOsError(0);
  EXPECT_FALSE(platform::StampFile(Path("missing.txt"), again));
  EXPECT_EQ(platform::LastOsError(), 0);
}
