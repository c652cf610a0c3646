// Runs the built program in a fresh directory and looks at what its run log,
// its console output and its exit code show: the banners and records of the
// log, a clean run that leaves no trace, the leak report, and the start-up
// that cannot open its log.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "library/FileInfo.h"
#include "library/Platform.h"
#include "tests/ProgramRun.h"

namespace fs = std::filesystem;
using program_run::ReadBytes;
using program_run::RunProgram;
using program_run::RunProgramWith;
using program_run::RunResult;
using program_run::TempDir;

namespace {

// Code page 866 with CR LF, from UTF-8 with LF.
std::string Cp866Lines(std::string_view utf8) {
  // Each LF gains a CR, also one that already has a CR before it, so text passed here must have
  // bare LF line ends: "a\nb" becomes "a\r\nb", but "a\r\n" would become "a\r\r\n".
  return std::regex_replace(Utf8ToCp866(utf8), std::regex("\n"), "\r\n");
}

// The folder of one run. Write is for text the program reads as script or table; WriteBytes and
// Read leave the bytes as they are, so that a log can be compared exactly.
class tRunDir : public TempDir {
 public:
  // A file of the mod, given as UTF-8 with LF line ends.
  void Write(const fs::path& relative, std::string_view utf8) const {
    WriteBytes(relative, Cp866Lines(utf8));
  }
  void WriteBytes(const fs::path& relative, std::string_view bytes) const {
    // The qualification is needed: the bare name would find this member first and call it without
    // end.
    program_run::WriteBytes(Path() / relative, bytes);
  }
  std::string Read(const fs::path& relative) const { return ReadBytes(Path() / relative); }
  bool Has(const fs::path& relative) const { return fs::exists(Path() / relative); }
};

// The log and the output with what changes from run to run replaced:
// dates, times, process and thread numbers, code addresses.
std::string Masked(const std::string& text) {
  // The regexes are static, so they are built once for all calls. Only dates with slashes match:
  // 05/03/2024 becomes {date}, while the dotted build date of the version line stays and is
  // compared as it is.
  static const std::regex date("\\d\\d/\\d\\d/\\d\\d\\d\\d");
  static const std::regex time("\\d\\d:\\d\\d:\\d\\d");
  static const std::regex id("\\$[0-9A-F]{8}");
  // An address is eight hex digits with no mark of their own, so it is recognised by the Russian
  // words before it and the full stop after it. The words are in code page 866, like the text
  // searched.
  static const std::regex address(std::string(Ru<"по адресу ">()) + "[0-9A-F]{8}\\.");
  std::string masked = std::regex_replace(text, date, "{date}");
  masked = std::regex_replace(masked, time, "{time}");
  masked = std::regex_replace(masked, id, "{id}");
  // The match takes in the words and the full stop, so the replacement has to put both back.
  return std::regex_replace(masked, address, std::string(Ru<"по адресу ">()) + "{address}.");
}

// The program's name in the service lines of its errors.
std::string ModuleName(const fs::path& program = EVCHECK_BINARY) {
  // The extension stays, where the platform has one, because the expected texts name the module by
  // its full file name.
  return program.filename().string();
}

// Expects versionLine in UTF-8 without a line end; the next piece supplies it. The path goes in
// unconverted, with the platform's own separators. Dates and numbers are already the placeholders
// of Masked, so the banner can only be compared with masked text.
std::string StartBanner(const fs::path& program, const std::string& versionLine) {
  return Cp866Lines(
             "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- Старт программы -- --\n\n"
             "Протокол выполнения ") +
         fs::path(program).make_preferred().string() + "\r\n" + Cp866Lines(versionLine) +
         Cp866Lines(
             "\nЗапуск произведен {date} в {time}\n"
             "Служебная информация: процесс {id} нить {id}\n\n");
}

// The version line as the program's own version information gives it.
std::string ProgramVersionLine() {
  // Read from the binary under test, so that a new version needs no change here. The build date
  // comes in code page 866 and is turned into UTF-8, because StartBanner converts the whole line
  // back.
  TFileVersionInfo info = ReadProgramInfo(EVCHECK_BINARY);
  return "Версия программы: " + std::to_string(info.Major) + "." + std::to_string(info.Minor) +
         "." + std::to_string(info.Release) + "." + std::to_string(info.Build) + " от " +
         Cp866ToUtf8(info.BuildDate);
}

// One log entry in masked form, with the blank line that precedes it. The class name is fixed to
// EError, so an entry for a stream error cannot be built with this; tests of such errors look for
// fragments instead.
std::string Record(std::string_view utf8Message, const std::string& module = ModuleName()) {
  return Cp866Lines(std::string("\nДата {date} время {time}\n  ") + std::string(utf8Message) +
                    "\n  Служебная информация:\n    Исключение EError в модуле " +
                    module +
                    " по адресу {address}.\n"
                    "  Процесс {id} Нить {id}\n");
}

// Follows directly on the last Record, or on nothing else: a log is expected as StartBanner, the
// records in order, then this, with no bytes between.
std::string FinishBanner() {
  return Cp866Lines(
      "\nФиниш {date} в {time}\n"
      "Служебная информация: процесс {id} нить {id}\n\n"
      "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- Финиш программы -- --\n");
}

// The first text is looked for in the console output, the second in the log. The tests demand that
// they are absent, so they must follow the program's wording: after a change on one side only, the
// checks would pass whatever the program printed.
const std::string kLeakSummary(Ru<"неосвобождённых блоков памяти">());
const std::string kLeakDump(Ru<"Дамп неосвобожденной памяти">());

// The tag SWE and the text key EVT are what the events of these tests refer to; a run cannot get
// as far as the events without both tables.
void WriteReferenceFiles(const tRunDir& dir) {
  dir.Write("country.csv", "SWE;\n");
  dir.Write("text.csv", "SWE;Sweden;\nEVT;text\n");
}

// An event with nothing to record: its country is in country.csv, and its name and description are
// in text.csv.
void WriteCleanMod(const tRunDir& dir) {
  WriteReferenceFiles(dir);
  dir.Write(
      "Events/a.txt",
      "event = {\n  id = 1\n  random = yes\n  country = SWE\n  name = EVT\n  desc = EVT\n}\n");
}

// Two events that cannot be built and one that can.
void WriteModWithTwoErrors(const tRunDir& dir) {
  WriteReferenceFiles(dir);
  dir.Write("Events/a.txt",
            "event = {\n  id = 1\n  country = SWE\n  country = SWE\n}\n"
            "event = {\n  id = 2\n  random = yes\n  trigger = {\n    continent = eurasia\n  }\n}\n"
            "event = {\n  id = 3\n  random = yes\n  country = SWE\n}\n");
}

// Kept in UTF-8, since Record and the searches convert it. The path has a backslash on every
// platform, as the program writes it in messages.
const char kFirstError[] =
    "Параметр события \"country\" указан повторно. Файл \"Events\\a.txt\", строка 4.";
const char kSecondError[] =
    "Некорректный континент - \"eurasia\". Файл \"Events\\a.txt\", строка 10.";

}  // namespace

TEST(RunLog, ACleanRunLeavesNoTrace) {
  // Once with no log beforehand and once with one: a clean run may neither create the file nor add
  // to it.
  for (const std::string& earlier : {std::string(), std::string("an earlier run\r\n")}) {
    tRunDir dir;
    WriteCleanMod(dir);
    // An empty string stands for no file at all, not for an empty one.
    if (!earlier.empty()) dir.WriteBytes("evcheck.log", earlier);
    RunResult run = RunProgram(dir.Path());
    EXPECT_EQ(run.ExitCode, 0);
    // Shows that the run got through the events; without it, a program that stopped early and
    // silently could look clean.
    EXPECT_NE(run.Output.find(Ru<"Всего событий - 1">()), std::string::npos);
    EXPECT_EQ(run.Output.find(kLeakSummary), std::string::npos) << Cp866ToUtf8(run.Output);
    if (earlier.empty()) {
      EXPECT_FALSE(dir.Has("evcheck.log")) << Cp866ToUtf8(dir.Read("evcheck.log"));
    } else {
      EXPECT_EQ(dir.Read("evcheck.log"), earlier);
    }
  }
}

TEST(RunLog, EventErrorsAreRecordedBetweenTheBanners) {
  // The same text is expected in both rounds, because a run appends its own complete set of
  // banners and records to whatever the log held.
  const std::string expected = StartBanner(EVCHECK_BINARY, ProgramVersionLine()) +
                               Record(kFirstError) + Record(kSecondError) + FinishBanner();
  for (const std::string& earlier : {std::string(), std::string("an earlier run\r\n")}) {
    tRunDir dir;
    WriteModWithTwoErrors(dir);
    if (!earlier.empty()) dir.WriteBytes("evcheck.log", earlier);
    RunResult run = RunProgram(dir.Path());
    // Events that cannot be built do not make the exit code 1; a file that cannot be parsed does.
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output.find(kLeakSummary), std::string::npos) << Cp866ToUtf8(run.Output);
    std::string log = dir.Read("evcheck.log");
    // Fatal on purpose: with a log shorter than the earlier text, the substr below would throw.
    ASSERT_TRUE(log.starts_with(earlier));
    EXPECT_EQ(Masked(log.substr(earlier.size())), expected) << Cp866ToUtf8(log);
  }
}

namespace {

// The syntax error of a top-level "=" on the given line of a file.
std::string UnexpectedEquals(const char* file, std::size_t line) {
  // Compared with the program's message byte for byte, so every letter has to be the one the
  // program prints.
  return "Неожиданное появление элемнта файла. Ожидается слово. Файл \"Events\\" +
         std::string(file) + "\", строка " + std::to_string(line) + ", код элемента 1.";
}

// Counts line ends, so for text that ends in one, whatever is appended starts on line LineCount +
// 1.
std::size_t LineCount(std::string_view text) { return std::count(text.begin(), text.end(), '\n'); }

}  // namespace

// The events of a file are built while it is read, but a file that fails
// shows and logs nothing built from it, however close to the failure an
// event stands and whether the file is read whole or line by line (a long
// comment line takes it over 2 MiB); the files before it show and log theirs.
TEST(RunLog, AFileThatFailsShowsAndLogsNothingBuiltFromIt) {
  // Has to match the script of WriteModWithTwoErrors up to the second error, since kFirstError and
  // kSecondError are expected for it too. It is 17 lines long, which the computed line numbers
  // below build on.
  const std::string twoErrors =
      "event = {\n  id = 1\n  country = SWE\n  country = SWE\n}\n"
      "event = {\n  id = 2\n  random = yes\n  trigger = {\n    continent = eurasia\n  }\n}\n"
      "event = {\n  id = 3\n  random = yes\n  country = SWE\n}\n";
  // 2,200,000 characters exceed 2 MiB (2,097,152), yet they add just one line to the numbers
  // expected.
  const std::string big = "# " + std::string(2200000, 'x') + "\n";
  const std::string lastError = "event = {\n  id = 4\n  country = SWE\n  country = SWE\n}\n";
  // The error of lastError placed after the given text.
  auto lastErrorAfter = [&](const std::string& before) {
    return "Параметр события \"country\" указан повторно. Файл \"Events\\a.txt\", строка " +
           std::to_string(LineCount(before) + 4) + ".";
  };
  struct Case {
    const char* name;
    std::string a, b;                  // Events/a.txt and, when not empty, Events/b.txt
    std::vector<std::string> errors;  // shown and logged, in this order
  };
  const Case cases[] = {
      {"clean end", twoErrors + lastError, "",
       {kFirstError, kSecondError, lastErrorAfter(twoErrors)}},
      {"clean end, big", twoErrors + big + lastError, "",
       {kFirstError, kSecondError, lastErrorAfter(twoErrors + big)}},
      {"syntax error after the errors", twoErrors + "= x\n", "",
       {UnexpectedEquals("a.txt", LineCount(twoErrors) + 1)}},
      {"syntax error right after an event error", twoErrors + lastError + "= x\n", "",
       {UnexpectedEquals("a.txt", LineCount(twoErrors + lastError) + 1)}},
      {"syntax error after the errors, big", big + twoErrors + "= x\n", "",
       {UnexpectedEquals("a.txt", LineCount(big + twoErrors) + 1)}},
      {"second file fails", twoErrors, big + twoErrors + "= x\n",
       {kFirstError, kSecondError, UnexpectedEquals("b.txt", LineCount(big + twoErrors) + 1)}},
  };
  for (const Case& c : cases) {
    tRunDir dir;
    WriteReferenceFiles(dir);
    dir.Write("Events/a.txt", c.a);
    if (!c.b.empty()) dir.Write("Events/b.txt", c.b);
    RunResult run = RunProgram(dir.Path());
    // The syntax error, if expected, is the last entry, so its first word decides which exit code
    // is due.
    const bool fails = c.errors.back().starts_with("Неожиданное");
    EXPECT_EQ(run.ExitCode, fails ? 1 : 0) << c.name;
    std::string expectedLog = StartBanner(EVCHECK_BINARY, ProgramVersionLine());
    // Each search starts where the previous error was found, which checks the order as well. Once
    // one is missing, the position stays npos and the later ones are reported as missing too.
    std::size_t shownAt = 0;
    for (const std::string& error : c.errors) {
      expectedLog += Record(error);
      shownAt = run.Output.find(Utf8ToCp866(error), shownAt);
      EXPECT_NE(shownAt, std::string::npos) << c.name << ": " << error << "\n"
                                           << Cp866ToUtf8(run.Output);
    }
    // The loop above would not notice an error shown in excess. Every error shown carries one
    // service line, so counting these catches it.
    const std::string serviceLine(Ru<"Служебная информация:">());
    std::size_t shown = 0;
    for (std::size_t at = 0; (at = run.Output.find(serviceLine, at)) != std::string::npos; ++at)
      ++shown;
    EXPECT_EQ(shown, c.errors.size()) << c.name << "\n" << Cp866ToUtf8(run.Output);
    EXPECT_EQ(Masked(dir.Read("evcheck.log")), expectedLog + FinishBanner())
        << c.name << "\n" << Cp866ToUtf8(dir.Read("evcheck.log"));
  }
}

// The shell limits files to zero bytes and ignores SIGXFSZ. An ignored signal stays ignored in the
// program started, so a write to the log fails with an error there instead of killing the process.
TEST(RunLog, ALogThatCannotBeWrittenChangesNothingOfTheRun) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no limit that makes every write to a file fail";
#endif
  // Two folders with the same mod: the run with a writable log supplies the output that the other
  // must reproduce.
  tRunDir normal, full;
  WriteModWithTwoErrors(normal);
  WriteModWithTwoErrors(full);
  RunResult expected = RunProgram(normal.Path());
  // Every write to a file fails (the console is a pipe, no file).
  RunResult run = RunProgram(full.Path(), EVCHECK_BINARY, "ulimit -f 0 && trap '' XFSZ &&");
  EXPECT_EQ(run.ExitCode, expected.ExitCode);
  std::string masked = Masked(run.Output);
  EXPECT_EQ(masked, Masked(expected.Output)) << Cp866ToUtf8(masked);
  // The comparison alone would also pass if both runs showed this line; a failed write to the log
  // must not surface as the system's last error.
  EXPECT_EQ(masked.find(Ru<"Последняя ошибка ОС">()), std::string::npos);
}

TEST(RunLog, TheProgramCarriesItsVersion) {
  std::string line = ProgramVersionLine();
  EXPECT_TRUE(std::regex_match(line, std::regex("Версия программы: \\d+\\.\\d+\\.\\d+\\.\\d+ от "
                                                "\\d\\d\\.\\d\\d\\.\\d\\d\\d\\d")))
      << line;
  // Zeros are what a program without version information shows. The other tests take their
  // expected banner from the same reading, so they would not notice if it were lost.
  EXPECT_EQ(line.find("0.0.0.0"), std::string::npos) << line;
}

// An error that ends the run still has to leave a whole log, with its record and the closing
// banner, and nothing unfreed. The beginning and end are compared exactly, the middle only by a
// fragment, since the system's error text differs between platforms.
TEST(RunLog, ARunEndedByAnErrorFreesEverythingToo) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*write)(const tRunDir&);
    std::string fragment;  // what the record shows
  };
  const Case cases[] = {
      {"missing country.csv", [](const tRunDir& dir) { dir.Write("text.csv", "SWE;Sweden;\n"); },
       // The stream message's lone CR becomes a line end in the log.
       std::string(Ru<"country.csv\".\r\n(cтатус потока -2, ошибка ос ">())},
      {"syntax error",
       [](const tRunDir& dir) {
         WriteReferenceFiles(dir);
         // The block is never closed, so the parser meets the end of the file inside it.
         dir.Write("Events/a.txt", "event = {\n");
       },
       std::string(Ru<"Файл \"Events\\a.txt\", строка 1, код элемента 4.\r\n">())},
  };
  for (const Case& c : cases) {
    tRunDir dir;
    c.write(dir);
    RunResult run = RunProgram(dir.Path());
    EXPECT_EQ(run.ExitCode, 1) << c.name;
    EXPECT_EQ(run.Output.find(kLeakSummary), std::string::npos) << Cp866ToUtf8(run.Output);
    // Masked before the searches, so a fragment must not contain a date, number or address that
    // the masking replaces.
    std::string log = Masked(dir.Read("evcheck.log"));
    std::string start = StartBanner(EVCHECK_BINARY, ProgramVersionLine());
    EXPECT_TRUE(log.starts_with(start + Cp866Lines("\nДата {date} время {time}\n  ")))
        << c.name << "\n"
        << Cp866ToUtf8(log);
    EXPECT_NE(log.find(c.fragment), std::string::npos) << c.name << "\n" << Cp866ToUtf8(log);
    EXPECT_TRUE(log.ends_with(Cp866Lines("  Процесс {id} Нить {id}\n") + FinishBanner()))
        << c.name << "\n"
        << Cp866ToUtf8(log);
    EXPECT_EQ(log.find(kLeakDump), std::string::npos) << c.name;
  }
}

TEST(RunLog, TheExampleModFreesEverything) {
  const fs::path examples = fs::path(EVCHECK_SOURCE_DIR) / "examples";
  if (!fs::exists(examples / "country.csv")) GTEST_SKIP() << "no example mod in " << examples;
  tRunDir dir;
  // The run works on a copy, so that its log does not end up among the sources.
  fs::copy(examples, dir.Path(), fs::copy_options::recursive);
  // A log copied along would be appended to, and a dump left in it by an earlier run would count
  // against this one.
  fs::remove(dir.Path() / "evcheck.log");
  RunResult run = RunProgram(dir.Path());
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Output.find(kLeakSummary), std::string::npos) << Cp866ToUtf8(run.Output);
  // The mod's faults may leave a log; a dump in it would be a leak.
  EXPECT_EQ(dir.Read("evcheck.log").find(kLeakDump), std::string::npos);
}

TEST(RunLog, ALogThatCannotBeOpenedEndsTheRunBeforeTheCheck) {
  tRunDir dir;
  WriteCleanMod(dir);
  // A folder under the log's name makes opening it fail on every platform, without any change of
  // permissions.
  fs::create_directory(dir.Path() / "evcheck.log");
  RunResult run = RunProgram(dir.Path());
  EXPECT_EQ(run.ExitCode, 1);
  // The error the system gives for opening a folder as the log.
  platform::RecordOsError(0);
  // The code for opening a folder differs between systems, so the test provokes the same failure
  // itself. The error is cleared first and read straight afterwards, so that it is this call's and
  // no other's.
  ASSERT_EQ(platform::OpenLog((dir.Path() / "evcheck.log").string()), platform::kNoFile);
  std::string osError = OsErrorText(platform::LastOsError());
  platform::RecordOsError(0);
  // The whole output is compared, so a single line from the check itself would fail the test. The
  // message keeps its lone CR on the console; the path is inserted without conversion.
  EXPECT_EQ(
      Masked(run.Output),
      Utf8ToCp866("Ошибка открытия файла \"") + (dir.Path() / "evcheck.log").string() +
          Utf8ToCp866("\".\r(cтатус потока -2, ошибка ос ") + osError +
          Utf8ToCp866(").\r\nСлужебная информация:\r\n"
                      "  Исключение EStreamException в модуле ") +
          ModuleName() + Utf8ToCp866(" по адресу {address}.\r\n  Последняя ошибка ОС - ") +
          osError + "\r\n\r\n")
      << Cp866ToUtf8(run.Output);
  EXPECT_TRUE(fs::is_directory(dir.Path() / "evcheck.log"));
  // Nothing may have been written into the folder or put in its place.
  EXPECT_TRUE(fs::is_empty(dir.Path() / "evcheck.log"));
}

namespace {

// The report of a run that could not open its log for error.
std::string LogOpenError(const tRunDir& dir, int32_t error) {
  // The system's text appears twice in the report: within the stream message and again as the last
  // system error.
  std::string osError = OsErrorText(error);
  platform::RecordOsError(0);
  return Utf8ToCp866("Ошибка открытия файла \"") + (dir.Path() / "evcheck.log").string() +
         Utf8ToCp866("\".\r(cтатус потока -2, ошибка ос ") + osError +
         Utf8ToCp866(").\r\nСлужебная информация:\r\n  Исключение EStreamException в модуле ") +
         ModuleName() + Utf8ToCp866(" по адресу {address}.\r\n  Последняя ошибка ОС - ") + osError +
         "\r\n\r\n";
}

#ifdef _WIN32
constexpr int32_t kTooManyLinks = 1142;  // ERROR_TOO_MANY_LINKS
#else
// The tests expect this code for symbolic links as well, although the log then has just one hard
// link.
constexpr int32_t kTooManyLinks = EMLINK;
#endif

}  // namespace

// A log that is also a file of the mod would write its entries into it.
TEST(RunLog, ALogThatIsAlsoAFileOfTheModIsRefusedAndLeftAsItIs) {
  struct Case {
    const char* name;
    void (*make)(const tRunDir& dir);
  };
  const Case cases[] = {
      {"a hard link to an event file",
       [](const tRunDir& dir) {
         // The log and the event file are now one file under two names, so a banner would land in
         // the script.
         fs::create_hard_link(dir.Path() / "Events" / "a.txt", dir.Path() / "evcheck.log");
       }},
      {"a hard link to a file of no run",
       [](const tRunDir& dir) {
         // The second name is outside anything the run reads; the log is refused all the same.
         dir.WriteBytes("evcheck.log", "mine\r\n");
         fs::create_hard_link(dir.Path() / "evcheck.log", dir.Path() / "elsewhere.txt");
       }},
#ifndef _WIN32
      {"an event file that is a link to the log",
       [](const tRunDir& dir) {
         // The content is itself a valid event, so that b.txt gives no other cause for an error.
         dir.WriteBytes("evcheck.log", "event = {\r\n  id = 2\r\n  random = yes\r\n}\r\n");
         // A relative target is resolved from the folder of the link, here Events, hence the step
         // up.
         fs::create_symlink("../evcheck.log", dir.Path() / "Events" / "b.txt");
       }},
      {"a reference table that is a link to the log",
       [](const tRunDir& dir) {
         // The table moves to the log's name and the link gives it back its own, so text.csv can
         // still be read.
         fs::rename(dir.Path() / "text.csv", dir.Path() / "evcheck.log");
         fs::create_symlink("evcheck.log", dir.Path() / "text.csv");
       }},
#endif
  };
  for (const Case& c : cases) {
    tRunDir dir;
    // A mod with errors is used so that a run that went on regardless would have something to log
    // and show.
    WriteModWithTwoErrors(dir);
    c.make(dir);
    // Taken after the links are made, since some cases create the log's content only then.
    const std::string before = dir.Read("evcheck.log");
    RunResult run = RunProgram(dir.Path());
    EXPECT_EQ(run.ExitCode, 1) << c.name;
    EXPECT_EQ(Masked(run.Output), LogOpenError(dir, kTooManyLinks)) << c.name << "\n"
                                                                    << Cp866ToUtf8(run.Output);
    EXPECT_EQ(dir.Read("evcheck.log"), before) << c.name;
  }
}

// The machine formats write a whole document where they were asked to, the
// log's error its last finding, and say so on standard error; the text shows
// the error as the report does, in its own encoding.
TEST(RunLog, ALogThatCannotBeOpenedStillGivesAWholeDocument) {
  tRunDir dir;
  WriteCleanMod(dir);
  fs::create_directory(dir.Path() / "evcheck.log");
  platform::RecordOsError(0);
  ASSERT_EQ(platform::OpenLog((dir.Path() / "evcheck.log").string()), platform::kNoFile);
  // Kept as a number because the complaint shows both the code and its text.
  const int32_t osError = platform::LastOsError();
  std::string reason = platform::OsErrorMessage(osError);
  // System messages may end in a full stop and a line end, as "Access is denied.\r\n" does on
  // Windows, and the complaint has neither. The cast keeps letters beyond ASCII from counting as
  // negative, and so as blanks, where char is signed.
  while (!reason.empty() &&
         (static_cast<unsigned char>(reason.back()) <= ' ' || reason.back() == '.'))
    reason.pop_back();
  platform::RecordOsError(0);
  const std::string log = (dir.Path() / "evcheck.log").string();
  const std::string complaint = "evcheck: cannot open the run log " + log + ": " + reason +
                                " (code " + std::to_string(osError) + ")\n";

  RunResult gcc = RunProgramWith(dir.Path(), {"-f", "gcc", "--lang=en"});
  EXPECT_EQ(gcc.ExitCode, 1);
  EXPECT_EQ(
      gcc.Output,
      "evcheck.log: error: The file \"evcheck.log\" cannot be opened: is it there? [EVC402]\n");
  // Standard output holds just the finding and standard error just the complaint, so a tool
  // reading the one never meets the other.
  EXPECT_EQ(gcc.Errors, complaint);

  // With -o the document goes to the file and standard output stays empty. Both rounds use the
  // same file name, so the second run replaces the first one's document.
  for (const char* format : {"json", "sarif"}) {
    RunResult run = RunProgramWith(dir.Path(), {"-f", format, "--lang=en", "-o", "document"});
    EXPECT_EQ(run.ExitCode, 1) << format;
    EXPECT_EQ(run.Output, "") << format;
    EXPECT_EQ(run.Errors, complaint) << format;
    // With exceptions turned off, broken JSON gives a discarded value, and the test can fail with
    // the file's content in its message.
    const nlohmann::json document = nlohmann::json::parse(dir.Read("document"), nullptr, false);
    ASSERT_FALSE(document.is_discarded()) << format << ": " << dir.Read("document");
    const nlohmann::json& findings =
        std::string(format) == "json" ? document["findings"] : document["runs"][0]["results"];
    // Fatal, because the next check reads the first element.
    ASSERT_EQ(findings.size(), 1u) << format;
    EXPECT_EQ(std::string(format) == "json" ? findings[0]["id"] : findings[0]["ruleId"], "EVC402");
    // Each format has its own mark for a run that did not get to its end; both must be false here.
    EXPECT_EQ(std::string(format) == "json"
                  ? document["completed"]
                  : document["runs"][0]["invocations"][0]["executionSuccessful"],
              false)
        << format;
  }

  // Russian, as the document's own language, in UTF-8.
  RunResult russian = RunProgramWith(dir.Path(), {"-f", "json"});
  EXPECT_EQ(russian.ExitCode, 1);
  // Only the beginning is compared, because the system's reason follows the platform.
  EXPECT_TRUE(
      russian.Errors.starts_with("evcheck: Не удалось открыть протокол выполнения " + log + ": "))
      << russian.Errors;

  // Unlike the machine formats, the text shows the error on standard output although -o names a
  // file, writes nothing to standard error, and leaves that file uncreated.
  RunResult text = RunProgramWith(dir.Path(), {"-f", "text", "--lang=en", "-o", "text"});
  EXPECT_EQ(text.ExitCode, 1);
  EXPECT_EQ(text.Output,
            "The file \"evcheck.log\" cannot be opened: is it there? " + log + ".\n\n");
  EXPECT_EQ(text.Errors, "");
  EXPECT_FALSE(dir.Has("text"));
  EXPECT_TRUE(fs::is_empty(dir.Path() / "evcheck.log"));
}

TEST(RunLog, WithoutVersionInformationTheProgramFileNamesTheLog) {
  tRunDir dir;
  WriteModWithTwoErrors(dir);
  fs::create_directory(dir.Path() / "bin");
  // The copy has a name of its own, so a log called after the file can be told from the usual one;
  // the extension is kept so that the system can still run it.
  const fs::path program =
      dir.Path() / "bin" / ("nover" + fs::path(EVCHECK_BINARY).extension().string());
  // The program built without its version information.
  fs::copy_file(EVCHECK_UNVERSIONED_BINARY, program);
  // Checks the setup: if the copy did carry an internal name, the test would prove nothing about
  // the fallback.
  ASSERT_EQ(platform::ReadVersionInfo(program.string(), {"InternalName"}), "");

  RunResult run = RunProgram(dir.Path(), program);
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_FALSE(dir.Has("evcheck.log"));
  ASSERT_TRUE(dir.Has("nover.log"));
  // Without version information the line has four zeros and no build date after its last word. The
  // path in the banner and the module in both records follow the copied file too.
  EXPECT_EQ(Masked(dir.Read("nover.log")), StartBanner(program, "Версия программы: 0.0.0.0 от ") +
                                               Record(kFirstError, ModuleName(program)) +
                                               Record(kSecondError, ModuleName(program)) +
                                               FinishBanner());
}
