/*
 * Builds the program's exceptions, reports them to a hook and prints them. The Create functions
 * format a message, and the ESException constructor adds the state of the system at that moment.
 * NotifyRaise passes an error to the single hook set with SetRaiseHook, and ShowError writes the
 * text from ErrorDescription to the console it is given.
 */
#include "library/Errors.h"

#include "library/Console.h"
#include "library/Cp866.h"
#include "library/Platform.h"

namespace {

RaiseHook raiseHook = nullptr;

std::string FileNameOnly(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Both facts are read at construction, so build the error where it is raised: current_exception is
// non-null only while a handler is running, and later system calls may change the last error code.
// Code 0 leaves OSErrorText unset.
ESException::ESException(std::string message)
    : Message(std::move(message)),
      RaisedInHandler(std::current_exception() != nullptr),
      OSErrorCode(platform::LastOsError()) {
  if (OSErrorCode != 0) OSErrorText = OsErrorText(OSErrorCode);
}

EError::EError(std::string message) : ESException(std::move(message)) {}

// An empty message is replaced by a stock text. Logging starts switched off; SetRaiseOptions can
// turn it on.
EError EError::Create(std::string message) {
  EError error(message.empty() ? std::string(Ru<"Ошибка приложения: ">()) : std::move(message));
  error.LogOnRaise = false;
  return error;
}

EError EError::CreateFmt(std::string_view format, std::initializer_list<tFormatArg> args) {
  return Create(Format(format, args));
}

EError EError::CreateFmt(const tMessage& text, std::span<const tFormatArg> args) {
  EError error = Create(Format(text.Ru, args));
  // Only the address is kept, so the tMessage must outlive the error. The arguments below are
  // stored in the error itself, texts as strings of their own.
  error.Text = &text;
  for (const tFormatArg& arg : args) {
    if (arg.IsNumber())
      error.Args.emplace_back(arg.Number());
    else
      error.Args.emplace_back(std::string(arg.Text()));
  }
  tPositionArgs position = PositionArgsOf(text.Ru);
  // The line number is taken from the argument right after the file, so both must be present: with
  // File at 1, two arguments are too few and no position is set.
  if (position.File >= 0 && static_cast<std::size_t>(position.File + 1) < args.size()) {
    error.At(args[position.File].Text(), static_cast<int32_t>(args[position.File + 1].Number()));
  }
  return error;
}

EError& EError::At(std::string_view file, int32_t line) {
  File = file;
  Line = line;
  return *this;
}

EError& EError::Covering(const tTextRange& range) {
  Range = range;
  return *this;
}

EError& EError::SetRaiseOptions(uint8_t options) {
  // Only this bit is read, and leaving it out switches logging off.
  LogOnRaise = (options & kLogOnRaise) != 0;
  return *this;
}

std::string OsErrorText(int32_t code) {
  std::string text = Utf8ToCp866(platform::OsErrorMessage(code));
  // The cast matters: where char is signed, Russian letters in code page 866 are negative and
  // would be stripped as if they were control characters.
  while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.'))
    text.pop_back();
  return Format(Ru<"(код: %d) %s">(), {code, text});
}

void SetRaiseHook(RaiseHook hook) {
  raiseHook = hook;
}

void NotifyRaise(const ESException& error) {
  if (error.LogOnRaise && raiseHook != nullptr) raiseHook(error);
}

std::string ErrorDescription(const ESException& error, const void* address) {
  std::string text = error.Message;
  // Adds a full stop unless the message is empty or already ends in one, with or without a line
  // end.
  if (!text.empty() && !text.ends_with(".") && !text.ends_with(".\r\n")) text += '.';
  text += "\r\n";
  text += Ru<"Служебная информация:">();
  text += "\r\n";
  text += Format(Ru<"  Исключение %s в модуле %s по адресу %p.">(),
                 {error.ClassName(), FileNameOnly(platform::ModuleFileName()),
                  reinterpret_cast<const void*>(platform::ModuleRelativeAddress(address))});
  text += "\r\n";
  if (!error.OSErrorText.empty()) {
    text += Format(Ru<"  Последняя ошибка ОС - %s">(), {error.OSErrorText});
    text += "\r\n";
  }
  if (error.RaisedInHandler) {
    text += Ru<"  Исключение возникло при обработке ошибки.">();
    text += "\r\n";
  }
  // The cut counts bytes, and each code page 866 character is one byte, so none is split. It may
  // drop the final line end; ShowError writes another.
  if (text.size() > 1023) text.resize(1023);
  return text;
}

void ShowError(const ESException& error, tConsole& console) {
  // Sends out earlier console text before the description is built; the last flush keeps the error
  // from waiting in the buffer.
  console.Flush();
  std::string text = ErrorDescription(error, error.RaiseAddress);
  std::erase(text, '\3');
  console.Write(text);
  console.WriteLine();
  console.Flush();
}
