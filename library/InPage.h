#pragma once
// A page of the program itself that cannot be read — typically because the
// program was started from a network drive that went away — ends the run
// with InPageExitCode, after the error has been written to the run log and
// the console. Nothing can go on once the program's own code is gone.
//
// The fault arrives in a signal handler, possibly in the middle of an
// allocation: so the record and the description are composed at start-up
// around a place for the fault's address, and a fault only fills in the
// address, the date and the time, and writes. Composed ahead, they show no
// system error and no error being handled at the time of the fault, and
// console output still pending in the buffer stays unwritten.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "library/Errors.h"
#include "library/FixedText.h"

inline constexpr int InPageExitCode = 233;

// An error the system reported to the program, not one the program raised.
class EExternalException : public ESException {
 public:
  using ESException::ESException;
  const char* ClassName() const override { return "EExternalException"; }
};

// The message of the error.
std::string InPageMessage();

// What a bus error leads to. Where the texts go and how the process ends are
// passed in, so that the path can be driven without ending the process; all
// three must be safe in a signal handler.
class tInPageFault {
 public:
  using ExitFunction = void (*)(int code);
  using WriteFunction = void (*)(std::string_view bytes);
  tInPageFault(ExitFunction exitProcess, WriteFunction toLog, WriteFunction toConsole)
      : exit_(exitProcess), toLog_(toLog), toConsole_(toConsole) {}

  // Composes the log record and the console description; before any fault.
  void Prepare();
  // A fault at address. On one of the program's own pages the error is
  // recorded and shown, and the process ends with InPageExitCode; a fault
  // while that happens ends it at once. A fault elsewhere is not ours: it
  // returns and takes its default course.
  void Fault(const void* address);

 private:
  static constexpr std::size_t TextSize = 4096;
  // A text with the fault's address to go between Head and Tail.
  struct tAddressed {
    tFixedText<TextSize> Head, Tail;
  };
  void Write(WriteFunction to, const tAddressed& text, uintptr_t address);

  ExitFunction exit_;
  WriteFunction toLog_, toConsole_;
  bool reporting_ = false;
  uintptr_t programBase_ = 0;  // what module-relative addresses count from
  tAddressed record_, description_;
  std::size_t recordDate_ = 0, recordTime_ = 0;  // where they stand in the record's head
};

// Prepares the texts and routes the program's bus errors to a tInPageFault
// that writes to the run log and standard output and ends the process.
void InstallInPageHandler();
