/*
 * Reports memory still allocated when the program ends, as a dump in the run log and a summary on
 * the console. StartHMemTest allocates the report and puts ReportLeaks before the console hook,
 * FinishHMemTest stores the closing text, and RunFinalHook then runs the chain. DumpLiveBlocks
 * walks the heap and writes each block with the class name that ClassNameOf finds in it. Texts are
 * composed in fixed buffers during the walk, since a new allocation would itself be a live block.
 */
#include "library/HMemTest.h"

#include <cstring>
#include <string>
#include <typeinfo>

#include "library/Cp866.h"
#include "library/FixedText.h"
#include "library/LogPrint.h"

namespace {

// Writes to an open file through a buffer of its own.
class tFileSink : public tByteSink {
 public:
  explicit tFileSink(platform::FileHandle file) : file_(file) {}
  ~tFileSink() { Flush(); }
  void Write(std::string_view bytes) override {
    // Emptying the buffer first keeps the order of the bytes. A piece larger than the whole buffer
    // then goes straight to the file, while one of exactly 4096 bytes still fits.
    if (bytes.size() > sizeof buffer_ - used_) Flush();
    if (bytes.size() > sizeof buffer_) {
      platform::WriteFile(file_, bytes.data(), bytes.size());
      return;
    }
    std::memcpy(buffer_ + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  void Flush() {
    platform::WriteFile(file_, buffer_, used_);
    used_ = 0;
  }

 private:
  platform::FileHandle file_;
  char buffer_[4096];
  std::size_t used_ = 0;
};

class tStdoutSink : public tByteSink {
 public:
  void Write(std::string_view bytes) override { platform::WriteStdout(bytes.data(), bytes.size()); }
};

const void* ReadWord(const void* at) {
  const void* word;
  // Copying the bytes avoids reading a block through a pointer type it may not have been created
  // with.
  std::memcpy(&word, at, sizeof word);
  return word;
}

// One class of each kind of the run-time's type descriptions: without a base,
// with one, with several. Their descriptions' first words tell a type
// description from other data.
struct PlainClass {
  virtual ~PlainClass() = default;
};
struct OtherClass {
  virtual ~OtherClass() = default;
};
struct DerivedClass : PlainClass {};
struct JoinedClass : PlainClass, OtherClass {};

bool IsTypeDescription(const void* candidate) {
  // The candidate is any word found in memory, so its place in the program image is checked before
  // it is read.
  if (!platform::InProgramImage(candidate, sizeof(std::type_info))) return false;
  const void* kind = ReadWord(candidate);
  return kind == ReadWord(&typeid(PlainClass)) || kind == ReadWord(&typeid(DerivedClass)) ||
         kind == ReadWord(&typeid(JoinedClass));
}

// Reads a length-prefixed name at text[pos]; false when there is none.
bool ReadSourceName(std::string_view text, std::size_t& pos, std::string_view& name) {
  std::size_t length = 0;
  std::size_t start = pos;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
    length = length * 10 + static_cast<std::size_t>(text[pos++] - '0');
  // For "6tEvent" the length is 6 and the name "tEvent"; a length beyond the rest of the text is
  // refused before substr could shorten it silently.
  if (pos == start || length > text.size() - pos) return false;
  name = text.substr(pos, length);
  pos += length;
  return true;
}

// The readable form of the mangled name of a class in a namespace or none
// ("6tEvent", "N5outer5innerE"); false for any other form.
bool Demangle(std::string_view mangled, tFixedText<ClassNameSize>& out) {
  // "N5outer5innerE" gives "outer::inner": N opens the list, each name after the first gets "::"
  // before it, and E must be the last character. Template arguments do not start with a digit, or
  // leave text over, and so give false. By then out may hold part of a name.
  std::size_t pos = 0;
  bool nested = !mangled.empty() && mangled[0] == 'N';
  if (nested) ++pos;
  if (mangled.substr(pos, 2) == "St") {
    out.Add("std::");
    pos += 2;
  }
  for (bool first = true;; first = false) {
    if (nested && pos < mangled.size() && mangled[pos] == 'E') return pos + 1 == mangled.size();
    std::string_view name;
    if (!ReadSourceName(mangled, pos, name)) return false;
    if (!first) out.Add("::");
    out.Add(name == "_GLOBAL__N_1" ? std::string_view("(anonymous namespace)") : name);
    if (!nested) return pos == mangled.size();
  }
}

}  // namespace

std::string_view ClassNameOf(const void* block, std::size_t size, char (&buffer)[ClassNameSize]) {
  // A smaller block cannot hold the address of a table, and reading a whole word would run past
  // its end.
  if (size < sizeof(void*)) return {};
  // A polymorphic object starts with the address of its class's table of
  // virtual operations, whose word before holds the class's type description.
  auto table = reinterpret_cast<uintptr_t>(ReadWord(block));
  const auto* slot = reinterpret_cast<const void*>(table - sizeof(void*));
  // The first word of a block may be anything. A value too small would have wrapped in the
  // subtraction above, and an address outside the image must not be read, so both are ruled out
  // before ReadWord.
  if (table < sizeof(void*) || !platform::InProgramImage(slot, sizeof(void*))) return {};
  const void* description = ReadWord(slot);
  if (!IsTypeDescription(description)) return {};
  const char* mangled = static_cast<const std::type_info*>(description)->name();
  std::size_t length = 0;
  // Each character's address is checked before it is read, and the length is limited, so a name
  // without an end cannot lead the loop out of the image.
  while (length < ClassNameSize && platform::InProgramImage(mangled + length, 1) &&
         mangled[length] != '\0')
    ++length;
  std::string_view text(mangled, length);
  tFixedText<ClassNameSize> name;
  if (!Demangle(text, name)) {
    // Demangle may have added some parts before it gave up; without Clear they would stand in
    // front of the raw name.
    name.Clear();
    name.Add(text);
  }
  // The copy fits because tFixedText cuts at ClassNameSize. No zero byte is added, so the caller
  // needs the returned length, and the view lasts as long as its buffer.
  std::memcpy(buffer, name.View().data(), name.View().size());
  return {buffer, name.View().size()};
}

void WriteBlockDump(tByteSink& sink, const void* block, std::size_t size) {
  char nameBuffer[ClassNameSize];
  tFixedText<2 * ClassNameSize> head;
  head.Add("\r\n$");
  head.AddHex(reinterpret_cast<uintptr_t>(block), 8);
  head.Add(" (");
  head.Add(ClassNameOf(block, size, nameBuffer));
  head.Add("):\r\n");
  sink.Write(head.View());
  const auto* bytes = static_cast<const unsigned char*>(block);
  for (std::size_t start = 0; start < size; start += 16) {
    // A block of 40 bytes gives lines of 16, 16 and 8. A full line takes 16 * 3 + 1 + 16 + 2 = 67
    // characters, well within the 128 of line.
    std::size_t count = size - start < 16 ? size - start : 16;
    tFixedText<128> line;
    for (std::size_t i = 0; i < count; ++i) {
      line.AddHex(bytes[start + i], 2);
      line.Add(' ');
    }
    line.Add(' ');
    line.Add(std::string_view(reinterpret_cast<const char*>(bytes + start), count));
    line.Add("\r\n");
    sink.Write(line.View());
  }
}

void DumpLiveBlocks(const tLiveBlocks& heap, tHIMT& report, const char* logFileName) {
  // The copy of the name is gone again before the walk begins.
  report.LogHandle = platform::OpenLog(std::string(logFileName));
  if (report.LogHandle == platform::kNoFile) return;
  report.HeaderPending = true;
  {
    // The sink lives in a scope of its own: its destructor writes the buffered rest before the
    // file size is taken and the closing text is written past the buffer.
    tFileSink sink(report.LogHandle);
    heap.ForEach([&](const void* block, std::size_t size) {
      // The report is itself a live block until ReportLeaks deletes it, so it is left out here and
      // its size is taken off the total below.
      if (block == &report) return;
      if (report.HeaderPending) {
        // If the run has logged nothing, the opening text is still missing and goes before the
        // first block. Clearing the flag also lets the closing text be written after the walk.
        if (report.LogUntouched) {
          sink.Write(report.StartText);
          report.LogUntouched = false;
        }
        tFixedText<256> header;
        header.Add(Ru<"\r\nДамп неосвобожденной памяти (суммарный размер ">());
        header.AddDecimal(heap.ByteCount() - report.OwnSize);
        header.Add(Ru<" байт):\r\n">());
        sink.Write(header.View());
        report.HeaderPending = false;
      }
      WriteBlockDump(sink, block, size);
    });
  }
  bool empty = platform::FileSize(report.LogHandle) == 0;
  // With no blocks found and nothing logged earlier the flag is still set, so no closing text
  // appears without an opening one.
  if (!empty && !report.LogUntouched)
    platform::WriteFile(report.LogHandle, report.FinishText, std::strlen(report.FinishText));
  platform::CloseLog(report.LogHandle, logFileName);
  report.LogHandle = platform::kNoFile;
}

void WriteLeakSummary(tByteSink& sink, int64_t blocks, int64_t bytes) {
  if (bytes == 0) return;
  tFixedText<256> lines;
  lines.Add(Ru<"Количество неосвобождённых блоков памяти : ">());
  lines.AddDecimal(blocks);
  lines.Add("\r\n");
  lines.Add(Ru<"Суммарный размер неосвобождённой памяти  : ">());
  lines.AddDecimal(bytes);
  lines.Add("\r\n");
  sink.Write(lines.View());
}

namespace {

using FinalHook = void (*)();

void PrintConsoleSummary() {
  // This comes before the screen is shown, so a run that frees everything does not bring up an
  // output screen.
  if (ProgramHeap().ByteCount() == 0) return;
  platform::ShowStandardOutputScreen();
  tStdoutSink console;
  WriteLeakSummary(console, ProgramHeap().BlockCount(), ProgramHeap().ByteCount());
}

// A raw pointer on purpose: the report must outlive every static object of
// the program, so no destructor may free it; the final hook does.
tHIMT* report = nullptr;
FinalHook finalHook = &PrintConsoleSummary;
FinalHook previousHook = nullptr;

void CopyText(char (&target)[tHIMT::TextSize], const std::string& text) {
  // One place is kept for the zero byte, because the closing text is later measured with strlen;
  // longer texts are cut.
  std::size_t n = text.size() < tHIMT::TextSize - 1 ? text.size() : tHIMT::TextSize - 1;
  std::memcpy(target, text.data(), n);
  target[n] = '\0';
}

void ReportLeaks() {
  if (report != nullptr) DumpLiveBlocks(ProgramHeap(), *report, LogFileName);
  // The report has to go before previousHook runs, or the console summary would count it as
  // unfreed memory.
  delete report;
  report = nullptr;
  previousHook();
}

}  // namespace

void StartHMemTest() {
  // Call this once: a second call would store ReportLeaks as its own previous hook, and it would
  // call itself without end.
  previousHook = finalHook;
  finalHook = &ReportLeaks;
  // Without a log procedure no report is made, but the chain is already linked, so the console
  // summary still comes.
  if (LogProc == nullptr) return;
  int64_t before = ProgramHeap().ByteCount();
  report = new tHIMT;
  CopyText(report->StartText, StartBanner());
  // The difference is taken after the statement with StartBanner, whose temporary string is freed
  // by then, so the memory of the report remains.
  report->OwnSize = static_cast<int32_t>(ProgramHeap().ByteCount() - before);
}

void FinishHMemTest() {
  if (report == nullptr) return;
  CopyText(report->FinishText, FinishBanner());
  // The flag is copied before it is set again in the next line; the other order would always mark
  // the log as untouched. This has to happen before RunFinalHook, which uses both stored values.
  report->LogUntouched = BannerPending;
  BannerPending = true;
}

void RunFinalHook() {
  finalHook();
}
