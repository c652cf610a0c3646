#pragma once
// A page of the program itself that cannot be read — typically because the
// program was started from a network drive that went away — ends the run
// with InPageExitCode, after the error has been written to the run log and
// the console. Nothing can go on once the program's own code is gone.

#include <string>

#include "library/Errors.h"

inline constexpr int InPageExitCode = 233;

// An error the system reported to the program, not one the program raised.
class EExternalException : public ESException {
 public:
  using ESException::ESException;
  const char* ClassName() const override { return "EExternalException"; }
};

// The message of the error.
std::string InPageMessage();

// What a bus error leads to. The process exit is passed in, so that the path
// can be driven without ending the process.
class tInPageFault {
 public:
  using ExitFunction = void (*)(int code);
  explicit constexpr tInPageFault(ExitFunction exitProcess) : exit_(exitProcess) {}

  // A fault at address. On one of the program's own pages the error is
  // recorded (through the raise hook) and shown, and the process ends with
  // InPageExitCode; a fault while that happens ends it at once. A fault
  // elsewhere is not ours: it returns and takes its default course.
  void Fault(const void* address);

 private:
  ExitFunction exit_;
  bool reporting_ = false;
};

// Routes the program's bus errors to a tInPageFault that ends the process.
void InstallInPageHandler();
