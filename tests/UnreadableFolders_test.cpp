// Runs the built program on mods that cannot be read whole: a FOLDER of the
// command line, an Events folder or an event file that may not be read or
// is no folder, names the system refuses, a current folder that is gone.
// Each run ends with its own exit code and says why, in every format; none
// ends by an uncaught error.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "library/Platform.h"
#include "tests/ProgramRun.h"

namespace fs = std::filesystem;
using program_run::ReplaceAll;
using program_run::RunProgramWith;
using program_run::RunResult;
using program_run::TempDir;
using program_run::WriteBytes;

namespace {

void WriteMod(const fs::path& dir) {
  WriteBytes(dir / "country.csv", "SWE;\r\n");
  WriteBytes(dir / "text.csv", "SWE;Sweden;\r\n");
  WriteBytes(dir / "Events" / "a.txt", "event = {\r\n  id = 1\r\n  random = yes\r\n}\r\n");
}

// The words that run the program as a user whom the rights of files bind:
// root reads and enters every folder. Empty when the tests run as such a
// user already.
std::string WithoutPrivileges() {
#ifdef _WIN32
  return {};
#else
  return getuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
#endif
}

// Why rows about rights cannot run here; empty when they can.
std::string RightsUnavailable() {
#ifdef _WIN32
  return "the rights of files are POSIX's";
#else
  if (WithoutPrivileges().empty()) return {};
  TempDir dir;
  fs::permissions(dir.Path(), fs::perms::all);
  RunResult run =
      RunProgramWith(dir.Path(), {"--version"}, EVCHECK_BINARY, {}, WithoutPrivileges());
  return run.ExitCode == 0 ? "" : "the program cannot be run as nobody: " + run.Errors;
#endif
}

// A run as a user whom rights bind, in a folder that user may write to.
RunResult RunUnprivileged(const fs::path& dir, const std::vector<std::string>& args) {
  fs::permissions(dir, fs::perms::all);
  return RunProgramWith(dir, args, EVCHECK_BINARY, {}, WithoutPrivileges());
}

std::string CrLf(std::string_view utf8) {
  return ReplaceAll(Utf8ToCp866(utf8), "\n", "\r\n");
}

std::string MaskedAddress(const std::string& text) {
  std::string masked = text;
  const std::string at(Ru<"по адресу ">());
  for (std::size_t i = masked.find(at); i != std::string::npos; i = masked.find(at, i + 1)) {
    std::size_t end = masked.find('.', i + at.size());
    masked.replace(i + at.size(), end - i - at.size(), "{address}");
  }
  return masked;
}

// The report's text for a file or folder that cannot be opened.
std::string OpenError(const fs::path& file, int32_t error) {
  std::string os = OsErrorText(error);
  platform::RecordOsError(0);
  return Utf8ToCp866("Ошибка открытия файла \"") + file.string() +
         Utf8ToCp866("\".\r(cтатус потока -2, ошибка ос ") + os +
         CrLf(").\nСлужебная информация:\n  Исключение EStreamException в модуле ") +
         fs::path(EVCHECK_BINARY).filename().string() + CrLf(" по адресу {address}.\n") +
         CrLf("  Последняя ошибка ОС - ") + os + "\r\n\r\n";
}

// The error the system gives for listing path.
int32_t ListingError(const fs::path& path) {
  platform::RecordOsError(0);
  EXPECT_FALSE(platform::ListDirectory(path.string()));
  int32_t error = platform::LastOsError();
  platform::RecordOsError(0);
  return error;
}

const std::string kReferenceLines =
    CrLf("Читается country.csv\nВсего тэгов - 1\nЧитается text.csv\nВсего строк - 1\n\n");

// What every format shows of a run that an unreadable Events folder ended.
void ExpectTheRunEndedByTheFolder(const fs::path& dir, int32_t error,
                                  const std::function<RunResult(std::vector<std::string>)>& run) {
  RunResult report = run({});
  EXPECT_EQ(report.ExitCode, 1);
  EXPECT_EQ(MaskedAddress(report.Output), kReferenceLines + OpenError(dir / "Events", error))
      << Cp866ToUtf8(report.Output);

  RunResult text = run({"-f", "text", "--lang=en"});
  EXPECT_EQ(text.ExitCode, 1);
  EXPECT_EQ(text.Output,
            "Reading country.csv\nCountry tags: 1\nReading text.csv\nText keys: 1\n\n"
            "The file \"Events\" cannot be opened: is it there? " +
                (dir / "Events").string() + ".\n\n");

  RunResult gcc = run({"-f", "gcc", "--lang=en"});
  EXPECT_EQ(gcc.ExitCode, 1);
  EXPECT_EQ(gcc.Output,
            "Events: error: The file \"Events\" cannot be opened: is it there? [EVC402]\n");

  RunResult json = run({"-f", "json", "--lang=en"});
  EXPECT_EQ(json.ExitCode, 1);
  const nlohmann::json document = nlohmann::json::parse(json.Output, nullptr, false);
  ASSERT_FALSE(document.is_discarded()) << json.Output;
  EXPECT_EQ(document["completed"], false);
  EXPECT_EQ(document["counts"]["events"], 0);
  ASSERT_EQ(document["findings"].size(), 1u) << json.Output;
  EXPECT_EQ(document["findings"][0]["id"], "EVC402");
  EXPECT_EQ(document["findings"][0]["file"], "Events");

  RunResult sarif = run({"-f", "sarif", "--lang=en"});
  EXPECT_EQ(sarif.ExitCode, 1);
  const nlohmann::json log = nlohmann::json::parse(sarif.Output, nullptr, false);
  ASSERT_FALSE(log.is_discarded()) << sarif.Output;
  EXPECT_EQ(log["runs"][0]["invocations"][0]["executionSuccessful"], false);
  ASSERT_EQ(log["runs"][0]["results"].size(), 1u) << sarif.Output;
  EXPECT_EQ(log["runs"][0]["results"][0]["ruleId"], "EVC402");
}

}  // namespace

TEST(UnreadableFolders, AnEventsFolderThatIsAFileEndsTheRunInEveryFormat) {
  TempDir dir;
  WriteMod(dir.Path());
  fs::remove_all(dir.Path() / "Events");
  WriteBytes(dir.Path() / "Events", "not a folder\r\n");
  ExpectTheRunEndedByTheFolder(
      dir.Path(), ListingError(dir.Path() / "Events"),
      [&](const std::vector<std::string>& args) { return RunProgramWith(dir.Path(), args); });
}

TEST(UnreadableFolders, AnEventsFolderThatMayNotBeReadEndsTheRunInEveryFormat) {
  if (std::string why = RightsUnavailable(); !why.empty()) GTEST_SKIP() << why;
  TempDir dir;
  WriteMod(dir.Path());
  fs::permissions(dir.Path() / "Events", fs::perms::none);
  ExpectTheRunEndedByTheFolder(dir.Path(), EACCES, [&](const std::vector<std::string>& args) {
    return RunUnprivileged(dir.Path(), args);
  });
  fs::permissions(dir.Path() / "Events", fs::perms::owner_all);
}

TEST(UnreadableFolders, AMissingEventsFolderIsAModWithoutEvents) {
  TempDir dir;
  WriteMod(dir.Path());
  fs::remove_all(dir.Path() / "Events");
  RunResult run = RunProgramWith(dir.Path(), {"-f", "gcc"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Output, "");
}

#ifndef _WIN32

TEST(UnreadableFolders, AFolderThatCannotBeReadOrEnteredIsAUsageError) {
  if (std::string why = RightsUnavailable(); !why.empty()) GTEST_SKIP() << why;
  struct Case {
    const char* name;
    fs::perms rights;  // the owner's and everyone else's
  };
  const Case cases[] = {{"no rights", fs::perms::none},
                        {"entered, not listed", fs::perms::owner_exec | fs::perms::others_exec},
                        {"listed, not entered", fs::perms::owner_read | fs::perms::others_read}};
  for (const Case& c : cases) {
    TempDir dir;
    WriteMod(dir.Path() / "mod");
    fs::permissions(dir.Path() / "mod", c.rights);
    RunResult run = RunUnprivileged(dir.Path(), {"mod"});
    fs::permissions(dir.Path() / "mod", fs::perms::owner_all);
    EXPECT_EQ(run.ExitCode, 2) << c.name;
    EXPECT_EQ(run.Output, "") << c.name;
    EXPECT_EQ(run.Errors,
              "evcheck: cannot read the folder 'mod': Permission denied\nTry 'evcheck --help'.\n")
        << c.name;
    EXPECT_FALSE(fs::exists(dir.Path() / "mod" / "evcheck.log")) << c.name;
  }
}

namespace {

struct HostileInput {
  const char* name;
  // Prepares the mod in dir; the arguments of the run.
  std::function<std::vector<std::string>(const fs::path& dir)> prepare;
  bool unprivileged;  // run as a user whom rights bind
  const char* setup;  // shell text run before the program, ending in "&&"
  // The exit codes the run may end with.
  std::vector<int> exitCodes;
  // What the run shows, given its folder.
  std::function<void(const fs::path& dir, const RunResult& run)> check;
};

const HostileInput kHostileInputs[] = {
    {"FOLDER is a file",
     [](const fs::path& dir) {
       WriteBytes(dir / "mod", "");
       return std::vector<std::string>{"mod"};
     },
     false,
     "",
     {2},
     [](const fs::path&, const RunResult& run) {
       EXPECT_EQ(run.Errors, "evcheck: 'mod' is not a folder\nTry 'evcheck --help'.\n");
     }},
    {"FOLDER longer than the system's limit",
     [](const fs::path&) {
       std::string path;
       while (path.size() <= 5000) path += "long/";
       return std::vector<std::string>{path};
     },
     false,
     "",
     {2},
     [](const fs::path&, const RunResult& run) {
       EXPECT_TRUE(run.Errors.starts_with("evcheck: 'long/long/")) << run.Errors;
     }},
    {"an event file may not be read",
     [](const fs::path& dir) {
       WriteMod(dir);
       fs::permissions(dir / "Events" / "a.txt", fs::perms::none);
       return std::vector<std::string>{};
     },
     true,
     "",
     {1},
     [](const fs::path& dir, const RunResult& run) {
       EXPECT_EQ(MaskedAddress(run.Output), kReferenceLines + CrLf("Читается \"a.txt\" ") +
                                                OpenError(dir / "Events" / "a.txt", EACCES))
           << Cp866ToUtf8(run.Output);
     }},
    {"names of files with bytes of no text",
     [](const fs::path& dir) {
       WriteMod(dir);
       WriteBytes(dir / "Events" / "\xff\x1b[2J\xc2\x9b\x01.txt",
                  "event = {\r\n  id = 2\r\n  country = SWE\r\n  country = SWE\r\n}\r\n");
       return std::vector<std::string>{"-f", "json"};
     },
     false,
     "",
     {0},
     [](const fs::path&, const RunResult& run) {
       const nlohmann::json document = nlohmann::json::parse(run.Output, nullptr, false);
       ASSERT_FALSE(document.is_discarded()) << run.Output;
       EXPECT_EQ(document["findings"][0]["id"], "EVC105") << run.Output;
     }},
    {"an event file larger than the memory the run may have",
     [](const fs::path& dir) {
       WriteMod(dir);
       // Sparse: it takes no room on the disk.
       fs::resize_file(dir / "Events" / "a.txt", 3ull << 30);
       return std::vector<std::string>{"-f", "json", "--lang=en"};
     },
     false,
     "ulimit -v 1000000 &&",
     {1},
     [](const fs::path&, const RunResult& run) {
       const nlohmann::json document = nlohmann::json::parse(run.Output, nullptr, false);
       ASSERT_FALSE(document.is_discarded()) << run.Output << run.Errors;
       EXPECT_EQ(document["completed"], false);
       ASSERT_FALSE(document["findings"].empty());
       EXPECT_EQ(document["findings"].back()["id"], "EVC499");
     }},
    {"the current folder removed before the run",
     [](const fs::path& dir) {
       WriteMod(dir / "mod");
       return std::vector<std::string>{"-f", "json", "-o", "out.json"};
     },
     false,
     "cd mod && rm -rf ../mod &&",
     {1, 2},
     [](const fs::path&, const RunResult& run) { EXPECT_NE(run.Output + run.Errors, ""); }},
};

void PrintTo(const HostileInput& c, std::ostream* out) {
  *out << c.name;
}

class HostileInputs : public ::testing::TestWithParam<HostileInput> {};

}  // namespace

TEST_P(HostileInputs, EndTheRunWithAReason) {
  const HostileInput& c = GetParam();
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's shadow memory needs more address space than any limit
  // that a test of running out could set.
  if (std::string_view(c.setup).starts_with("ulimit -v")) GTEST_SKIP() << "built with ASan";
#endif
  if (c.unprivileged)
    if (std::string why = RightsUnavailable(); !why.empty()) GTEST_SKIP() << why;
  TempDir dir;
  fs::permissions(dir.Path(), fs::perms::all);
  std::vector<std::string> args = c.prepare(dir.Path());
  RunResult run = RunProgramWith(dir.Path(), args, EVCHECK_BINARY, c.setup,
                                 c.unprivileged ? WithoutPrivileges() : "");
  EXPECT_TRUE(std::find(c.exitCodes.begin(), c.exitCodes.end(), run.ExitCode) != c.exitCodes.end())
      << run.ExitCode << "\n"
      << Cp866ToUtf8(run.Output) << run.Errors;
  c.check(dir.Path(), run);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, HostileInputs, ::testing::ValuesIn(kHostileInputs),
                         [](const ::testing::TestParamInfo<HostileInput>& info) {
                           std::string name;
                           for (char c : std::string(info.param.name))
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

#endif
