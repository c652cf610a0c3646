/*
 * Checks the run log from its text up to its order of entries. The functions that compose names,
 * banners and records get fixed inputs and are compared with exact strings, the Russian ones
 * converted from UTF-8 to CP866, the encoding of the log. The order of held records is tested on a
 * real log opened in a temporary folder, with LogProc swapped so that entries land in a vector
 * instead of the file. That part depends on global state, which LoggedMessages sets up and puts
 * back around each case.
 */
#include "library/LogPrint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "library/Cp866.h"
#include "library/FileInfo.h"
#include "library/Platform.h"
#include "library/TestTempDir.h"

TEST(LogText, CharacterThreeAndLineEnds) {
  struct Case {
    std::string text;
    std::string logged;
  };
  // Whether a character 3 follows a CR is judged on the original text: in "a\r\3\3b" the first
  // becomes LF, while the second follows a 3 and is dropped. Line ends are paired afterwards: in
  // "\r\r\n\n" the first CR gains an LF, the middle two already pair, and the last LF gains a CR,
  // three pairs in all.
  const Case cases[] = {
      {"plain", "plain"},
      {"a\3b\3", "ab"},
      {"a\r\3b", "a\r\nb"},
      {"a\r\3\3b", "a\r\nb"},
      {"\3\r", "\r\n"},
      {"a\rb", "a\r\nb"},
      {"a\nb", "a\r\nb"},
      {"a\r\nb", "a\r\nb"},
      {"\n\r", "\r\n\r\n"},
      {"\r\r\n\n", "\r\n\r\n\r\n"},
      {"end\r", "end\r\n"},
      {"\nstart", "\r\nstart"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PrepareLogText(c.text), c.logged) << c.text;
}

namespace {

// A path written with "/", with the system's folder separator.
std::string Native(std::string path) {
  std::replace(path.begin(), path.end(), '/', platform::PathSeparator());
  return path;
}

}  // namespace

TEST(LogFile, NamedAfterTheProgramInTheStartDirectory) {
  struct Case {
    const char* startDir;
    const char* internalName;
    const char* fileName;
  };
  // A directory that already ends in a separator gets no second one, and the extension is cut at
  // the last dot of the internal name alone, so "v1.2.tool" gives "v1.2" and the dot in "/a.b"
  // stays.
  const Case cases[] = {
      {"/home/mod", "evcheck", "/home/mod/evcheck.log"},
      {"/home/mod/", "evcheck", "/home/mod/evcheck.log"},
      {"/", "checker.exe", "/checker.log"},
      {"/a.b", "v1.2.tool", "/a.b/v1.2.log"},
  };
  for (const Case& c : cases) {
    TFileVersionInfo info;
    info.InternalName = c.internalName;
    EXPECT_EQ(LogFileNameFor(Native(c.startDir), info), Native(c.fileName));
  }
}

TEST(LogBanners, StartAndFinish) {
  TFileVersionInfo info;
  info.Major = 1;
  info.Minor = 20;
  info.Release = 3;
  info.Build = 456;
  info.BuildDate = "07.08.2026";
  // 19782 is 29 February 2024; 3723 seconds are 01:02:03.
  EXPECT_EQ(StartBanner(info, "/opt/evcheck", 19782, 3723, 0x1A2B, 0xFFFFFFFF),
            Utf8ToCp866("-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- "
                        "Старт программы -- --\r\n\r\n"
                        "Протокол выполнения /opt/evcheck\r\n"
                        "Версия программы: 1.20.3.456 от 07.08.2026\r\n"
                        "Запуск произведен 29/02/2024 в 01:02:03\r\n"
                        "Служебная информация: процесс $00001A2B нить $FFFFFFFF\r\n\r\n"));
  // The limits of both values: day 0 is the epoch, and 86399 is the last second of a day. Short
  // ids are padded to eight hex digits.
  EXPECT_EQ(FinishBanner(0, 86399, 7, 8),
            Utf8ToCp866("\r\nФиниш 01/01/1970 в 23:59:59\r\n"
                        "Служебная информация: процесс $00000007 нить $00000008\r\n\r\n"
                        "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- "
                        "Финиш программы -- --\r\n"));
}

TEST(LogBanners, WithoutVersionInformation) {
  TFileVersionInfo info = ParseVersionInfo("", "/opt/nover");
  std::string banner = StartBanner(info, "/opt/nover", 0, 0, 1, 1);
  EXPECT_NE(banner.find(Utf8ToCp866("\r\nВерсия программы: 0.0.0.0 от \r\n")), std::string::npos)
      << Cp866ToUtf8(banner);
  EXPECT_EQ(LogFileNameFor(Native("/run"), info), Native("/run/nover.log"));
}

TEST(ErrorRecord, DateDescriptionIndentedAndProcess) {
  std::string module = platform::ModuleFileName();
  // The description names the module without its directory.
  module = module.substr(module.find_last_of(platform::PathSeparator()) + 1);
  struct Case {
    std::string message;
    std::string indentedMessage;
  };
  const Case cases[] = {
      {Utf8ToCp866("Одна строка."), Utf8ToCp866("  Одна строка.\r\n")},
      {Utf8ToCp866("Первая.\r\nВторая"), Utf8ToCp866("  Первая.\r\n  Вторая.\r\n")},
      // A lone CR starts no new line of the record; the log makes it one.
      {Utf8ToCp866("Файл.\rхвост."), Utf8ToCp866("  Файл.\rхвост.\r\n")},
  };
  // Errors created when no system call has failed, whatever ran before.
  platform::RecordOsError(0);
  for (const Case& c : cases) {
    // The error is created but not raised, hence the zero address in the expected text.
    EError error = EError::Create(c.message);
    platform::tLocalTime now{2026, 3, 4, 5, 6, 7};
    EXPECT_EQ(ComposeErrorRecord(error, now, 0xABC, 0x12345678),
              "\r\n" + Utf8ToCp866("Дата 04/03/2026 время 05:06:07\r\n") + c.indentedMessage +
                  Utf8ToCp866("  Служебная информация:\r\n"
                              "    Исключение EError в модуле ") +
                  module +
                  Utf8ToCp866(" по адресу 00000000.\r\n"
                              "  Процесс $00000ABC Нить $12345678\r\n"));
  }
}

TEST(ErrorRecord, ACutDescriptionStillEndsItsLine) {
  // Long enough for the description to be cut before its line end, which ComposeErrorRecord then
  // adds. Comparing the tail alone keeps the test independent of the exact limit.
  EError error = EError::Create(std::string(2000, 'x'));
  std::string record = ComposeErrorRecord(error, {2026, 1, 1, 0, 0, 0}, 1, 2);
  EXPECT_TRUE(record.ends_with(std::string(10, 'x') + "\r\n" +
                               Utf8ToCp866("  Процесс $00000001 Нить $00000002\r\n")));
}

namespace {

// Global because LogProc is a plain function pointer and can carry no state.
std::vector<std::string> appended;
void Capture(std::string_view entry) {
  // Copied, since the view points into a record that is gone soon after the call.
  appended.emplace_back(entry);
}

// Runs steps with the run log open in a fresh folder and its entries
// captured; the first line of each record's description, in order.
std::vector<std::string> LoggedMessages(const std::function<void()>& steps) {
  test_support::TempDir dir("evcheck-log-");
  const std::filesystem::path previousDir = std::filesystem::current_path();
  const std::string previousStartDir = StartDir;
  std::filesystem::current_path(dir.Path());
  StartDir = dir.Path().string();
  StartLogPrint();
  // Must follow StartLogPrint, which sets LogProc itself. As nothing reaches the file,
  // BannerPending stays true and FinishLogPrint writes no finish banner.
  LogProc = &Capture;
  appended.clear();
  steps();
  FinishLogPrint();
  // FinishLogPrint leaves the raise hook installed.
  SetRaiseHook(nullptr);
  StartDir = previousStartDir;
  // Leaves the folder before dir is destroyed; Windows does not delete a current directory.
  std::filesystem::current_path(previousDir);
  std::vector<std::string> messages;
  for (const std::string& record : appended) {
    // Finds the line end after the date line, the first one followed by the two-space indent, and
    // skips these four characters. With a date line of 30 characters it is found at 32, so the
    // message starts at 36.
    const std::size_t start = record.find("\r\n  ", 2) + 4;
    messages.push_back(record.substr(start, record.find("\r\n", start) - start));
  }
  return messages;
}

void RaiseAndCatch(const char* message, uint8_t options = kLogOnRaise) {
  try {
    Raise(EError::Create(message).SetRaiseOptions(options));
  } catch (const EError&) {
  }
}

}  // namespace

TEST(HeldLogRecords, ReachTheLogInTheirOrderWhenAppendedOrNever) {
  struct Case {
    const char* name;
    void (*steps)();
    std::vector<std::string> logged;
  };
  const Case cases[] = {
      {"appended after a later record",
       [] {
         RaiseAndCatch("1");
         // Outlives the hold, which keeps a pointer to its records.
         tHeldLogRecords held;
         {
           tLogRecordHold hold(held);
           RaiseAndCatch("2");
           RaiseAndCatch("3");
           RaiseAndCatch("not logged on raise", 0);
         }
         // The hold has ended, so this record goes straight to the log, ahead of the two still
         // held.
         RaiseAndCatch("4");
         held.Append();
         held.Append();  // appended once
       },
       {"1.", "4.", "2.", "3."}},
      {"dropped",
       [] {
         {
           tHeldLogRecords held;
           // Declared after held, so it is destroyed first and no raise can reach a dead vector.
           tLogRecordHold hold(held);
           RaiseAndCatch("held");
         }
         RaiseAndCatch("after");
       },
       {"after."}},
      {"nested holds",
       [] {
         tHeldLogRecords outer, inner;
         {
           tLogRecordHold outerHold(outer);
           RaiseAndCatch("outer 1");
           {
             tLogRecordHold innerHold(inner);
             RaiseAndCatch("inner");
           }
           // Goes to outer again, because the end of innerHold restored the previous target.
           RaiseAndCatch("outer 2");
         }
         // The order of the Append calls decides, not that of the raises: "inner" was raised
         // between the two outer errors yet comes first.
         inner.Append();
         outer.Append();
       },
       {"inner.", "outer 1.", "outer 2."}},
  };
  for (const Case& c : cases) EXPECT_EQ(LoggedMessages(c.steps), c.logged) << c.name;
}
