// The program: the support units start before the check run and end after
// it, and the leak report's final hook runs after everything else.

#include <cstdlib>

#include "check/ReportPrinter.h"
#include "check/Run.h"
#include "library/Console.h"
#include "library/Errors.h"
#include "library/FileInfo.h"
#include "library/HMemTest.h"
#include "library/LogPrint.h"

namespace {

// Registered before any static object of the program is constructed, so it
// runs after the last of them is destroyed: only then is every block that is
// still allocated a leak.
[[gnu::constructor(101)]] void RegisterFinalHook() {
  std::atexit(&RunFinalHook);
}

// A unit started on creation and finished on destruction, also when an
// error passes.
class tUnit {
 public:
  tUnit(void (*start)(), void (*finish)()) : finish_(finish) { start(); }
  ~tUnit() { finish_(); }
  tUnit(const tUnit&) = delete;
  tUnit& operator=(const tUnit&) = delete;

 private:
  void (*finish_)();
};

}  // namespace

int main() {
  StartSupportUnit();
  try {
    tUnit logPrint(&StartLogPrint, &FinishLogPrint);
    tUnit leakReport(&StartHMemTest, &FinishHMemTest);
    tReportPrinter report(Console::Out(), ExactReportStyle());
    return RunChecker(report);
  } catch (const ESException& error) {
    // Only a unit's start-up gets here: the run handles its own errors.
    ShowError(error, Console::Out());
    return 1;
  }
}
