/*
 * Checks how errors are made, described and raised, with the shown texts compared in code page
 * 866. The layout tests pass through Created, which controls the system error an exception picks
 * up, and Described, which swaps the one line that depends on the test binary for a fixed mark.
 * The raise test installs a hook shared by the whole process and removes it again at the end.
 */
#include "library/Errors.h"

#include <gtest/gtest.h>

#include "library/Cp866.h"
#include "library/Platform.h"

namespace {

// The description with the variable service line replaced by a fixed one.
std::string Described(const ESException& error) {
  std::string text = ErrorDescription(error, nullptr);
  std::string module = platform::ModuleFileName();
  module = module.substr(module.find_last_of(platform::PathSeparator()) + 1);
  std::string service =
      Format(Ru<"  Исключение %s в модуле %s по адресу 00000000.\r\n">(), {error.ClassName(), module});
  // When the expected line is not found the text stays whole, so the comparison fails and prints
  // the full description.
  std::size_t at = text.find(service);
  if (at != std::string::npos) text.replace(at, service.size(), "<service>\r\n");
  return text;
}

EError Created(const char* utf8Message, int32_t osError) {
  // The constructor copies the last system error, so it has to be recorded before Create; the
  // reset to 0 keeps it out of errors made later.
  platform::RecordOsError(osError);
  EError error = EError::Create(Utf8ToCp866(utf8Message));
  platform::RecordOsError(0);
  return error;
}

}  // namespace

TEST(Errors, DescriptionLayouts) {
  const std::string info = Utf8ToCp866("Служебная информация:") + "\r\n<service>\r\n";
  struct Case {
    const char* message;
    int32_t osError;
    std::string expected;
  };
  // A stop is added even after "!", but not after a final stop or line break; the line break that
  // follows comes in either case, so a message ending in one shows an empty line.
  const Case cases[] = {
      {"", 0, Utf8ToCp866("Ошибка приложения: .\r\n") + info},
      {"Готово.", 0, Utf8ToCp866("Готово.\r\n") + info},
      {"Стоп!", 0, Utf8ToCp866("Стоп!.\r\n") + info},
      {"Две строки.\r\n", 0, Utf8ToCp866("Две строки.\r\n\r\n") + info},
      {"Нет файла", 2,
       Utf8ToCp866("Нет файла.\r\n") + info +
           Format(Ru<"  Последняя ошибка ОС - %s\r\n">(), {OsErrorText(2)})},
  };
  for (const Case& c : cases) EXPECT_EQ(Described(Created(c.message, c.osError)), c.expected);
}

TEST(Errors, OsErrorTextHasNoTrailingStop) {
  std::string text = OsErrorText(2);
  EXPECT_TRUE(text.starts_with(Utf8ToCp866("(код: 2) "))) << text;
  EXPECT_NE(text.back(), '.');
  EXPECT_GT(static_cast<unsigned char>(text.back()), ' ');
}

TEST(Errors, RaiseOptionsAndHandlerFlag) {
  EError plain = EError::Create("x");
  EXPECT_FALSE(plain.LogOnRaise);
  EXPECT_TRUE(EError::Create("x").SetRaiseOptions(kLogOnRaise).LogOnRaise);
  EXPECT_FALSE(plain.RaisedInHandler);
  try {
    // This throws a copy, and inner is created while that copy is being handled, which is what
    // sets its flag.
    throw plain;
  } catch (const EError&) {
    EError inner = EError::Create("y");
    EXPECT_TRUE(inner.RaisedInHandler);
    EXPECT_NE(ErrorDescription(inner, nullptr).find(Ru<"  Исключение возникло при обработке ошибки.\r\n">()),
              std::string::npos);
  }
}

TEST(Errors, RaiseNotifiesTheHookAndKeepsTheSite) {
  // Static, because a lambda converted to a plain function pointer cannot capture a local.
  static int logged = 0;
  SetRaiseHook([](const ESException&) { ++logged; });
  // Both errors are thrown and caught, but only the one with kLogOnRaise reaches the hook, so the
  // count ends at 1.
  for (uint8_t options : {uint8_t{0}, kLogOnRaise}) {
    try {
      Raise(EError::CreateFmt("%s", {"z"}).SetRaiseOptions(options));
    } catch (const EError& error) {
      EXPECT_NE(error.RaiseAddress, nullptr);
      EXPECT_EQ(error.Message, "z");
    }
  }
  SetRaiseHook(nullptr);
  EXPECT_EQ(logged, 1);
}
