// Runs the built program in a fresh directory and looks at what its run log,
// its console output and its exit code show: the banners and records of the
// log, a clean run that leaves no trace, the leak report, and the start-up
// that cannot open its log.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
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
using program_run::RunResult;
using program_run::TempDir;

namespace {

// Code page 866 with CR LF, from UTF-8 with LF.
std::string Cp866Lines(std::string_view utf8) {
  return std::regex_replace(Utf8ToCp866(utf8), std::regex("\n"), "\r\n");
}

class tRunDir : public TempDir {
 public:
  // A file of the mod, given as UTF-8 with LF line ends.
  void Write(const fs::path& relative, std::string_view utf8) const {
    WriteBytes(relative, Cp866Lines(utf8));
  }
  void WriteBytes(const fs::path& relative, std::string_view bytes) const {
    program_run::WriteBytes(Path() / relative, bytes);
  }
  std::string Read(const fs::path& relative) const { return ReadBytes(Path() / relative); }
  bool Has(const fs::path& relative) const { return fs::exists(Path() / relative); }
};

// The log and the output with what changes from run to run replaced:
// dates, times, process and thread numbers, code addresses.
std::string Masked(const std::string& text) {
  static const std::regex date("\\d\\d/\\d\\d/\\d\\d\\d\\d");
  static const std::regex time("\\d\\d:\\d\\d:\\d\\d");
  static const std::regex id("\\$[0-9A-F]{8}");
  static const std::regex address(std::string(Ru<"по адресу ">()) + "[0-9A-F]{8}\\.");
  std::string masked = std::regex_replace(text, date, "{date}");
  masked = std::regex_replace(masked, time, "{time}");
  masked = std::regex_replace(masked, id, "{id}");
  return std::regex_replace(masked, address, std::string(Ru<"по адресу ">()) + "{address}.");
}

// The program's name in the service lines of its errors.
std::string ModuleName(const fs::path& program = EVCHECK_BINARY) {
  return program.filename().string();
}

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
  TFileVersionInfo info = ReadProgramInfo(EVCHECK_BINARY);
  return "Версия программы: " + std::to_string(info.Major) + "." + std::to_string(info.Minor) +
         "." + std::to_string(info.Release) + "." + std::to_string(info.Build) + " от " +
         Cp866ToUtf8(info.BuildDate);
}

std::string Record(std::string_view utf8Message, const std::string& module = ModuleName()) {
  return Cp866Lines(std::string("\nДата {date} время {time}\n  ") + std::string(utf8Message) +
                    "\n  Служебная информация:\n    Исключение EError в модуле " +
                    module +
                    " по адресу {address}.\n"
                    "  Процесс {id} Нить {id}\n");
}

std::string FinishBanner() {
  return Cp866Lines(
      "\nФиниш {date} в {time}\n"
      "Служебная информация: процесс {id} нить {id}\n\n"
      "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- Финиш программы -- --\n");
}

const std::string kLeakSummary(Ru<"неосвобождённых блоков памяти">());
const std::string kLeakDump(Ru<"Дамп неосвобожденной памяти">());

void WriteReferenceFiles(const tRunDir& dir) {
  dir.Write("country.csv", "SWE;\n");
  dir.Write("text.csv", "SWE;Sweden;\nEVT;text\n");
}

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

const char kFirstError[] =
    "Параметр события \"country\" указан повторно. Файл \"Events\\a.txt\", строка 4.";
const char kSecondError[] =
    "Некорректный континент - \"eurasia\". Файл \"Events\\a.txt\", строка 10.";

}  // namespace

TEST(RunLog, ACleanRunLeavesNoTrace) {
  for (const std::string& earlier : {std::string(), std::string("an earlier run\r\n")}) {
    tRunDir dir;
    WriteCleanMod(dir);
    if (!earlier.empty()) dir.WriteBytes("evcheck.log", earlier);
    RunResult run = RunProgram(dir.Path());
    EXPECT_EQ(run.ExitCode, 0);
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
  const std::string expected = StartBanner(EVCHECK_BINARY, ProgramVersionLine()) +
                               Record(kFirstError) + Record(kSecondError) + FinishBanner();
  for (const std::string& earlier : {std::string(), std::string("an earlier run\r\n")}) {
    tRunDir dir;
    WriteModWithTwoErrors(dir);
    if (!earlier.empty()) dir.WriteBytes("evcheck.log", earlier);
    RunResult run = RunProgram(dir.Path());
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output.find(kLeakSummary), std::string::npos) << Cp866ToUtf8(run.Output);
    std::string log = dir.Read("evcheck.log");
    ASSERT_TRUE(log.starts_with(earlier));
    EXPECT_EQ(Masked(log.substr(earlier.size())), expected) << Cp866ToUtf8(log);
  }
}

namespace {

// The syntax error of a top-level "=" on the given line of a file.
std::string UnexpectedEquals(const char* file, std::size_t line) {
  return "Неожиданное появление элемнта файла. Ожидается слово. Файл \"Events\\" +
         std::string(file) + "\", строка " + std::to_string(line) + ", код элемента 1.";
}

std::size_t LineCount(std::string_view text) { return std::count(text.begin(), text.end(), '\n'); }

}  // namespace

// The events of a file are built while it is read, but a file that fails
// shows and logs nothing built from it, however close to the failure an
// event stands and whether the file is read whole or line by line (a long
// comment line takes it over 2 MiB); the files before it show and log theirs.
TEST(RunLog, AFileThatFailsShowsAndLogsNothingBuiltFromIt) {
  const std::string twoErrors =
      "event = {\n  id = 1\n  country = SWE\n  country = SWE\n}\n"
      "event = {\n  id = 2\n  random = yes\n  trigger = {\n    continent = eurasia\n  }\n}\n"
      "event = {\n  id = 3\n  random = yes\n  country = SWE\n}\n";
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
    const bool fails = c.errors.back().starts_with("Неожиданное");
    EXPECT_EQ(run.ExitCode, fails ? 1 : 0) << c.name;
    std::string expectedLog = StartBanner(EVCHECK_BINARY, ProgramVersionLine());
    std::size_t shownAt = 0;
    for (const std::string& error : c.errors) {
      expectedLog += Record(error);
      shownAt = run.Output.find(Utf8ToCp866(error), shownAt);
      EXPECT_NE(shownAt, std::string::npos) << c.name << ": " << error << "\n"
                                           << Cp866ToUtf8(run.Output);
    }
    const std::string serviceLine(Ru<"Служебная информация:">());
    std::size_t shown = 0;
    for (std::size_t at = 0; (at = run.Output.find(serviceLine, at)) != std::string::npos; ++at)
      ++shown;
    EXPECT_EQ(shown, c.errors.size()) << c.name << "\n" << Cp866ToUtf8(run.Output);
    EXPECT_EQ(Masked(dir.Read("evcheck.log")), expectedLog + FinishBanner())
        << c.name << "\n" << Cp866ToUtf8(dir.Read("evcheck.log"));
  }
}

TEST(RunLog, ALogThatCannotBeWrittenChangesNothingOfTheRun) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no limit that makes every write to a file fail";
#endif
  tRunDir normal, full;
  WriteModWithTwoErrors(normal);
  WriteModWithTwoErrors(full);
  RunResult expected = RunProgram(normal.Path());
  // Every write to a file fails (the console is a pipe, no file).
  RunResult run = RunProgram(full.Path(), EVCHECK_BINARY, "ulimit -f 0 && trap '' XFSZ &&");
  EXPECT_EQ(run.ExitCode, expected.ExitCode);
  std::string masked = Masked(run.Output);
  EXPECT_EQ(masked, Masked(expected.Output)) << Cp866ToUtf8(masked);
  EXPECT_EQ(masked.find(Ru<"Последняя ошибка ОС">()), std::string::npos);
}

TEST(RunLog, TheProgramCarriesItsVersion) {
  std::string line = ProgramVersionLine();
  EXPECT_TRUE(std::regex_match(line, std::regex("Версия программы: \\d+\\.\\d+\\.\\d+\\.\\d+ от "
                                                "\\d\\d\\.\\d\\d\\.\\d\\d\\d\\d")))
      << line;
  EXPECT_EQ(line.find("0.0.0.0"), std::string::npos) << line;
}

TEST(RunLog, ARunEndedByAnErrorFreesEverythingToo) {
  struct Case {
    const char* name;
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
  fs::copy(examples, dir.Path(), fs::copy_options::recursive);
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
  fs::create_directory(dir.Path() / "evcheck.log");
  RunResult run = RunProgram(dir.Path());
  EXPECT_EQ(run.ExitCode, 1);
  // The error the system gives for opening a folder as the log.
  platform::RecordOsError(0);
  ASSERT_EQ(platform::OpenLog((dir.Path() / "evcheck.log").string()), platform::kNoFile);
  std::string osError = OsErrorText(platform::LastOsError());
  platform::RecordOsError(0);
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
  EXPECT_TRUE(fs::is_empty(dir.Path() / "evcheck.log"));
}

TEST(RunLog, WithoutVersionInformationTheProgramFileNamesTheLog) {
  tRunDir dir;
  WriteModWithTwoErrors(dir);
  fs::create_directory(dir.Path() / "bin");
  const fs::path program =
      dir.Path() / "bin" / ("nover" + fs::path(EVCHECK_BINARY).extension().string());
  // The program built without its version information.
  fs::copy_file(EVCHECK_UNVERSIONED_BINARY, program);
  ASSERT_EQ(platform::ReadVersionInfo(program.string(), {"InternalName"}), "");

  RunResult run = RunProgram(dir.Path(), program);
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_FALSE(dir.Has("evcheck.log"));
  ASSERT_TRUE(dir.Has("nover.log"));
  EXPECT_EQ(Masked(dir.Read("nover.log")), StartBanner(program, "Версия программы: 0.0.0.0 от ") +
                                               Record(kFirstError, ModuleName(program)) +
                                               Record(kSecondError, ModuleName(program)) +
                                               FinishBanner());
}
