/*
 * Decides whether a finding is silenced and keeps track of what did the silencing. Silenced asks
 * the overrides and then the comments of the finding's file, which are scanned on first need and
 * cached with a used flag per word. LeftOut records the rules that the choice of rules held back.
 * Unused reads all these flags, so it belongs after the last finding; asked earlier, it would list
 * suppressions whose findings are still to come.
 */
#include "check/config/Suppressions.h"

#include <algorithm>
#include <memory>

#include "check/LoadEvents.h"
#include "check/RulePolicy.h"
#include "check/config/PathGlob.h"
#include "check/config/SuppressionComments.h"
#include "library/Errors.h"
#include "library/LogPrint.h"
#include "library/Platform.h"

namespace {

// Runs read with no trace of its own: what it raises stays out of the run
// log, and the system's last error is left as it was.
template <class Read>
void Untraced(Read read) {
  // Saved before anything is read and put back after the inner block, so that ending the log hold
  // can't disturb it either.
  const int32_t osError = platform::LastOsError();
  {
    // Declared before the hold that refers to it, and so destroyed after it.
    tHeldLogRecords dropped;
    tLogRecordHold hold(dropped);
    try {
      read();
    } catch (const ESException&) {
      // Nothing to read: no suppressions there.
    }
  }
  platform::RecordOsError(osError);
}

void AddWord(std::string& words, std::string_view word) {
  if (!words.empty()) words += ", ";
  words += word;
}

}  // namespace

// last_ can start at comments_.end() because the class declares comments_ first, so the map
// already exists here.
tSuppressions::tSuppressions(const tModSource& source, const tModConfig& config, bool listsApply)
    : source_(source),
      config_(config),
      listsApply_(listsApply),
      last_(comments_.end()),
      leftOut_(Rules().size()) {
  // overrideUsed_ runs parallel to config.Overrides: two overrides with 3 and 1 ignore entries
  // give three flags and one, all false.
  for (const tConfigOverride& override : config.Overrides)
    overrideUsed_.emplace_back(override.Ignore.size());
}

const std::vector<std::string>& tSuppressions::EventFiles() {
  if (!eventFiles_) {
    // Set before the listing is tried: if that fails, the list stays empty and is not asked for
    // again.
    eventFiles_.emplace();
    Untraced([&] { *eventFiles_ = EventFilePaths(source_); });
    isEventFile_.insert(eventFiles_->begin(), eventFiles_->end());
  }
  return *eventFiles_;
}

tSuppressions::tComments& tSuppressions::CommentsOf(std::string_view path) {
  // Findings come file by file: most ask about the file the last one did.
  if (last_ != comments_.end() && last_->first == path) return last_->second;
  // A std::map keeps its nodes in place when others are added, so last_ and the references
  // returned here stay valid.
  auto known = comments_.find(path);
  if (known != comments_.end()) return (last_ = known)->second;
  last_ = comments_.emplace(std::string(path), tComments()).first;
  tComments& comments = last_->second;
  // Called for its effect: it fills isEventFile_. A path that is no event file keeps the empty
  // entry just made and is not opened.
  EventFiles();
  if (!isEventFile_.contains(path)) return comments;
  // Piece by piece: an event file may be larger than the memory at hand.
  tSuppressionScanner scanner;
  // If reading breaks off, the scanner still gives the comments found up to there.
  Untraced([&] {
    const std::unique_ptr<tStream> stream = source_.Open(std::string(path));
    for (std::string_view bytes; !(bytes = stream->Take()).empty();) scanner.Feed(bytes);
  });
  for (tSuppressionComment& found : scanner.Done()) {
    tComment comment{found.Line, found.WholeFile, std::move(found.Words), {}, {}};
    // Rules stays parallel to Words. A word that names no rule gets a nullptr, which equals no
    // rule's address, so the word ends up among the unused.
    for (const std::string& word : comment.Words) comment.Rules.push_back(FindRule(word));
    comment.Used.assign(std::max<std::size_t>(comment.Words.size(), 1), false);
    // The index is taken before the push, so it is that of this comment. Indexes are kept because
    // pointers would break when All grows.
    if (comment.WholeFile) comments.WholeFile.push_back(comments.All.size());
    comments.All.push_back(std::move(comment));
  }
  return comments;
}

bool tSuppressions::Silences(tComment& comment, const tRule& rule) {
  if (comment.Words.empty()) return comment.Used[0] = true;
  bool silences = false;
  // No early exit: a rule given twice, say by id and by name, marks both words as used.
  for (std::size_t i = 0; i < comment.Rules.size(); ++i)
    if (comment.Rules[i] == &rule) silences = comment.Used[i] = true;
  return silences;
}

bool tSuppressions::OverrideSilences(const tRule& rule, std::string_view path) {
  if (config_.Overrides.empty()) return false;
  auto known = overridesOf_.find(path);
  // The globs are matched once per path; a path that no override covers is remembered too, with an
  // empty list.
  if (known == overridesOf_.end()) {
    std::vector<std::size_t> matching;
    for (std::size_t i = 0; i < config_.Overrides.size(); ++i) {
      const std::vector<std::string>& globs = config_.Overrides[i].Paths;
      if (std::any_of(globs.begin(), globs.end(),
                      [&](const std::string& glob) { return GlobMatches(glob, path); }))
        matching.push_back(i);
    }
    known = overridesOf_.emplace(std::string(path), std::move(matching)).first;
  }
  bool silenced = false;
  for (std::size_t i : known->second) {
    const std::vector<tConfiguredRule>& ignore = config_.Overrides[i].Ignore;
    for (std::size_t entry = 0; entry < ignore.size(); ++entry)
      if (ignore[entry].Rule == &rule) silenced = overrideUsed_[i][entry] = true;
  }
  return silenced;
}

bool tSuppressions::Silenced(const tRule& rule, std::string_view path, int32_t line) {
  if (path.empty()) return false;
  // Every suppression that applies is used, not only the first.
  bool silenced = OverrideSilences(rule, path);
  tComments& comments = CommentsOf(path);
  for (std::size_t index : comments.WholeFile)
    if (Silences(comments.All[index], rule)) silenced = true;
  // Without a line, only the overrides and whole-file comments can apply.
  if (line <= 0) return silenced;
  // The comments on the line before and on the line itself.
  auto at = std::lower_bound(
      comments.All.begin(), comments.All.end(), line - 1,
      [](const tComment& comment, int32_t before) { return comment.Line < before; });
  for (; at != comments.All.end() && at->Line <= line; ++at)
    if (!at->WholeFile && Silences(*at, rule)) silenced = true;
  return silenced;
}

void tSuppressions::LeftOut(const tRule& rule) {
  // The index is a pointer difference, so rule must be an element of Rules() itself, not a copy.
  leftOut_[static_cast<std::size_t>(&rule - Rules().data())] = true;
}

std::vector<tUnusedSuppression> tSuppressions::Unused() {
  std::vector<tUnusedSuppression> unused;
  for (const std::string& path : EventFiles()) {
    // This also reads event files that had no findings, as their comments are unused as well.
    for (const tComment& comment : CommentsOf(path).All) {
      std::string words;
      for (std::size_t i = 0; i < comment.Words.size(); ++i)
        if (!comment.Used[i]) AddWord(words, comment.Words[i]);
      // If "ignore EVC013, EVC020" silenced only EVC013, the comment is listed with the words
      // "EVC020". A comment without words is judged by its single flag.
      const bool none = comment.Words.empty() ? !comment.Used[0] : !words.empty();
      if (none) unused.push_back({path, comment.Line, std::move(words)});
    }
  }
  std::vector<tUnusedSuppression> entries;
  auto entry = [&](const tConfiguredRule& rule) {
    entries.push_back({config_.File, rule.Line, std::string(rule.Rule->Text->Id)});
  };
  // An entry of the top-level ignore counts as used when its rule had a finding left out, and the
  // list is skipped when it was not in effect.
  if (listsApply_)
    for (const tConfiguredRule& rule : config_.Ignore)
      if (!leftOut_[static_cast<std::size_t>(rule.Rule - Rules().data())]) entry(rule);
  for (std::size_t i = 0; i < config_.Overrides.size(); ++i)
    for (std::size_t at = 0; at < config_.Overrides[i].Ignore.size(); ++at)
      if (!overrideUsed_[i][at]) entry(config_.Overrides[i].Ignore[at]);
  // Stable, so entries on the same line keep the order in which they were gathered.
  std::stable_sort(
      entries.begin(), entries.end(),
      [](const tUnusedSuppression& a, const tUnusedSuppression& b) { return a.Line < b.Line; });
  unused.insert(unused.end(), entries.begin(), entries.end());
  return unused;
}
