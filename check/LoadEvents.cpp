#include "check/LoadEvents.h"

#include <algorithm>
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
  explicit tEventGathering(tEventCollection& events) : events_(events) {
    pending_.reserve(MaxCollectionSize);
  }

  // The first event read with an id stays; a later one is freed.
  void Add(std::unique_ptr<tEvent> event) {
    if (ids_.contains(event->Id)) return;
    // The set holds no more than this; let it raise its overflow error.
    if (ids_.size() == static_cast<std::size_t>(MaxCollectionSize)) {
      Settle();
      events_.Insert(event);
    }
    ids_.insert(event->Id);
    pending_.push_back({event->Id, std::move(event)});
  }
  std::size_t Count() const { return ids_.size(); }

  // Moves the gathered events into the set. The set is empty until then (it
  // is settled once, at the end or when it overflows), so in id order each
  // event is appended, with no search.
  void Settle() {
    std::sort(pending_.begin(), pending_.end(),
              [](const tPending& a, const tPending& b) { return a.Id < b.Id; });
    for (tPending& pending : pending_) events_.InsertAt(events_.Count(), std::move(pending.Event));
    pending_.clear();
  }

 private:
  // The id beside the event, so that sorting reads no event.
  struct tPending {
    int32_t Id;
    std::unique_ptr<tEvent> Event;
  };
  tEventCollection& events_;
  std::vector<tPending> pending_;    // ids distinct, none in events_ yet
  std::unordered_set<int32_t> ids_;  // of events_ and pending_
};

bool HasTxtExtension(const std::string& name) {
  constexpr std::string_view kExtension = ".txt";
  return name.size() >= kExtension.size() &&
         EqualIgnoringAsciiCase(std::string_view(name).substr(name.size() - kExtension.size()),
                                kExtension);
}

// The bare names of the event files, in listing order.
std::vector<std::string> EventFileNames(const tModSource& source, const std::string& folder) {
  std::vector<std::string> names;
  for (const platform::DirEntry& entry : ListDirectorySorted(source, folder))
    // A pipe or a device would wait or never end: only files are scripts.
    if (!entry.IsDirectory && !entry.IsSpecial && HasTxtExtension(entry.Name))
      names.push_back(entry.Name);
  return names;
}

// Builds the events of one file; the number of errors shown.
int32_t LoadEventFile(const tModSource& source, const std::string& folder, const std::string& name,
                      tEventGathering& gathering, tFindings& findings) {
  const std::string path = folder + "/" + name;
  findings.ReadingEventFile(name, path);
  std::size_t countBefore = gathering.Count();
  tHeldBuild<tEvent> events;
  // Messages name the file as the game does; it is read where it really is.
  VisitBlocks("Events\\" + name, source.Open(path),
              [&](const tBlock& block) { events.Build(block); });
  int32_t errors = events.HandOn(
      [&](std::unique_ptr<tEvent> event) { gathering.Add(std::move(event)); },
      [&](const ESException& error) { findings.EventError(error); });
  findings.EventFileRead(static_cast<int64_t>(gathering.Count() - countBefore));
  return errors;
}

}  // namespace

std::unique_ptr<tEventCollection> LoadEvents(const tModSource& source, tFindings& findings) {
  auto events = std::make_unique<tEventCollection>();
  tEventGathering gathering(*events);
  int32_t errors = 0;
  std::string folder = ResolveEntryName(source, "", "Events", true);
  for (const std::string& name : EventFileNames(source, folder))
    errors += LoadEventFile(source, folder, name, gathering, findings);
  gathering.Settle();
  findings.EventsLoaded(events->Count(), errors);
  return events;
}
