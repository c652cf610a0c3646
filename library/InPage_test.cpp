#include "library/InPage.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "library/Cp866.h"
#include "library/Platform.h"

namespace {

struct ProcessEnded {
  int Code;
};

[[noreturn]] void EndProcess(int code) {
  throw ProcessEnded{code};
}

struct RaisedError {
  std::string ClassName;
  std::string Message;
  const void* Address;
};

std::vector<RaisedError> raised;
tInPageFault* faultToRepeat = nullptr;

void RecordRaise(const ESException& error) {
  raised.push_back({error.ClassName(), error.Message, error.RaiseAddress});
  // A second fault while the first one is being recorded.
  if (faultToRepeat != nullptr) faultToRepeat->Fault(error.RaiseAddress);
}

const char kProgramPage[] = "a page of the program itself";

class InPageFault : public ::testing::Test {
 protected:
  void SetUp() override {
    raised.clear();
    faultToRepeat = nullptr;
    SetRaiseHook(&RecordRaise);
  }
  void TearDown() override { SetRaiseHook(nullptr); }

  // The exit code the fault ended the process with, or -1 when it returned.
  static int ExitCodeOf(tInPageFault& fault, const void* address) {
    try {
      fault.Fault(address);
    } catch (const ProcessEnded& ended) {
      return ended.Code;
    }
    return -1;
  }
};

}  // namespace

TEST_F(InPageFault, IsRecordedShownAndEndsTheProcess) {
  tInPageFault fault(&EndProcess);
  testing::internal::CaptureStdout();
  int code = ExitCodeOf(fault, kProgramPage);
  std::string shown = testing::internal::GetCapturedStdout();

  EXPECT_EQ(code, 233);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].ClassName, "EExternalException");
  EXPECT_EQ(raised[0].Message, InPageMessage());
  EXPECT_EQ(raised[0].Address, static_cast<const void*>(kProgramPage));
  EXPECT_TRUE(InPageMessage().ends_with(Ru<"Выполнение программы будет прервано.">()));
  EXPECT_TRUE(
      shown.ends_with(ErrorDescription(EExternalException(InPageMessage()), kProgramPage) + "\r\n"))
      << shown;

  // Any later fault ends the process at once, with nothing more recorded.
  EXPECT_EQ(ExitCodeOf(fault, kProgramPage), 233);
  EXPECT_EQ(raised.size(), 1u);
}

TEST_F(InPageFault, AFaultWhileRecordingEndsTheProcessAtOnce) {
  tInPageFault fault(&EndProcess);
  faultToRepeat = &fault;
  testing::internal::CaptureStdout();
  int code = ExitCodeOf(fault, kProgramPage);
  std::string shown = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 233);
  EXPECT_EQ(raised.size(), 1u);
  EXPECT_EQ(shown, "") << "the error was shown although the second fault came first";
}

TEST_F(InPageFault, FaultsOutsideTheProgramAreNotOurs) {
  tInPageFault fault(&EndProcess);
  int onTheStack = 0;
  std::vector<char> onTheHeap(64);
  for (const void* address :
       {static_cast<const void*>(&onTheStack), static_cast<const void*>(onTheHeap.data()),
        static_cast<const void*>(nullptr)}) {
    EXPECT_FALSE(platform::InProgramImage(address, 1));
    EXPECT_EQ(ExitCodeOf(fault, address), -1);
  }
  EXPECT_TRUE(raised.empty());
  // Having let those pass, the handler still takes a fault of its own pages.
  testing::internal::CaptureStdout();
  EXPECT_EQ(ExitCodeOf(fault, kProgramPage), 233);
  testing::internal::GetCapturedStdout();
}

TEST(ProgramImage, HoldsTheProgramsCodeAndDataOnly) {
  static int programData = 1;
  EXPECT_TRUE(platform::InProgramImage(kProgramPage, sizeof kProgramPage));
  EXPECT_TRUE(platform::InProgramImage(&programData, sizeof programData));
  EXPECT_TRUE(platform::InProgramImage(&typeid(ESException), sizeof(void*)));
  int onTheStack = 0;
  EXPECT_FALSE(platform::InProgramImage(&onTheStack, 1));
  // A range that runs off the end of the address space is never inside.
  EXPECT_FALSE(platform::InProgramImage(kProgramPage, SIZE_MAX));
}

namespace {

// A bus error at address, reported the way the system reports a page that
// cannot be read.
void ReportBusError(const void* address) {
  siginfo_t info{};
  info.si_signo = SIGBUS;
  info.si_code = BUS_ADRERR;
  info.si_addr = const_cast<void*>(address);
  ::syscall(SYS_rt_sigqueueinfo, ::getpid(), SIGBUS, &info);
}

}  // namespace

TEST(InPageHandler, ABusErrorOfTheProgramEndsItWith233) {
  EXPECT_EXIT(
      {
        InstallInPageHandler();
        ReportBusError(kProgramPage);
      },
      testing::ExitedWithCode(233), "");
  // A bus signal that another process sends is no unreadable page.
  EXPECT_EXIT(
      {
        InstallInPageHandler();
        ::kill(::getpid(), SIGBUS);
      },
      testing::KilledBySignal(SIGBUS), "");
}
