/*
 * Composes the log record and console text of an in-page error at start-up and cuts each in two
 * where the address stands. A fault in the program's image then overwrites the date and time in
 * place, joins the halves around the real address, writes the log before the console and exits.
 * Prepare has to come before Fault, which relies on its texts, offsets and base address.
 */
#include "library/InPage.h"

#include "library/Cp866.h"
#include "library/Format.h"
#include "library/LogPrint.h"
#include "library/Platform.h"

std::string InPageMessage() {
  return std::string(Ru<"Системе не удалось обеспечить программе доступ к области памяти.\r\n"
                        "Ошибка могла возникнуть например при разрыве локальной сети,\r\n"
                        "если программа находится на сетевом диске.\r\n"
                        "Выполнение программы будет прервано.">());
}

namespace {

// An address of the program's own image, to compose the texts with.
const char kAnchor[] = "in-page";

// Splits text at the address shown after "по адресу ".
template <std::size_t N>
void SplitAtAddress(const std::string& text, const std::string& shownAddress, tFixedText<N>& head,
                    tFixedText<N>& tail) {
  // The search includes the words before the address, so equal digits elsewhere do not match. With
  // the marker at 40, a 10-byte lead-in and an 8-byte address, at is 40 + 18 - 8 = 50, and the
  // tail starts at 58.
  std::string marker = std::string(Ru<"по адресу ">()) + shownAddress;
  std::size_t at = text.find(marker) + marker.size() - shownAddress.size();
  head.Clear();
  head.Add(std::string_view(text).substr(0, at));
  tail.Clear();
  tail.Add(std::string_view(text).substr(at + shownAddress.size()));
}

}  // namespace

void tInPageFault::Prepare() {
  EExternalException error(InPageMessage());
  error.OSErrorCode = 0;
  error.OSErrorText.clear();
  error.RaisedInHandler = false;
  error.RaiseAddress = kAnchor;
  uintptr_t relative = platform::ModuleRelativeAddress(kAnchor);
  // With the anchor at 0x405000 and a relative address of 0x5000, the base is 0x400000, and a
  // fault at 0x401234 is shown as 1234.
  programBase_ = reinterpret_cast<uintptr_t>(kAnchor) - relative;
  std::string shownAddress = Format("%p", {reinterpret_cast<const void*>(relative)});

  platform::tLocalTime now = platform::Now();
  std::string record =
      PrepareLogText(ComposeErrorRecord(error, now, platform::ProcessId(), platform::ThreadId()));
  SplitAtAddress(record, shownAddress, record_.Head, record_.Tail);
  // Searched in the finished record, with the same moment it was composed from. Both offsets are
  // later applied to the head, so date and time must stand before the address.
  recordDate_ = record.find(Format("%2.2d/%2.2d/%4.4d", {now.Day, now.Month, now.Year}));
  recordTime_ =
      record.find(Format("%2.2d:%2.2d:%2.2d", {now.Hour, now.Minute, now.Second}), recordDate_);

  std::string description = ErrorDescription(error, kAnchor);
  std::erase(description, '\3');
  SplitAtAddress(description + "\r\n", shownAddress, description_.Head, description_.Tail);
}

void tInPageFault::Write(WriteFunction to, const tAddressed& text, uintptr_t address) {
  // A buffer on the stack with room for both halves and the address, since a fault may interrupt
  // an allocation.
  tFixedText<2 * TextSize + 32> whole;
  whole.Add(text.Head.View());
  whole.AddHex(address, 8);
  whole.Add(text.Tail.View());
  to(whole.View());
}

void tInPageFault::Fault(const void* address) {
  // Tested before the address, so that a second fault during the report ends the process wherever
  // it lies.
  if (reporting_) exit_(InPageExitCode);
  if (!platform::InProgramImage(address, 1)) return;
  reporting_ = true;
  uintptr_t relative = reinterpret_cast<uintptr_t>(address) - programBase_;
  platform::tLocalTime now = platform::NowInSignalHandler();
  StampDate(record_.Head.Data() + recordDate_, now);
  StampTime(record_.Head.Data() + recordTime_, now);
  Write(toLog_, record_, relative);
  Write(toConsole_, description_, relative);
  exit_(InPageExitCode);
}

namespace {

void WriteToStdout(std::string_view bytes) {
  platform::WriteStdout(bytes.data(), bytes.size());
}

tInPageFault programFault(&platform::ExitProcess, &AppendPreparedEntry, &WriteToStdout);

void OnProgramBusError(const void* address) {
  programFault.Fault(address);
}

}  // namespace

void InstallInPageHandler() {
  // The handler must not be the first to look up the program's segments.
  platform::InProgramImage(nullptr, 0);
  programFault.Prepare();
  // Comes last, so that no fault reaches the handler before its texts are ready.
  platform::OnBusError(&OnProgramBusError);
}
