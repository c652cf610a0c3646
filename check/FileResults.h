#pragma once
// What the runs of one mod built from each of its event files, kept by the
// caller from one run to the next (an editor re-checking as files change):
// a run given these results reads every file, but builds afresh only those
// whose bytes changed; of the others it takes the events and event errors
// over. Merged in listing order, they give what a fresh run would.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "check/EventSet.h"
#include "check/HeldBuild.h"
#include "model/Event.h"
#include "model/ModVocabulary.h"

class tFileResults {
 public:
  // The files of the last run that it took over instead of building them.
  int32_t ReusedFiles() const { return reused_; }
  // Forgets everything: the next run builds every file.
  void Clear();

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
    std::vector<std::unique_ptr<tEvent>> Events;
    std::vector<std::exception_ptr> Errors;  // of the events that failed, in file order
    std::vector<tRejectedBlock> Rejected;    // the blocks of those events, alike
    std::exception_ptr Fault;                // the syntax error a run went past, or none
  };

  // The file of that name whose bytes these are, or nullptr.
  tFile* Unchanged(std::string_view name, std::string_view bytes);
  static std::size_t HashOf(std::string_view bytes);

  std::vector<tFile> files_;  // in listing order
  tModVocabulary words_;      // the files were built with
  // Where each event lent to the event set of the current run belongs.
  std::unordered_map<const tEvent*, std::pair<std::size_t, std::size_t>> lent_;
  int32_t reused_ = 0;
};

// Gives the events of the results back from the event set of the run that
// they were lent to; the set is empty then.
void TakeBackEvents(tFileResults& results, tEventCollection& events);
