#pragma once
// The run log: a text file named after the program, in StartDir (the
// directory the program was started in, or the mod folder it checks). Each run appends the records
// of the errors raised during it, framed by a start banner and a finish banner. The checker never
// writes to it: entries arrive through LogProc from the raise hook, and a log
// that ends up empty is deleted.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "library/Errors.h"
#include "library/FileInfo.h"
#include "library/Platform.h"

// The full name of the log; its bare name when the full one does not fit
// (the start-up directory stays current). A fixed buffer, because the leak
// report reopens the log after every object of the program, strings
// included, is gone.
inline constexpr std::size_t LogFileNameSize = 4096;
extern char LogFileName[LogFileNameSize];

// Appends one text to the log; empty while no log is open.
using LogProcFunction = void (*)(std::string_view text);
extern LogProcFunction LogProc;
// True until the start banner has been written in this run.
extern bool BannerPending;

// Opens the log for appending (creating it when missing, keeping what it
// holds; other runs may append at the same time; a link is not followed),
// sets LogProc and installs the raise hook. A run asked to stop (Ctrl-C, a
// termination request, a lost reader of its output) then still gets the
// finish banner when it wrote to the log, and an empty log is removed.
// Raises the stream error when the log cannot be opened, also when it has
// another name or is one of `inputs`, the files the run reads, which its
// entries would change.
void StartLogPrint(const std::vector<platform::tFileIdentity>& inputs = {});
// Clears LogProc, appends the finish banner when an entry was written and
// nobody else will, closes the log and deletes it when it is empty and no
// other run has it open.
void FinishLogPrint();

// The records of raised errors kept back from the log for a while, in the
// order of their raises. A record is composed when its error is raised, its
// date and time included, whether it reaches the log then or later.
class tHeldLogRecords {
 public:
  // Appends the records held, in order, and forgets them. Records never
  // appended are dropped with this object.
  void Append();

 private:
  friend class tLogRecordHold;
  std::vector<std::string> records_;
};

// While it lives, the record of every error raised on this thread goes to
// the given records instead of the log; the hold it was made inside, if any,
// holds again when it ends.
class tLogRecordHold {
 public:
  explicit tLogRecordHold(tHeldLogRecords& records);
  ~tLogRecordHold();
  tLogRecordHold(const tLogRecordHold&) = delete;
  tLogRecordHold& operator=(const tLogRecordHold&) = delete;

 private:
  std::vector<std::string>* outer_;
};

// Appends an entry composed ahead, with the start banner first when the run
// had not written to the log yet, in one write and without allocating: safe
// in a signal handler. For the errors that a signal handler records.
void AppendPreparedEntry(std::string_view entry);

// StartDir with the program's name, its extension replaced by ".log".
std::string LogFileNameFor(const std::string& startDir, const TFileVersionInfo& info);

// The banners, from the values given.
std::string StartBanner(const TFileVersionInfo& info, std::string_view programFile,
                        int32_t startDate, int32_t startTime, uint32_t process, uint32_t thread);
std::string FinishBanner(int32_t date, int32_t time, uint32_t process, uint32_t thread);
// The banners of this run: the start-up values, the finish now.
std::string StartBanner();
std::string FinishBanner();

// A text as the log receives it: every character 3 dropped, except that one
// right after a CR becomes LF; every lone CR and lone LF made a CR LF pair.
std::string PrepareLogText(std::string_view text);

// The record of a raised error: its date line, its description indented by
// two spaces, and the process line.
std::string ComposeErrorRecord(const ESException& error, const platform::tLocalTime& now,
                               uint32_t process, uint32_t thread);
