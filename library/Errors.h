#pragma once
// The error classes of the checker and the way an error is shown.
//
// Every problem is an exception. A raise site creates the error and hands it
// to Raise, which notes where it was raised, passes it to the raise hook (the
// run log records it there) and throws it. The message comes from an entry of
// a message list (library/Messages.h), so that it has its English twin:
//
//   Raise(EError::CreateFmt(kUnknownWord, {word, fileName, line}).SetRaiseOptions(kLogOnRaise));

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "library/Format.h"
#include "library/Messages.h"
#include "library/TextRange.h"

class tConsole;

// An argument a message was made with, kept so that the message can be shown
// again in another language or encoding.
using tMessageArg = std::variant<std::string, int64_t>;

class ESException : public std::exception {
 public:
  // Sets LogOnRaise, notes whether another error is being handled, and keeps
  // the code and text of the last failed system call.
  explicit ESException(std::string message);

  virtual const char* ClassName() const { return "ESException"; }
  const char* what() const noexcept override { return Message.c_str(); }

  std::string Message;
  bool LogOnRaise = true;
  std::string OSErrorText;
  bool RaisedInHandler = false;
  int32_t OSErrorCode = 0;
  const void* RaiseAddress = nullptr;

  // What the message was made of, when it came from a catalog entry.
  const tMessage* Text = nullptr;
  std::vector<tMessageArg> Args;
  // The file the error is about (as messages name it) and its line; an
  // empty file and line 0 when the error is about no script place.
  std::string File;
  int32_t Line = 0;
  // The script text the error is about, for the machine formats; its line
  // may differ from Line, which the message names (a value on the line
  // after its key). No columns when not known.
  tTextRange Range;
};

// A raise option: the run log records the error when it is raised.
inline constexpr uint8_t kLogOnRaise = 1;

class EError : public ESException {
 public:
  // An empty message becomes the default text; LogOnRaise is cleared.
  static EError Create(std::string message);
  static EError CreateFmt(std::string_view format, std::initializer_list<tFormatArg> args);
  // The Russian text of the entry filled in; the entry, the arguments and an
  // inline position are kept with the error.
  static EError CreateFmt(const tMessage& text, std::span<const tFormatArg> args);
  static EError CreateFmt(const tMessage& text, std::initializer_list<tFormatArg> args) {
    return CreateFmt(text, std::span<const tFormatArg>(args.begin(), args.size()));
  }
  // The raise options, a set of the flags below.
  EError& SetRaiseOptions(uint8_t options);
  // The script place the error is about, for a message whose position
  // argument is a ready text.
  EError& At(std::string_view file, int32_t line);
  // The script text the error is about, within the file it names.
  EError& Covering(const tTextRange& range);
  const char* ClassName() const override { return "EError"; }

 private:
  explicit EError(std::string message);
};

class ECollectionException : public ESException {
 public:
  using ESException::ESException;
  const char* ClassName() const override { return "ECollectionException"; }
};

class EStreamException : public ESException {
 public:
  EStreamException(std::string message, int32_t status, int32_t info)
      : ESException(std::move(message)), Status(status), Info(info) {}
  const char* ClassName() const override { return "EStreamException"; }
  int32_t Status;
  int32_t Info;
};

// "(код: %d) %s" with the system's text for code, in code page 866, its
// trailing blanks, control characters and full stops removed.
std::string OsErrorText(int32_t code);

// Called for every raised error whose LogOnRaise is set; the run log installs
// one. A hook must not throw.
using RaiseHook = void (*)(const ESException& error);
void SetRaiseHook(RaiseHook hook);
void NotifyRaise(const ESException& error);

template <class Error>
[[noreturn]] [[gnu::noinline]] void Raise(Error error) {
  // The return address may already belong to the next function, since
  // nothing follows a call that never returns; one byte back is the call.
  error.RaiseAddress = static_cast<const char*>(__builtin_return_address(0)) - 1;
  NotifyRaise(error);
  throw error;
}

// The text that shows an error: its message and the service lines.
std::string ErrorDescription(const ESException& error, const void* address);
// Writes the description to the console (pending output first), then an empty line.
void ShowError(const ESException& error, tConsole& console);
