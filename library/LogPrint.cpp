#include "library/LogPrint.h"

#include <cstring>

#include "library/Cp866.h"
#include "library/FixedText.h"
#include "library/Format.h"
#include "library/Streams.h"

char LogFileName[LogFileNameSize] = {};
LogProcFunction LogProc = nullptr;
bool BannerPending = false;

namespace {

platform::FileHandle logFile = platform::kNoFile;
// Whether this run has written to the log.
volatile bool entryWritten = false;
// Set while this thread writes a record, so that an error raised on the way
// is not recorded in turn.
thread_local bool writingRecord = false;
// Where the records of this thread's raised errors go instead of the log,
// while a tLogRecordHold lives.
thread_local std::vector<std::string>* heldRecords = nullptr;

// What a signal handler writes, composed at start-up: the start banner, and
// the finish banner whose date and time are stamped when it is written.
struct tPreparedBanners {
  static constexpr std::size_t Size = 1024;
  tFixedText<Size> Start;
  tFixedText<Size> Finish;
  std::size_t FinishDate = 0, FinishTime = 0;  // where they stand in Finish
};
tPreparedBanners prepared;

void PrepareBanners() {
  prepared.Start.Clear();
  prepared.Start.Add(StartBanner());
  // The start-up moment stands in for the moment of the finish.
  std::string date = DateText(StartDate), time = TimeText(StartTime);
  std::string finish =
      FinishBanner(StartDate, StartTime, platform::ProcessId(), platform::ThreadId());
  prepared.FinishDate = finish.find(date);
  prepared.FinishTime = finish.find(time, prepared.FinishDate + date.size());
  prepared.Finish.Clear();
  prepared.Finish.Add(finish);
}

void WriteToLog(std::string_view text) {
  // Straight to the system, so that an entry survives a crash of the process.
  platform::WriteFile(logFile, text.data(), text.size());
  entryWritten = true;
}

void AppendToLog(std::string_view text) {
  // One write per entry, the start banner with the first: entries of runs
  // that share the log never mix. The banner counts as written once it is.
  std::string entry = BannerPending ? StartBanner() : std::string();
  entry += PrepareLogText(text);
  platform::HoldStopRequests();
  WriteToLog(entry);
  BannerPending = false;
  platform::ResumeStopRequests();
}

// A run asked to stop leaves the trace of a finished one.
void FinishLogOnStop() {
  if (logFile == platform::kNoFile) return;
  if (entryWritten) {
    platform::tLocalTime now = platform::NowInSignalHandler();
    StampDate(prepared.Finish.Data() + prepared.FinishDate, now);
    StampTime(prepared.Finish.Data() + prepared.FinishTime, now);
    WriteToLog(prepared.Finish.View());
  }
  platform::CloseLog(logFile, LogFileName);
  logFile = platform::kNoFile;
}

// Runs work, which composes or appends records, with no error raised on the
// way recorded in turn. A failure in logging must not change the run, not
// even the system error that the next error of the checker reports.
template <class Work>
void Quietly(Work work) {
  writingRecord = true;
  int32_t osError = platform::LastOsError();
  try {
    work();
  } catch (...) {
  }
  platform::RecordOsError(osError);
  writingRecord = false;
}

void LogRaisedError(const ESException& error) {
  if (LogProc == nullptr || writingRecord) return;
  Quietly([&] {
    std::string record =
        ComposeErrorRecord(error, platform::Now(), platform::ProcessId(), platform::ThreadId());
    if (heldRecords != nullptr)
      heldRecords->push_back(std::move(record));
    else
      LogProc(record);
  });
}

std::string_view WithoutExtension(std::string_view name) {
  std::size_t dot = name.find_last_of('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

}  // namespace

std::string LogFileNameFor(const std::string& startDir, const TFileVersionInfo& info) {
  const char separator = platform::PathSeparator();
  std::string name = startDir;
  if (name.empty() || name.back() != separator) name += separator;
  name += WithoutExtension(info.InternalName);
  return name + ".log";
}

void StartLogPrint(const std::vector<platform::tFileIdentity>& inputs) {
  std::string fullName = LogFileNameFor(StartDir, ProgramInfo);
  LogFileName[0] = '\0';
  if (fullName.size() < LogFileNameSize)
    std::memcpy(LogFileName, fullName.c_str(), fullName.size() + 1);
  std::string bareName = fullName.substr(fullName.find_last_of(platform::PathSeparator()) + 1);
  // A start-up directory too long for the buffer: the bare name, which
  // stays valid, as the current directory never changes.
  if (LogFileName[0] == '\0' && bareName.size() < LogFileNameSize)
    std::memcpy(LogFileName, bareName.c_str(), bareName.size() + 1);
  logFile = platform::OpenLog(LogFileName, inputs);
  if (logFile == platform::kNoFile) RaiseFileError(-2, fullName);
  LogProc = &AppendToLog;
  BannerPending = true;
  SetRaiseHook(&LogRaisedError);
  PrepareBanners();
  platform::OnStopRequest(&FinishLogOnStop);
}

void FinishLogPrint() {
  LogProc = nullptr;
  if (logFile == platform::kNoFile) return;
  std::string banner = BannerPending ? std::string() : FinishBanner();
  platform::HoldStopRequests();
  if (!banner.empty()) WriteToLog(banner);
  platform::CloseLog(logFile, LogFileName);
  logFile = platform::kNoFile;
  platform::ResumeStopRequests();
}

void tHeldLogRecords::Append() {
  for (const std::string& record : records_)
    if (LogProc != nullptr) Quietly([&] { LogProc(record); });
  records_.clear();
}

tLogRecordHold::tLogRecordHold(tHeldLogRecords& records) : outer_(heldRecords) {
  heldRecords = &records.records_;
}

tLogRecordHold::~tLogRecordHold() {
  heldRecords = outer_;
}

void AppendPreparedEntry(std::string_view entry) {
  if (logFile == platform::kNoFile) return;
  static tFixedText<tPreparedBanners::Size + 8192> text;
  text.Clear();
  if (BannerPending) text.Add(prepared.Start.View());
  text.Add(entry);
  WriteToLog(text.View());
  BannerPending = false;
}

std::string StartBanner(const TFileVersionInfo& info, std::string_view programFile,
                        int32_t startDate, int32_t startTime, uint32_t process, uint32_t thread) {
  return Format(
      Ru<"-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- Старт программы -- --\r\n\r\n"
         "Протокол выполнения %s\r\n"
         "Версия программы: %d.%d.%d.%d от %s\r\n"
         "Запуск произведен %s в %s\r\n"
         "Служебная информация: процесс $%8.8x нить $%8.8x\r\n\r\n">(),
      {programFile, info.Major, info.Minor, info.Release, info.Build, info.BuildDate,
       DateText(startDate), TimeText(startTime), process, thread});
}

std::string FinishBanner(int32_t date, int32_t time, uint32_t process, uint32_t thread) {
  return Format(
      Ru<"\r\nФиниш %s в %s\r\n"
         "Служебная информация: процесс $%8.8x нить $%8.8x\r\n\r\n"
         "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- Финиш программы -- --\r\n">(),
      {DateText(date), TimeText(time), process, thread});
}

std::string StartBanner() {
  return StartBanner(ProgramInfo, platform::ModuleFileName(), StartDate, StartTime,
                     platform::ProcessId(), platform::ThreadId());
}

std::string FinishBanner() {
  platform::tLocalTime now = platform::Now();
  return FinishBanner(DayNumber(now), SecondOfDay(now), platform::ProcessId(),
                      platform::ThreadId());
}

std::string PrepareLogText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\3') {
      if (i > 0 && text[i - 1] == '\r')
        c = '\n';
      else
        continue;
    }
    out += c;
  }
  std::string paired;
  paired.reserve(out.size() + out.size() / 8);
  for (std::size_t i = 0; i < out.size(); ++i) {
    char c = out[i];
    if (c == '\n' && (i == 0 || out[i - 1] != '\r')) paired += '\r';
    paired += c;
    if (c == '\r' && (i + 1 == out.size() || out[i + 1] != '\n')) paired += '\n';
  }
  return paired;
}

std::string ComposeErrorRecord(const ESException& error, const platform::tLocalTime& now,
                               uint32_t process, uint32_t thread) {
  std::string record = "\r\n";
  record += Format(Ru<"Дата %2.2d/%2.2d/%4.4d время %2.2d:%2.2d:%2.2d">(),
                   {now.Day, now.Month, now.Year, now.Hour, now.Minute, now.Second});
  record += "\r\n  ";
  std::string description = ErrorDescription(error, error.RaiseAddress);
  for (std::size_t i = 0; i < description.size(); ++i) {
    record += description[i];
    // The lines inside the description; the one after its last line end
    // belongs to the process line.
    if (description[i] == '\n' && i + 1 < description.size()) record += "  ";
  }
  // A description cut at its length limit may lack its last line end.
  if (!record.ends_with('\n')) record += "\r\n";
  record += Format(Ru<"  Процесс $%8.8x Нить $%8.8x">(), {process, thread});
  return record + "\r\n";
}
