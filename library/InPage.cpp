#include "library/InPage.h"

#include "library/Console.h"
#include "library/Cp866.h"
#include "library/Platform.h"

std::string InPageMessage() {
  return std::string(Ru<"Системе не удалось обеспечить программе доступ к области памяти.\r\n"
                        "Ошибка могла возникнуть например при разрыве локальной сети,\r\n"
                        "если программа находится на сетевом диске.\r\n"
                        "Выполнение программы будет прервано.">());
}

void tInPageFault::Fault(const void* address) {
  if (reporting_) exit_(InPageExitCode);
  if (!platform::InProgramImage(address, 1)) return;
  reporting_ = true;
  EExternalException error(InPageMessage());
  error.RaiseAddress = address;
  NotifyRaise(error);
  ShowError(error, Console::Out());
  exit_(InPageExitCode);
}

namespace {

tInPageFault programFault(&platform::ExitProcess);

void OnProgramBusError(const void* address) {
  programFault.Fault(address);
}

}  // namespace

void InstallInPageHandler() {
  // The handler must not be the first to look up the program's segments.
  platform::InProgramImage(nullptr, 0);
  platform::OnBusError(&OnProgramBusError);
}
