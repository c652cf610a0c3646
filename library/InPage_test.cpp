#include "library/InPage.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>

#include <regex>
#include <string>
#include <vector>

#include "library/Cp866.h"
#include "library/Format.h"
#include "library/LogPrint.h"
#include "library/Platform.h"

namespace {

const char kProgramPage[] = "a page of the program itself";
const void* kProgramPageAddress() { return kProgramPage; }

struct ProcessEnded {
  int Code;
};

[[noreturn]] void EndProcess(int code) {
  throw ProcessEnded{code};
}

std::string logged, shown;
tInPageFault* faultToRepeat = nullptr;

void ToLog(std::string_view bytes) {
  logged += bytes;
  // A second fault while the first one is being recorded.
  if (faultToRepeat != nullptr) faultToRepeat->Fault(kProgramPageAddress());
}
void ToConsole(std::string_view bytes) { shown += bytes; }

class InPageFault : public ::testing::Test {
 protected:
  void SetUp() override {
    logged.clear();
    shown.clear();
    faultToRepeat = nullptr;
    fault_.Prepare();
  }

  // The exit code the fault ended the process with, or -1 when it returned.
  int ExitCodeOf(const void* address) {
    try {
      fault_.Fault(address);
    } catch (const ProcessEnded& ended) {
      return ended.Code;
    }
    return -1;
  }

  tInPageFault fault_{&EndProcess, &ToLog, &ToConsole};
};

// The texts as the raise hook and ShowError would have composed them for
// the error raised at address, with the date and time of the record masked.
EExternalException TheError() {
  EExternalException error(InPageMessage());
  error.OSErrorCode = 0;
  error.OSErrorText.clear();
  return error;
}

std::string MaskedTime(std::string text) {
  static const std::regex dateTime("\\d\\d/\\d\\d/\\d{4}|\\d\\d:\\d\\d:\\d\\d");
  return std::regex_replace(text, dateTime, "#");
}

}  // namespace

TEST_F(InPageFault, IsRecordedShownAndEndsTheProcess) {
  const void* address = kProgramPageAddress();
  platform::RecordOsError(5);  // composed ahead, the texts show no later system error
  EXPECT_EQ(ExitCodeOf(address), 233);
  platform::RecordOsError(0);

  EXPECT_TRUE(InPageMessage().ends_with(Ru<"Выполнение программы будет прервано.">()));
  EExternalException error = TheError();
  error.RaiseAddress = address;
  EXPECT_EQ(MaskedTime(logged),
            MaskedTime(PrepareLogText(ComposeErrorRecord(error, platform::Now(),
                                                          platform::ProcessId(),
                                                          platform::ThreadId()))));
  EXPECT_EQ(shown, ErrorDescription(error, address) + "\r\n");
  // The record is stamped with the moment of the fault.
  EXPECT_NE(logged.find(Format("%2.2d/", {platform::Now().Day})), std::string::npos) << logged;

  // Any later fault ends the process at once, with nothing more written.
  logged.clear();
  shown.clear();
  EXPECT_EQ(ExitCodeOf(address), 233);
  EXPECT_EQ(logged + shown, "");
}

TEST_F(InPageFault, AFaultWhileRecordingEndsTheProcessAtOnce) {
  faultToRepeat = &fault_;
  EXPECT_EQ(ExitCodeOf(kProgramPageAddress()), 233);
  EXPECT_NE(logged, "");
  EXPECT_EQ(shown, "") << "the error was shown although the second fault came first";
}

TEST_F(InPageFault, FaultsOutsideTheProgramAreNotOurs) {
  int onTheStack = 0;
  std::vector<char> onTheHeap(64);
  for (const void* address :
       {static_cast<const void*>(&onTheStack), static_cast<const void*>(onTheHeap.data()),
        static_cast<const void*>(nullptr)}) {
    EXPECT_FALSE(platform::InProgramImage(address, 1));
    EXPECT_EQ(ExitCodeOf(address), -1);
  }
  EXPECT_EQ(logged + shown, "");
  // Having let those pass, the handler still takes a fault of its own pages.
  EXPECT_EQ(ExitCodeOf(kProgramPageAddress()), 233);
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

TEST(InPageHandler, ABusErrorOfTheProgramEndsItWith233) {
  EXPECT_EXIT(
      {
        InstallInPageHandler();
        platform::RaiseBusError(kProgramPage);
      },
      testing::ExitedWithCode(233), "");
}

TEST(InPageHandler, OtherBusErrorsTakeTheirDefaultCourse) {
#ifdef _WIN32
  std::vector<char> onTheHeap(64);
  // The process ends with the status of the error, as without the handler.
  EXPECT_EXIT(
      {
        InstallInPageHandler();
        platform::RaiseBusError(onTheHeap.data());
      },
      testing::ExitedWithCode(static_cast<int>(0xC0000006)), "");
#else
  // A bus signal that another process sends is no unreadable page.
  EXPECT_EXIT(
      {
        InstallInPageHandler();
        std::raise(SIGBUS);
      },
      testing::KilledBySignal(SIGBUS), "");
#endif
}
