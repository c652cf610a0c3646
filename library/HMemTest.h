#pragma once
// The leak report. At the very end of the process, after every object of the
// program is gone, the blocks still allocated are dumped into the run log,
// and two summary lines go to the console when any memory is still
// allocated. Everything written then is composed in fixed buffers, because
// an allocation at that point would itself be a live block.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "library/Collections.h"
#include "library/LiveBlocks.h"
#include "library/Platform.h"

// The report's state; the banners are prepared ahead in fixed buffers.
class tHIMT : public tSObject {
 public:
  static constexpr std::size_t TextSize = 1024;
  char StartText[TextSize] = {};
  char FinishText[TextSize] = {};
  platform::FileHandle LogHandle = platform::kNoFile;
  int32_t OwnSize = 0;         // what creating this object added to the heap's byte count
  bool HeaderPending = false;  // the dump's header has not been written yet
  bool LogUntouched = false;   // nothing was written to the log in this run
};

// Where the report's texts go. Writing must not allocate.
class tByteSink {
 public:
  virtual void Write(std::string_view bytes) = 0;

 protected:
  ~tByteSink() = default;
};

// The class name of the object of this program that block holds, when its
// first word identifies one of the program's polymorphic classes; else empty.
// The name is written into buffer.
inline constexpr std::size_t ClassNameSize = 256;
std::string_view ClassNameOf(const void* block, std::size_t size, char (&buffer)[ClassNameSize]);

// One block of the dump: its address and class name, then its bytes in lines
// of 16, each byte as two hexadecimal digits and a blank, one more blank
// after the line's last byte, and the same bytes as they are.
void WriteBlockDump(tByteSink& sink, const void* block, std::size_t size);

// Reopens the log named logFileName at its end and dumps every live block of
// heap except report itself, with the start banner first when the run had not
// written to the log. Appends the finish banner when the run wrote anything;
// deletes a log that is still empty.
void DumpLiveBlocks(const tLiveBlocks& heap, tHIMT& report, const char* logFileName);

// The two console lines about unfreed memory; nothing when bytes is 0.
void WriteLeakSummary(tByteSink& sink, int64_t blocks, int64_t bytes);

// Installs the final hook before the one installed so far, and creates the
// report object when the run log is open. Runs after the run log has started.
void StartHMemTest();
// Prepares the finish banner and takes the finish banner's duty from the run log.
void FinishHMemTest();
// The final hook: the dump, then the console summary. Runs after every other
// object of the program has been destroyed.
void RunFinalHook();
