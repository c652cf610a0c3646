#include "check/Run.h"

#include "check/Report.h"
#include "library/Console.h"
#include "library/Errors.h"

namespace {

// The main procedure: everything it creates is freed on the way out, also
// when an error ends it.
void MainProcedure() { PrintSections(); }

}  // namespace

int RunChecker() {
  try {
    MainProcedure();
  } catch (const ESException& error) {
    ShowError(error);
    return 1;
  }
  Console::Out().Flush();
  return 0;
}
