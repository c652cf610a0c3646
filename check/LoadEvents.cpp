#include "check/LoadEvents.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "check/HeldBuild.h"
#include "library/Errors.h"
#include "reference/ModFiles.h"
#include "script/FileParse.h"

namespace {

// Collects the events of all files and hands them to the event set in id
// order at the end. Inserting them one by one would move the tail of the
// set for every event that does not belong at its end, which on a large mod
// whose files do not come in id order costs time with the square of the
// number of events.
class tEventGathering {
 public:
  // Room for as many events as the set holds, taken once: growing would copy
  // the list and leave its old room behind, fresh pages of a big mod.
  // withOrigins: the origins of the events are kept (see Origins).
  tEventGathering(tEventCollection& events, bool withOrigins)
      : events_(events), withOrigins_(withOrigins) {
    pending_.reserve(MaxCollectionSize);
    ids_.reserve(MaxCollectionSize);
  }

  // The first event read with an id stays; a later one is handed back.
  // origin: the caller's mark of where the event came from (see Origins).
  std::unique_ptr<tEvent> Add(std::unique_ptr<tEvent> event, std::size_t origin = 0) {
    if (ids_.contains(event->Id)) return event;
    // The set holds no more than this; let it raise its overflow error.
    if (ids_.size() == static_cast<std::size_t>(MaxCollectionSize)) {
      Settle();
      events_.Insert(event);
    }
    ids_.insert(event->Id);
    pending_.push_back({event->Id, origin, std::move(event)});
    return nullptr;
  }
  std::size_t Count() const { return ids_.size(); }
  bool Has(int32_t id) const { return ids_.contains(id); }

  // Moves the gathered events into the set. The set is empty until then (it
  // is settled once, at the end or when it overflows), so in id order each
  // event is appended, with no search.
  void Settle() {
    std::sort(pending_.begin(), pending_.end(),
              [](const tPending& a, const tPending& b) { return a.Id < b.Id; });
    for (tPending& pending : pending_) {
      if (withOrigins_) origins_.push_back(pending.Origin);
      events_.InsertAt(events_.Count(), std::move(pending.Event));
    }
    pending_.clear();
  }
  // The origins of the events of the set, by position, once settled.
  const std::vector<std::size_t>& Origins() const { return origins_; }

 private:
  // The id beside the event, so that sorting reads no event.
  struct tPending {
    int32_t Id;
    std::size_t Origin;
    std::unique_ptr<tEvent> Event;
  };
  tEventCollection& events_;
  const bool withOrigins_;
  std::vector<tPending> pending_;     // ids distinct, none in events_ yet
  std::vector<std::size_t> origins_;  // of events_, by position
  std::unordered_set<int32_t> ids_;   // of events_ and pending_
};

bool HasTxtExtension(const std::string& name) {
  constexpr std::string_view kExtension = ".txt";
  return name.size() >= kExtension.size() &&
         EqualIgnoringAsciiCase(std::string_view(name).substr(name.size() - kExtension.size()),
                                kExtension);
}

std::string EventFolder(const tModSource& source) {
  return ResolveEntryName(source, "", "Events", true);
}

// The bare names of the event files, in listing order; none when the mod
// has no such folder. A folder that is there but cannot be read (or is no
// folder) raises as a file that cannot be opened: a run that found no events
// there would pass for a complete one.
std::vector<std::string> EventFileNames(const tModSource& source, const std::string& folder) {
  std::vector<std::string> names;
  std::optional<std::vector<platform::tDirEntry>> entries = ListDirectorySorted(source, folder);
  if (!entries) {
    if (platform::IsNotFound(platform::LastOsError())) return names;
    RaiseUnreadableFolder(source, folder);
  }
  for (const platform::tDirEntry& entry : *entries)
    // A pipe or a device would wait or never end: only files are scripts.
    if (!entry.IsDirectory && !entry.IsSpecial && HasTxtExtension(entry.Name))
      names.push_back(entry.Name);
  return names;
}

}  // namespace

// The events of the event files of one run, file by file.
class tEventLoading {
 public:
  tEventLoading(const tModSource& source, tFindings& findings, tFilePolicy policy,
                const tModVocabulary& words, tFileResults* results, tEventCollection& events)
      : source_(source),
        findings_(findings),
        policy_(policy),
        words_(words),
        results_(results),
        folder_(EventFolder(source)),
        gathering_(events, results != nullptr) {
    if (!results_) return;
    results_->reused_ = 0;
    // What was built with other words may read otherwise now; the
    // reference data, loaded by now, stays.
    if (!(results_->words_ == words_)) {
      results_->ClearFiles();
      results_->words_ = words_;
    }
  }

  void LoadAll() {
    for (const std::string& name : EventFileNames(source_, folder_)) {
      const std::string path = folder_ + "/" + name;
      findings_.ReadingEventFile(name, path);
      std::size_t countBefore = gathering_.Count();
      if (results_)
        LoadKeptFile(name, path);
      else
        LoadEventFile(name, path);
      findings_.EventFileRead(static_cast<int64_t>(gathering_.Count() - countBefore));
    }
    gathering_.Settle();
    if (!results_) return;
    results_->files_ = std::move(files_);
    // Every event of the set was lent; where it belongs, by its position.
    results_->lent_.clear();
    for (std::size_t origin : gathering_.Origins()) results_->lent_.push_back(lendings_[origin]);
  }

  // The rejected events whose ids the set lacks, the first of each id; few
  // events are rejected, so this costs nothing on a sound mod.
  std::vector<tSetAsideEvent> TakeSetAside() {
    std::erase_if(rejected_, [&](const tSetAsideEvent& event) { return gathering_.Has(event.Id); });
    std::stable_sort(rejected_.begin(), rejected_.end(),
                     [](const tSetAsideEvent& a, const tSetAsideEvent& b) { return a.Id < b.Id; });
    rejected_.erase(
        std::unique(rejected_.begin(), rejected_.end(),
                    [](const tSetAsideEvent& a, const tSetAsideEvent& b) { return a.Id == b.Id; }),
        rejected_.end());
    return std::move(rejected_);
  }
  int32_t Errors() const { return errors_; }
  int32_t FaultyFiles() const { return faultyFiles_; }

 private:
  void LoadEventFile(const std::string& name, const std::string& path) {
    tHeldBuild<tEvent> events;
    std::exception_ptr fault;
    bool unreadable = false;
    try {
      // Messages name the file as the game does; it is read where it really is.
      VisitBlocks("Events\\" + name, source_.Open(path),
                  [&](const tBlock& block) { events.Build(block, words_); });
    } catch (const ESException& error) {
      if (policy_ == tFilePolicy::EndRun) throw;
      fault = std::current_exception();
      unreadable = dynamic_cast<const EStreamException*>(&error) != nullptr;
    }
    // Of a file that could not be read nothing is kept, not even the
    // records of its events' errors.
    if (!unreadable)
      errors_ +=
          events.HandOn([&](std::unique_ptr<tEvent> event) { gathering_.Add(std::move(event)); },
                        [&](const ESException& error, const tRejectedBlock& rejected) {
                          findings_.EventError(error);
                          NoteRejected(error, rejected, std::current_exception());
                        });
    if (fault) TellFault(fault, !unreadable);
  }

  // A file of a run that keeps its results: built afresh when its bytes
  // changed, else taken over from the earlier run. A file whose stamp is the
  // one it had when its bytes were read is not read again.
  void LoadKeptFile(const std::string& name, const std::string& path) {
    // Taken before the file is looked at: a write after it leaves a later time.
    const int64_t now = platform::FileTimeNow();
    std::optional<platform::tFileStamp> stamp = source_.Stamp(path);
    tFileResults::tFile* kept = results_->Kept(name);
    if (!(kept && stamp && kept->Stamp == stamp)) {
      auto bytes = std::make_shared<std::string>();
      try {
        source_.Open(path)->ReadToEnd(*bytes);
      } catch (const ESException&) {
        if (policy_ == tFilePolicy::EndRun) throw;
        return TellFault(std::current_exception(), false);
      }
      if (kept && !kept->Holds(*bytes)) kept = nullptr;
      if (!kept) files_.push_back(BuildFile(name, bytes));
      // A stamp tells the bytes apart only when the file was last changed
      // longer ago than the system's times may lag or round.
      constexpr int64_t kSettled = 3'000'000'000;
      (kept ? *kept : files_.back()).Stamp =
          stamp && stamp->ChangeTime < now - kSettled ? stamp : std::nullopt;
    }
    if (kept) {
      ++results_->reused_;
      files_.push_back(std::move(*kept));
      TellErrors(files_.back());
    }
    Lend(files_.size() - 1);
    if (files_.back().Fault) TellFault(files_.back().Fault, true);
  }

  tFileResults::tFile BuildFile(const std::string& name,
                                const std::shared_ptr<const std::string>& bytes) {
    tFileResults::tFile file{
        .Name = name, .Hash = tFileResults::HashOf(*bytes), .Size = bytes->size()};
    tHeldBuild<tEvent> events;
    try {
      VisitBlocks("Events\\" + name, std::make_unique<tMemoryStream>(bytes),
                  [&](const tBlock& block) { events.Build(block, words_); });
    } catch (const ESException&) {
      if (policy_ == tFilePolicy::EndRun) throw;
      file.Fault = std::current_exception();
    }
    events.HandOn([&](std::unique_ptr<tEvent> event) { file.Events.push_back(std::move(event)); },
                  [&](const ESException&, const tRejectedBlock& rejected) {
                    file.Errors.push_back(std::current_exception());
                    file.Rejected.push_back(rejected);
                  });
    file.Hits.resize(file.Events.size());
    TellErrors(file);
    return file;
  }

  // The events of a kept file join the run's event set; those that lose to
  // an earlier event of their id stay with the file.
  void Lend(std::size_t index) {
    std::vector<std::unique_ptr<tEvent>>& events = files_[index].Events;
    for (std::size_t slot = 0; slot < events.size(); ++slot) {
      const tEvent* event = events[slot].get();
      if (std::unique_ptr<tEvent> lost = gathering_.Add(std::move(events[slot]), lendings_.size()))
        events[slot] = std::move(lost);
      else
        lendings_.push_back({event, index, slot});
    }
  }

  void TellErrors(const tFileResults::tFile& file) {
    for (std::size_t i = 0; i < file.Errors.size(); ++i) {
      ++errors_;
      try {
        std::rethrow_exception(file.Errors[i]);
      } catch (const ESException& shown) {
        findings_.EventError(shown);
        NoteRejected(shown, file.Rejected[i], file.Errors[i]);
      }
    }
  }

  void NoteRejected(const ESException& error, const tRejectedBlock& rejected,
                    std::exception_ptr kept) {
    if (rejected.Id) rejected_.push_back({*rejected.Id, error.File, rejected.Key, std::move(kept)});
  }

  void TellFault(const std::exception_ptr& fault, bool cutShort) {
    ++faultyFiles_;
    try {
      std::rethrow_exception(fault);
    } catch (const ESException& error) {
      findings_.EventFileFault(error, cutShort);
    }
  }

  const tModSource& source_;
  tFindings& findings_;
  const tFilePolicy policy_;
  const tModVocabulary& words_;
  tFileResults* const results_;
  std::vector<tFileResults::tFile> files_;     // the results of this run, when kept
  std::vector<tFileResults::tLent> lendings_;  // in the order lent
  const std::string folder_;
  tEventGathering gathering_;
  std::vector<tSetAsideEvent> rejected_;  // in the order read
  int32_t errors_ = 0;
  int32_t faultyFiles_ = 0;
};

tLoadedEvents LoadEvents(const tModSource& source, tFindings& findings, tFilePolicy policy,
                         tFileResults* results, const tModVocabulary& words) {
  tLoadedEvents loaded{std::make_unique<tEventCollection>(), 0, {}};
  tEventLoading loading(source, findings, policy, words, results, *loaded.Events);
  loading.LoadAll();
  findings.EventsLoaded(loaded.Events->Count(), loading.Errors());
  loaded.SetAside = loading.TakeSetAside();
  findings.EventsSetAside(loaded.SetAside);
  loaded.FaultyFiles = loading.FaultyFiles();
  return loaded;
}

std::vector<std::string> EventFilePaths(const tModSource& source) {
  std::vector<std::string> paths;
  const std::string folder = EventFolder(source);
  for (const std::string& name : EventFileNames(source, folder))
    paths.push_back(folder + "/" + name);
  return paths;
}
