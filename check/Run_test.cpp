#include "check/Run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "check/FindingStream.h"
#include "check/ReportPrinter.h"
#include "library/Console.h"
#include "library/Platform.h"
#include "reference/ModSource.h"

namespace {

namespace fs = std::filesystem;

// The inputs of a mod folder of the repository, in memory.
tMemorySource ModInMemory(const std::string& folder) {
  const fs::path root = fs::path(EVCHECK_SOURCE_DIR) / folder;
  tMemorySource mod(root.string());
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const std::string path = fs::relative(entry.path(), root).generic_string();
    if (!entry.is_regular_file() || path == "expected.txt" || path == "exit_code") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    mod.Put(path, bytes.str());
  }
  return mod;
}

struct tOutcome {
  std::string Report;
  int Code;
  bool operator==(const tOutcome&) const = default;
};

tOutcome ReportOf(const tModSource& source, tFileResults* results = nullptr) {
  tOutcome outcome;
  {
    tConsole console(outcome.Report);
    tReportPrinter report(console, ExactReportStyle());
    tRunOptions options;
    options.Files = results;
    outcome.Code = RunChecker(source, report, options);
  }
  return outcome;
}

// A mod whose event file "Events/b.txt" cannot be read.
class tModWithUnreadableFile : public tMemorySource {
 public:
  std::unique_ptr<tStream> Open(const std::string& path) const override {
    if (path == "Events/b.txt") RaiseFileError(-1, path);
    return tMemorySource::Open(path);
  }
};

// A mod of four event files: a good one, an unreadable one, one with an
// event, a faulty event and a syntax error, and a good one.
tModWithUnreadableFile FaultyFilesMod() {
  tModWithUnreadableFile mod;
  mod.Put("country.csv", "SWE;\r\n");
  mod.Put("text.csv", "SWE;Sweden;\r\n");
  mod.Put("Events/a.txt", "event = { id = 1 random = yes trigger = { event = 2 } }\r\n");
  mod.Put("Events/b.txt", "event = { id = 5 }\r\n");
  mod.Put("Events/c.txt",
          "event = { id = 2 }\r\nevent = { id = 3 country = SWE country = SWE }\r\n"
          "event = { id = 4 }\r\nevent = { name = \"open\r\n}\r\n");
  mod.Put("Events/d.txt", "event = { id = 6 }\r\n");
  return mod;
}

struct tListOutcome {
  int Code;
  bool Completed;
  tCounts Counts;
  std::vector<std::string> Findings;  // "file:line message"
  bool operator==(const tListOutcome& other) const {
    return Code == other.Code && Completed == other.Completed &&
           Counts.Events == other.Counts.Events && Counts.EventErrors == other.Counts.EventErrors &&
           Counts.FilesCutShort == other.Counts.FilesCutShort && Findings == other.Findings;
  }
};

// The outcome as the machine formats are told it.
class tOutcomeWriter : public tFindingWriter {
 public:
  explicit tOutcomeWriter(tListOutcome& outcome) : outcome_(outcome) {}
  void Finding(const tFinding& finding) override {
    outcome_.Findings.push_back(finding.File + ":" + std::to_string(finding.Line) + " " +
                                finding.Message);
  }
  void End(const tCounts& counts, bool completed) override {
    outcome_.Counts = counts;
    outcome_.Completed = completed;
  }

 private:
  tListOutcome& outcome_;
};

tListOutcome ListOf(const tModSource& source, tFilePolicy policy, tFileResults* results = nullptr,
                    const tModVocabulary& words = tModVocabulary::BuiltIn()) {
  const tTextRendering rendering(tLanguage::En, tScriptEncoding::Cp1252);
  tListOutcome outcome{};
  tOutcomeWriter writer(outcome);
  tFindingStream stream(rendering, writer);
  tRunOptions options;
  options.FilePolicy = policy;
  options.Files = results;
  options.Vocabulary = words;
  outcome.Code = RunChecker(source, stream, options);
  return outcome;
}

}  // namespace

TEST(Run, AFaultyEventFileEndsTheRunOrIsAFindingAsTheCallerChooses) {
  const tModWithUnreadableFile mod = FaultyFilesMod();
  const tListOutcome ended = ListOf(mod, tFilePolicy::EndRun);
  EXPECT_EQ(ended.Code, 1);
  EXPECT_FALSE(ended.Completed);
  ASSERT_FALSE(ended.Findings.empty());
  EXPECT_TRUE(ended.Findings.back().starts_with("Events/b.txt:0 ")) << ended.Findings.back();
  EXPECT_EQ(ended.Counts.FilesSkipped + ended.Counts.FilesCutShort, 0);
  EXPECT_EQ(ended.Counts.FilesRead, 2);
  EXPECT_EQ(ended.Counts.NotRead, (std::vector<std::string>{"Events/c.txt", "Events/d.txt"}));

  const tListOutcome kept = ListOf(mod, tFilePolicy::KeepGoing);
  EXPECT_EQ(kept.Code, 1);
  EXPECT_TRUE(kept.Completed);
  EXPECT_EQ(kept.Counts.FilesSkipped, 1);
  EXPECT_EQ(kept.Counts.FilesCutShort, 1);
  // Events 1, 2 and 6: nothing of b.txt, and of c.txt the blocks complete
  // before its syntax error, its faulty event counted. A block is complete
  // once the element after it is read: event 4, whose next element stands
  // on the line that fails, is not.
  EXPECT_EQ(kept.Counts.Events, 3);
  EXPECT_EQ(kept.Counts.EventErrors, 1);
  EXPECT_EQ(kept.Counts.FilesRead, 4);
  EXPECT_TRUE(kept.Counts.NotRead.empty());
  ASSERT_GE(kept.Findings.size(), 3u);
  // In file order: the unreadable file, the faulty event, the syntax error.
  EXPECT_EQ(kept.Findings[0], ended.Findings.back());
  EXPECT_TRUE(kept.Findings[1].starts_with("Events/c.txt:2 ")) << kept.Findings[1];
  EXPECT_TRUE(kept.Findings[2].starts_with("Events/c.txt:4 ")) << kept.Findings[2];
}

TEST(Run, AnErrorOfTheWholeModEndsARunThatKeepsGoing) {
  tModWithUnreadableFile mod = FaultyFilesMod();
  mod.Remove("text.csv");
  const tListOutcome outcome = ListOf(mod, tFilePolicy::KeepGoing);
  EXPECT_EQ(outcome.Code, 1);
  EXPECT_FALSE(outcome.Completed);
  EXPECT_EQ(outcome.Counts.Events, 0);
}

// A run given the results of the runs before it builds only the event files
// whose bytes changed, and reports what a fresh run of the mod would.
TEST(Run, ARunThatBuildsOnlyTheChangedFilesReportsAsAFreshRun) {
  tMemorySource mod;
  mod.Put("country.csv", "SWE;\r\n");
  mod.Put("text.csv", "SWE;Sweden;\r\n");
  // Event 2 of b.txt loses to that of a.txt until a.txt no longer has it.
  mod.Put("Events/a.txt", "event = { id = 1 random = yes }\r\nevent = { id = 2 random = yes }\r\n");
  mod.Put("Events/b.txt",
          "event = { id = 2 }\r\nevent = { id = 3 country = SWE country = SWE }\r\n"
          "event = { id = 4 random = yes trigger = { event = 9 } }\r\n");
  mod.Put("Events/c.txt", "event = { id = 5 }\r\n");
  tFileResults results;
  EXPECT_EQ(ReportOf(mod, &results), ReportOf(mod));
  EXPECT_EQ(results.ReusedFiles(), 0);
  EXPECT_EQ(ReportOf(mod, &results), ReportOf(mod));
  EXPECT_EQ(results.ReusedFiles(), 3);

  mod.Put("Events/a.txt", "event = { id = 1 random = yes }\r\n");
  mod.Remove("Events/c.txt");
  mod.Put("Events/0.txt", "event = { id = 4 }\r\n");  // first in the listing: its 4 wins
  const tOutcome fresh = ReportOf(mod);
  EXPECT_EQ(ReportOf(mod, &results), fresh);
  EXPECT_EQ(results.ReusedFiles(), 1);
  EXPECT_EQ(ReportOf(mod, &results), fresh);

  // A run that an error ends leaves no results behind.
  mod.Remove("text.csv");
  EXPECT_EQ(ReportOf(mod, &results), ReportOf(mod));
  mod.Put("text.csv", "SWE;Sweden;\r\n");
  EXPECT_EQ(ReportOf(mod, &results), fresh);
  EXPECT_EQ(results.ReusedFiles(), 0);

  // A file cut short by its syntax error is taken over with its error.
  mod.Put("Events/d.txt", "event = { id = 7 }\r\nevent = { id = 8 }\r\nx = \"open\r\n");
  const tListOutcome cut = ListOf(mod, tFilePolicy::KeepGoing);
  EXPECT_EQ(ListOf(mod, tFilePolicy::KeepGoing, &results), cut);
  EXPECT_EQ(ListOf(mod, tFilePolicy::KeepGoing, &results), cut);
  EXPECT_EQ(results.ReusedFiles(), 4);
  EXPECT_EQ(cut.Counts.FilesCutShort, 1);
}

// A run that takes files over from the runs before it tells references to
// their rejected events as a fresh run does.
TEST(Run, ARunThatBuildsOnlyTheChangedFilesKeepsItsRejectedEvents) {
  tMemorySource mod;
  mod.Put("country.csv", "SWE;\r\n");
  mod.Put("text.csv", "SWE;Sweden;\r\n");
  mod.Put("Events/a.txt", "event = { id = 1 random = yes trigger = { event = 3 } }\r\n");
  mod.Put("Events/b.txt", "event = { id = 3 random = maybe }\r\n");
  const tListOutcome fresh = ListOf(mod, tFilePolicy::EndRun);
  EXPECT_EQ(std::count_if(fresh.Findings.begin(), fresh.Findings.end(),
                          [](const std::string& finding) {
                            return finding.starts_with(
                                "Events/a.txt:1 Tests event 3, which \"Events/b.txt\" line 1");
                          }),
            1)
      << ::testing::PrintToString(fresh.Findings);
  tFileResults results;
  EXPECT_EQ(ListOf(mod, tFilePolicy::EndRun, &results), fresh);
  EXPECT_EQ(ListOf(mod, tFilePolicy::EndRun, &results), fresh);
  EXPECT_EQ(results.ReusedFiles(), 2);
}

TEST(Run, AModInMemoryGivesTheReportOfItsFolder) {
  for (const char* folder : {"examples", "tests/fixtures/event_errors"}) {
    const tOutcome fromDisk =
        ReportOf(tDiskSource((fs::path(EVCHECK_SOURCE_DIR) / folder).string()));
    EXPECT_FALSE(fromDisk.Report.empty());
    // A call of the caller's that failed before the run shows in none of
    // the run's errors.
    platform::RecordOsError(platform::FileNotFoundError());
    EXPECT_EQ(ReportOf(ModInMemory(folder)), fromDisk) << folder;
    EXPECT_EQ(platform::LastOsError(), platform::FileNotFoundError());
  }
}

// Every run keeps what it needs in objects of its own: runs one after
// another, and two at once on two threads, report as a run alone does.
TEST(Run, RunsFromTwoThreadsAtOnceGiveTheFindingsOfSingleRuns) {
  const tMemorySource mods[] = {ModInMemory("examples"),
                                ModInMemory("tests/fixtures/missing_text_csv")};
  const tOutcome alone[] = {ReportOf(mods[0]), ReportOf(mods[1])};
  ASSERT_NE(alone[0], alone[1]);
  constexpr int kRuns = 100;
  int mismatches[2] = {0, 0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i)
    threads.emplace_back([&, i] {
      for (int run = 0; run < kRuns; ++run)
        if (ReportOf(mods[i]) != alone[i]) ++mismatches[i];
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches[0], 0);
  EXPECT_EQ(mismatches[1], 0);
}

// A mod whose game knows a command type and a condition that name events:
// the checker takes them only when told, and then as references like those
// of "trigger" and "event".
tMemorySource ModWithItsOwnWords() {
  tMemorySource mod;
  mod.Put("country.csv", "SWE;\r\n");
  mod.Put("text.csv", "SWE;Sweden;\r\n");
  mod.Put(
      "Events/a.txt",
      "event = { id = 1 random = yes\r\n"
      "  action_a = {\r\n"
      "    command = { type = cedeprovince which = 2 }\r\n"
      "    command = { type = cedeprovince which = 9 }\r\n"
      "    command = { type = CedeProvince which = 3 }\r\n"
      "  }\r\n"
      "}\r\n"
      "event = { id = 2 trigger = { happened = 3 happened = 8 } }\r\n"
      "event = { id = 3 random = maybe }\r\n"
      "event = { id = 4 country = SWE action_a = { command = { type = cedeprovince which = 4 } } "
      "}\r\n");
  return mod;
}

tModVocabulary ItsOwnWords() {
  tModVocabulary words;
  EXPECT_EQ(words.AddCommand("cedeprovince", tArgType::Event, tArgType::NotTaken),
            tModVocabulary::tRefusal::None);
  EXPECT_EQ(words.AddCondition("happened", tArgType::Event), tModVocabulary::tRefusal::None);
  return words;
}

bool HasFinding(const tListOutcome& outcome, std::string_view finding) {
  return std::find(outcome.Findings.begin(), outcome.Findings.end(), finding) !=
         outcome.Findings.end();
}

TEST(Run, DeclaredWordsAreReferencesLikeTheBuiltInOnes) {
  const tMemorySource mod = ModWithItsOwnWords();
  const tListOutcome without = ListOf(mod, tFilePolicy::EndRun);
  EXPECT_EQ(without.Counts.Events, 0);
  EXPECT_EQ(without.Counts.EventErrors, 4);
  EXPECT_TRUE(HasFinding(without,
                         "Events/a.txt:3 \"cedeprovince\" is not a command type. Did you mean "
                         "\"secedeprovince\"?"))
      << ::testing::PrintToString(without.Findings);

  const tListOutcome with = ListOf(mod, tFilePolicy::EndRun, nullptr, ItsOwnWords());
  const std::string findings = ::testing::PrintToString(with.Findings);
  EXPECT_EQ(with.Counts.Events, 3) << findings;
  EXPECT_EQ(with.Counts.EventErrors, 1) << findings;  // event 3's "maybe"
  const char* expected[] = {
      "Events/a.txt:4 Triggers an event that does not exist (9)",
      "Events/a.txt:5 Triggers event 3, which \"Events/a.txt\" line 9 defines but which was "
      "rejected for an error: The value \"maybe\" is neither \"yes\" nor \"no\".",
      "Events/a.txt:8 Tests event 3, which \"Events/a.txt\" line 9 defines but which was "
      "rejected for an error: The value \"maybe\" is neither \"yes\" nor \"no\".",
      "Events/a.txt:8 Tests an event that does not exist (8)",
      "Events/a.txt:10 Triggers itself",
  };
  for (const char* finding : expected)
    EXPECT_TRUE(HasFinding(with, finding)) << finding << findings;
  // Event 2 happens through event 1's declared command; event 4 triggers
  // only itself.
  EXPECT_TRUE(HasFinding(with,
                         "Events/a.txt:10 Cannot happen: only events that cannot happen "
                         "trigger it"))
      << findings;
  EXPECT_EQ(std::count_if(with.Findings.begin(), with.Findings.end(),
                          [](const std::string& finding) {
                            return finding.find("Cannot happen") != std::string::npos;
                          }),
            1)
      << findings;
}

// Kept results built without the words are built afresh with them, and the
// other way round.
TEST(Run, ARunThatKeepsItsResultsRebuildsThemForOtherWords) {
  const tMemorySource mod = ModWithItsOwnWords();
  const tModVocabulary words = ItsOwnWords();
  const tListOutcome without = ListOf(mod, tFilePolicy::EndRun);
  const tListOutcome with = ListOf(mod, tFilePolicy::EndRun, nullptr, words);
  ASSERT_NE(without, with);
  tFileResults results;
  EXPECT_EQ(ListOf(mod, tFilePolicy::EndRun, &results), without);
  EXPECT_EQ(ListOf(mod, tFilePolicy::EndRun, &results, words), with);
  EXPECT_EQ(results.ReusedFiles(), 0);
  EXPECT_EQ(ListOf(mod, tFilePolicy::EndRun, &results, words), with);
  EXPECT_EQ(results.ReusedFiles(), 1);
  EXPECT_EQ(ListOf(mod, tFilePolicy::EndRun, &results), without);
  EXPECT_EQ(results.ReusedFiles(), 0);
}

namespace {

// One change of a mod: a file put with these bytes, or removed (none).
struct tEdit {
  std::string Path;
  std::optional<std::string> Bytes;
};

struct tEditScript {
  const char* Name;
  std::vector<tEdit> Edits;
};

// A mod whose events reference each other, text keys and tags both ways.
tMemorySource EditedMod() {
  tMemorySource mod;
  mod.Put("country.csv", "SWE;\r\nDAN;\r\n");
  mod.Put("text.csv", "SWE;Sweden;\r\nDAN;Denmark;\r\nname1;One;\r\n");
  mod.Put("Events/a.txt",
          "event = { id = 1 random = yes country = SWE name = \"name1\"\r\n"
          "  trigger = { event = 3 }\r\n"
          "  action_a = { command = { type = trigger which = 2 } command = { type = trigger "
          "which = 4 } } }\r\n");
  mod.Put("Events/b.txt",
          "event = { id = 2 country = DAN name = \"name2\"\r\n"
          "  action_a = { command = { type = war which = NOR } } }\r\n"
          "event = { id = 3 random = yes trigger = { NOT = { event = 4 } } }\r\n");
  mod.Put("Events/c.txt", "event = { id = 5 date = { day = 1 month = january year = 1500 } }\r\n");
  return mod;
}

}  // namespace

// Whatever the runs keep from one to the next, every run after an edit
// reports what a fresh run of the edited mod does, in the report and in the
// findings of the machine formats.
TEST(Run, ARunThatKeepsItsResultsReportsAsAFreshRunAfterEveryEdit) {
  const std::string a = "Events/a.txt", b = "Events/b.txt", c = "Events/c.txt";
  const tEditScript scripts[] = {
      {"an event defined that others trigger and test, then deleted",
       {{c,
         "event = { id = 5 date = { day = 1 month = january year = 1500 } }\r\n"
         "event = { id = 4 }\r\n"},
        {c, "event = { id = 5 date = { day = 1 month = january year = 1500 } }\r\n"},
        {c, "event = { id = 4 }\r\n"},
        {c, std::nullopt}}},
      {"an event renamed to an id that was missing and back",
       {{b,
         "event = { id = 4 country = DAN name = \"name2\"\r\n"
         "  action_a = { command = { type = war which = NOR } } }\r\n"
         "event = { id = 3 random = yes trigger = { NOT = { event = 4 } } }\r\n"},
        {b,
         "event = { id = 2 country = DAN name = \"name2\"\r\n"
         "  action_a = { command = { type = war which = NOR } } }\r\n"
         "event = { id = 3 random = yes trigger = { NOT = { event = 4 } } }\r\n"},
        {b,
         "event = { id = 4 country = DAN name = \"name2\"\r\n"
         "  action_a = { command = { type = war which = NOR } } }\r\n"
         "event = { id = 3 random = yes trigger = { NOT = { event = 4 } } }\r\n"}}},
      {"an id defined twice, the first one read removed",
       {{"Events/0.txt", "event = { id = 3 }\r\nevent = { id = 2 random = yes }\r\n"},
        {"Events/0.txt", std::nullopt},
        {"Events/0.txt", "event = { id = 2 country = SWE }\r\n"}}},
      {"text keys and tags added and removed",
       {{"text.csv", "SWE;Sweden;\r\nDAN;Denmark;\r\nname1;One;\r\nname2;Two;\r\n"},
        {"country.csv", "SWE;\r\nDAN;\r\nNOR;\r\n"},
        {"text.csv", "SWE;Sweden;\r\nname2;Two;\r\n"},
        {"country.csv", "SWE;\r\n"},
        {"text.csv", std::nullopt},
        {"text.csv", "SWE;Sweden;\r\nDAN;Denmark;\r\nname1;One;\r\n"}}},
      {"an event file with a syntax error, then mended",
       {{a, "event = { id = 1 random = yes\r\n  trigger = { event = 3 \r\n"},
        {a, "event = { id = 1 random = yes trigger = { event = 3 } }\r\n"}}},
      {"a file's events moved to another file",
       {{c,
         "event = { id = 5 date = { day = 1 month = january year = 1500 } }\r\n"
         "event = { id = 2 country = DAN name = \"name2\" }\r\n"},
        {b, "event = { id = 3 random = yes trigger = { NOT = { event = 4 } } }\r\n"},
        {b, std::nullopt}}},
  };
  for (const tEditScript& script : scripts) {
    tMemorySource mod = EditedMod();
    tFileResults reported, listed;
    for (std::size_t step = 0; step <= script.Edits.size(); ++step) {
      if (step > 0) {
        const tEdit& edit = script.Edits[step - 1];
        if (edit.Bytes)
          mod.Put(edit.Path, *edit.Bytes);
        else
          mod.Remove(edit.Path);
      }
      // Each step twice: with what changed, and with nothing changed.
      for (int again = 0; again < 2; ++again) {
        EXPECT_EQ(ReportOf(mod, &reported), ReportOf(mod))
            << script.Name << ", step " << step << ", run " << again;
        EXPECT_EQ(ListOf(mod, tFilePolicy::KeepGoing, &listed), ListOf(mod, tFilePolicy::KeepGoing))
            << script.Name << ", step " << step << ", run " << again;
      }
    }
  }
}

namespace {

// A mod in memory whose files carry the stamps that the test gives them,
// and that counts how often each file is opened.
class tStampedMod : public tMemorySource {
 public:
  std::unique_ptr<tStream> Open(const std::string& path) const override {
    ++opened[path];
    return tMemorySource::Open(path);
  }
  std::optional<platform::tFileStamp> Stamp(const std::string& path) const override {
    auto stamp = stamps.find(path);
    if (stamp == stamps.end()) return std::nullopt;
    return stamp->second;
  }
  std::map<std::string, platform::tFileStamp> stamps;
  mutable std::map<std::string, int> opened;
};

}  // namespace

// A file whose stamp is what it was when its bytes were read, long after it
// last changed, is not read again; another stamp, a stamp too recent to
// tell, or none has the file read and its bytes compared.
TEST(Run, AKeptFileWithTheSameSettledStampIsNotReadAgain) {
  tStampedMod mod;
  mod.Put("country.csv", "SWE;\r\n");
  mod.Put("text.csv", "SWE;Sweden;\r\n");
  mod.Put("Events/a.txt", "event = { id = 1 random = yes }\r\n");
  mod.Put("Events/b.txt", "event = { id = 2 random = yes }\r\n");
  const platform::tFileStamp settled{.Size = 1, .ChangeTime = 1, .Identity = {}};
  for (const char* path : {"country.csv", "text.csv", "Events/a.txt"}) mod.stamps[path] = settled;
  mod.stamps["Events/b.txt"] = {.Size = 1, .ChangeTime = platform::FileTimeNow(), .Identity = {}};
  tFileResults results;
  const tOutcome first = ReportOf(mod, &results);
  mod.opened.clear();
  EXPECT_EQ(ReportOf(mod, &results), first);
  EXPECT_EQ(mod.opened, (std::map<std::string, int>{{"Events/b.txt", 1}}));

  // A changed stamp has the file read; the same one trusts the bytes kept.
  mod.Put("Events/a.txt", "event = { id = 1 }\r\n");
  mod.Put("text.csv", "SWE;Sweden;\r\nDAN;Denmark;\r\n");
  mod.stamps["text.csv"].ChangeTime = 2;
  mod.opened.clear();
  const tOutcome changed = ReportOf(mod, &results);
  EXPECT_EQ(mod.opened["Events/a.txt"], 0);
  EXPECT_EQ(mod.opened["text.csv"], 2);  // to compare, then to load
  EXPECT_NE(changed, ReportOf(mod));     // a.txt is still the one kept
  mod.stamps["Events/a.txt"].ChangeTime = 2;
  EXPECT_EQ(ReportOf(mod, &results), ReportOf(mod));
}

// A fault that is no error of the checker's (here one of the caller's after
// the sections) leaves the run through the caller, and the results kept so
// far with it: the next run reports as a fresh one.
TEST(Run, ARunLeftByAnotherFaultLeavesNoLentEventsMissing) {
  const tMemorySource mod = EditedMod();
  tFileResults results;
  const tListOutcome fresh = ListOf(mod, tFilePolicy::KeepGoing);
  EXPECT_EQ(ListOf(mod, tFilePolicy::KeepGoing, &results), fresh);
  const tTextRendering rendering(tLanguage::En, tScriptEncoding::Cp1252);
  tListOutcome ignored{};
  tOutcomeWriter writer(ignored);
  tFindingStream stream(rendering, writer);
  tRunOptions options;
  options.FilePolicy = tFilePolicy::KeepGoing;
  options.Files = &results;
  options.AfterSections = [](const tEventCollection&, std::span<const tSetAsideEvent>) {
    throw std::runtime_error("the caller's fault");
  };
  EXPECT_THROW(RunChecker(mod, stream, options), std::runtime_error);
  EXPECT_EQ(ListOf(mod, tFilePolicy::KeepGoing, &results), fresh);
  EXPECT_EQ(ListOf(mod, tFilePolicy::KeepGoing, &results), fresh);
  EXPECT_EQ(results.ReusedFiles(), 3);
}
