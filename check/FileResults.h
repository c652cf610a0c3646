#pragma once
// What the runs of one mod built from each of its event files, kept by the
// caller from one run to the next (an editor re-checking as files change):
// a run given these results lists every file, but builds afresh only those
// whose bytes changed; of the others it takes the events and event errors
// over, and the hits of the sections in those events while what the rules
// consulted is unchanged. Merged in listing order, they give what a fresh
// run would; so does the reference data they keep while its tables are
// unchanged. A file on disk whose size, write time and identity are those
// of the bytes kept, written well before they were read, is not read again.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/EventSet.h"
#include "check/HeldBuild.h"
#include "check/KeptReference.h"
#include "check/rules/Sections.h"
#include "library/Platform.h"
#include "model/Event.h"
#include "model/ModVocabulary.h"

class tFileResults : public tHitMemory {
 public:
  // The files of the last run that it took over instead of building them.
  int32_t ReusedFiles() const { return reused_; }
  // Forgets everything: the next run builds every file.
  void Clear();

  // Before the sections of a run whose events are lent: counts the run and
  // notes which ids came or went since the run before. referenceVersion
  // tells the reference data of this run from that of the others.
  void BeginSections(const tKnownIds& ids, int64_t referenceVersion);
  tKeptHits* HitsOf(const tEvent& event, std::size_t position) override;
  // The reference data the runs kept, with its files.
  tKeptReference& Reference() { return reference_; }

 private:
  friend class tEventLoading;
  friend void TakeBackEvents(tFileResults& results, tEventCollection& events);

  // One event file as the run that last built it found it.
  struct tFile {
    std::string Name;  // as listed
    std::size_t Hash = 0;
    std::size_t Size = 0;
    // Every event built, in file order, those that lost to an event of the
    // same id read earlier included: a change of another file may let them
    // win. A slot is empty while its event is lent to a run's event set.
    std::vector<std::unique_ptr<tEvent>> Events{};
    std::vector<tKeptHits> Hits{};             // beside Events, slot by slot
    std::vector<std::exception_ptr> Errors{};  // of the events that failed, in file order
    std::vector<tRejectedBlock> Rejected{};    // the blocks of those events, alike
    std::exception_ptr Fault{};                // the syntax error a run went past, or none
    // On disk when its bytes were read, long enough after it changed to
    // tell them; none: compare the bytes.
    std::optional<platform::tFileStamp> Stamp{};

    bool Holds(std::string_view bytes) const {
      return Size == bytes.size() && Hash == HashOf(bytes);
    }
  };

  // Forgets what was built from the event files, and their hits.
  void ClearFiles();
  // The file of that name kept from the last run, or nullptr.
  tFile* Kept(std::string_view name);
  static std::size_t HashOf(std::string_view bytes);

  // Where an event lent to a run's event set belongs.
  struct tLent {
    const tEvent* Event;
    std::size_t File, Slot;
  };

  std::vector<tFile> files_;  // in listing order
  tModVocabulary words_;      // the files were built with
  std::vector<tLent> lent_;   // of the events of the current run's set, by position
  int32_t reused_ = 0;
  std::vector<int32_t> lastIds_;  // of the last run's sections
  tKeptReference reference_;
};

// Gives the events of the results back from the event set of the run that
// they were lent to; the set is empty then.
void TakeBackEvents(tFileResults& results, tEventCollection& events);
