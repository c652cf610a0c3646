#pragma once
// The findings of a run for the formats for editors, scripts and
// code-scanning tools: each finding with its rule, place and texts, handed
// to a writer as soon as it is known; then the figures the report prints and
// whether the run was complete. Only the section hits wait: they come event
// by event and are listed section by section, so until the sections are
// done each is kept as a few bytes: its event, its place and its detail.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "check/Catalog.h"
#include "check/CheckMessages.h"
#include "check/FindingIdentity.h"
#include "check/Findings.h"
#include "check/TextRendering.h"

struct tFinding {
  const tRule* Rule = nullptr;
  std::string File{};  // relative to the mod folder, "/" between folders; empty when none
  int32_t Line = 0;    // 0 when not known
  // The range of script text the finding is about, from Line:Column up to
  // EndLine:EndColumn, which is just past its last byte; 0 when only the
  // line is known.
  int32_t Column = 0;
  int32_t EndLine = 0;
  int32_t EndColumn = 0;
  std::optional<int32_t> Event{};  // when the finding is about one event
  std::string Detail{};            // UTF-8; empty when none
  std::string Message{};           // UTF-8, in the language asked for
  // Another place that explains the finding (the event a reference names);
  // no file when there is none.
  struct tRelated {
    std::string File;  // as File
    tTextRange Range;  // the line alone when it has no columns
    std::string Message;
  } Related{};
  // What the finding is across runs (check/FindingIdentity.h).
  uint64_t Fingerprint = 0;
};

struct tCounts {
  int64_t Tags = 0;
  int64_t TextKeys = 0;
  int64_t Events = 0;
  int64_t EventErrors = 0;
  int64_t CanHappen = 0;
  // Event files a run that went on past them skipped or read up to an error.
  int64_t FilesSkipped = 0;
  int64_t FilesCutShort = 0;
  // Event files the run began to read, and those it never reached (known
  // when an error ended the run), as paths inside the mod, in listing order.
  int64_t FilesRead = 0;
  std::vector<std::string> NotRead;
};

// A document written as its findings come.
class tFindingWriter {
 public:
  virtual ~tFindingWriter() = default;
  // In the order of the report: the reference data, the event errors, the
  // events that cannot happen, the sections; the error that ended the run last.
  virtual void Finding(const tFinding& finding) = 0;
  // After the last finding; the document is then whole.
  virtual void End(const tCounts& counts, bool completed) = 0;
};

// The finding (EVC051) of a suppression that silenced nothing.
tFinding UnusedSuppressionFinding(const tUnusedSuppression& unused,
                                  const tTextRendering& rendering);

class tFindingStream : public tFindings {
 public:
  // Both must outlive the stream.
  tFindingStream(const tTextRendering& rendering, tFindingWriter& writer);

  void ReadingTable(std::string_view) override {}
  void TagsCounted(int64_t count) override { counts_.Tags = count; }
  void TextKeysCounted(int64_t count) override { counts_.TextKeys = count; }
  void CountryWithoutName(std::string_view tag, std::string_view countryFile,
                          int32_t line) override;
  void ReferenceLoaded() override {}
  void ReadingEventFile(std::string_view name, std::string_view path) override;
  void EventError(const ESException& error) override;
  void EventFileFault(const ESException& error, bool cutShort) override;
  void EventFileRead(int64_t) override {}
  void EventsLoaded(int64_t events, int64_t errors) override;
  void EventsSetAside(std::span<const tSetAsideEvent> events) override { setAside_ = events; }
  void Summary(const tReachability& summary) override;
  void SectionHit(std::size_t section, const tEvent& event, const tFound& found,
                  std::string_view detail) override;
  void SectionsDone() override;
  void RunCompleted() override { writer_.End(counts_, true); }
  void EventFilesListed(std::span<const std::string> paths) override;
  void RunEnded(const ESException& error) override;

 private:
  // The hits of one section as records of bytes (the event's address, the
  // place and the detail, numbers in 7-bit groups), kept in pieces that
  // never grow once filled: a mod may have hundreds of thousands of hits,
  // and a block that doubled would for a moment hold them twice.
  struct tPending {
    static constexpr std::size_t kPieceSize = 64 * 1024;
    void Append(const tEvent& event, const tTextRange& range, std::string_view detail);
    std::vector<std::string> Pieces;
    std::string Record;  // the one being appended
  };

  // A file as messages name it, as a path relative to the mod folder.
  std::string PathOf(std::string_view fileName) const;
  void WriteError(const ESException& error);
  // key: what the message names, in no language (tFindingIdentities).
  void WriteEventFinding(const tMessage& text, const tEvent& event, const tTextRange& range,
                         std::string_view key, std::string detail, std::string message,
                         tFinding::tRelated related = {});
  void Write(tFinding& finding, std::string_view key);
  void WriteSectionHit(const tSection& section, const tEvent& event, const tTextRange& range,
                       std::string_view detail);
  // A hit of a section about references to unknown ids: those of set-aside
  // events are findings of their own, about each such event, and the rest
  // stay the section's. False, with nothing written, when it names none.
  bool WriteReferenceHit(const tSection& section, const tMessage& setAsideText, const tEvent& event,
                         std::string_view detail);
  tFinding::tRelated SetAsidePlace(const tSetAsideEvent& event) const;

  const tTextRendering& rendering_;
  tFindingWriter& writer_;
  // The hits of each section until the sections are done; their events live
  // until then.
  std::vector<tPending> pending_;
  std::map<std::string, std::string, std::less<>> paths_;  // by the name messages use
  mutable const std::pair<const std::string, std::string>* lastPath_ = nullptr;  // into paths_
  std::span<const tSetAsideEvent> setAside_;  // until the sections are done
  tCounts counts_;
  tFindingIdentities identities_;
};
