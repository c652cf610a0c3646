/*
 * Builds in separate passes what editor requests look up after a check. IndexEvents walks the
 * events once for their keys and uses, then fills in the trigger counts. IndexReasons only adds to
 * entries that already exist, so it must run after IndexEvents. IndexTables is independent of both
 * and takes the table lines from the last index when the files are unchanged.
 */
#include "check/lsp/ModIndex.h"

#include <functional>
#include <set>
#include <string_view>

#include "check/lsp/ScriptWords.h"
#include "check/rules/SectionRule.h"
#include "library/Cp866.h"
#include "library/Errors.h"
#include "reference/CfgParse.h"

namespace {

// Loads nothing but the tables: a run tells their progress.
class tNoProgress : public tReferenceProgress {
 public:
  void ReadingTable(std::string_view) override {}
  void TagsCounted(int64_t) override {}
  void TextKeysCounted(int64_t) override {}
  void CountryWithoutName(std::string_view, std::string_view, int32_t) override {}
  void ReferenceLoaded() override {}
};

}  // namespace

tFinding EventPlace(const tEvent& event, const tTextRange& range, const std::string& folder) {
  tFinding place{.Rule = nullptr, .File = RelativePath(event.File, folder)};
  // A range without a line falls back to the line of the event, and one without columns leaves the
  // column fields at their defaults.
  place.Line = range.Line > 0 ? range.Line : event.Line;
  place.Event = event.Id;
  if (range.HasColumns()) {
    place.Column = range.Column;
    place.EndLine = range.EndLine;
    place.EndColumn = range.EndColumn;
  }
  return place;
}

bool RangeHolds(const tUtf16Range& range, tUtf16Position at) {
  auto before = [](tUtf16Position a, tUtf16Position b) {
    return a.Line < b.Line || (a.Line == b.Line && a.Character <= b.Character);
  };
  // A range of a whole line ends at the start of the next one.
  if (range.End.Character == 0 && range.End.Line == range.Start.Line + 1)
    return at.Line == range.Start.Line;
  // Both ends count, so a caret right after a word is still on it: 2:4 to 2:9 holds 2:9. A whole
  // line, 3:0 to 4:0, is handled above because this test would also accept 4:0, on the next line.
  return before(range.Start, at) && before(at, range.End);
}

void IndexEvents(const tEventCollection& events, const std::string& folder, const tPlaceOf& placeOf,
                 tModIndex& index) {
  // Sets of callers, so an event that triggers the same target twice counts once: two triggers of
  // 5 in event 1 and one in event 2 give 5 a count of 2.
  std::map<int32_t, std::set<int32_t>> triggeredBy;
  for (int16_t at = 0; at < events.Count(); ++at) {
    const tEvent& event = *events.ItemAt(at);
    // When two events share an id, the later one overwrites the key and text keys here, but the
    // uses of both are kept.
    tIndexedEvent& entry = index.Events[event.Id];
    entry.Key = placeOf(EventPlace(event, RangeOf(tFound(&event)), folder));
    entry.NameKey = Unquote(event.Name.View());
    entry.DescKey = Unquote(event.Desc.View());
    auto use = [&](int32_t to, const tTextRange& range) {
      index.Uses.push_back({event.Id, to, placeOf(EventPlace(event, range, folder))});
    };
    for (const tAction* action : event.Actions()) {
      if (action == nullptr) continue;
      for (const tCommand& command : action->Commands) {
        const bool fires = FiresEvent(command);
        // A sleep is recorded as a use but does not add to TriggeredBy.
        if (!fires && command.Kind != CommandKind::SleepEvent) continue;
        use(command.Number, RangeOf(tFound(&command)));
        if (fires) triggeredBy[command.Number].insert(event.Id);
      }
    }
    ForEachTriggerNode(event, [&](const tTrigger& node) {
      if (TestsEvent(node)) use(node.Number, RangeOf(tFound(&node)));
    });
  }
  // An id may be triggered without being defined; find() keeps such ids from gaining an empty
  // entry.
  for (const auto& [id, from] : triggeredBy)
    if (auto entry = index.Events.find(id); entry != index.Events.end())
      entry->second.TriggeredBy = static_cast<int32_t>(from.size());
}

void IndexReasons(const std::vector<tFinding>& findings, tModIndex& index) {
  const tRule* never = RuleOf(check_messages::kNeverTriggered);
  const tRule* chain = RuleOf(check_messages::kTriggeredOnlyByImpossible);
  // With several matching findings for one event, the message of the last one stays.
  for (const tFinding& finding : findings) {
    if (!finding.Event || (finding.Rule != never && finding.Rule != chain)) continue;
    if (auto entry = index.Events.find(*finding.Event); entry != index.Events.end())
      entry->second.Reason = finding.Message;
  }
}

void IndexTables(const tModSource& source, tModIndex& index, tModIndex* last) {
  try {
    const std::vector<std::string> paths = ReferenceFilePaths(source);
    index.CountryFile = paths.at(0);
    index.TextFile = paths.at(1);
    std::string bytes, more;
    source.Open(index.CountryFile)->ReadToEnd(bytes);
    source.Open(index.TextFile)->ReadToEnd(more);
    // The separator keeps the boundary between the files in the hash: "ab" and "c" would otherwise
    // hash the same as "a" and "bc".
    bytes += '\0';
    bytes += more;
    index.TablesHash = std::hash<std::string>()(bytes);
    if (last && last->TablesHash == index.TablesHash && last->CountryFile == index.CountryFile &&
        last->TextFile == index.TextFile) {
      // The maps are moved, not copied, so the tables of last must not be read after this.
      index.Countries = std::move(last->Countries);
      index.Texts = std::move(last->Texts);
      return;
    }
    tReferenceData reference;
    tNoProgress quiet;
    reference.LoadReferenceData(source, quiet);
    for (const tCountryRec& country : *reference.Countries())
      index.Countries[country.Tag] = {country.Tag, country.DisplayName, country.Line};
    for (tTextLine& line : TextLines(source)) {
      // The lowered key is made before line.Key is moved into the value. A repeated text key keeps
      // its first line, while a repeated tag above takes its last.
      std::string key = LowerCase866(line.Key);
      index.Texts.try_emplace(std::move(key),
                              tTableLine{std::move(line.Key), std::move(line.Text), line.Line});
    }
  } catch (const ESException&) {
    // The check has told what is wrong with the tables.
    index.Countries.clear();
    index.Texts.clear();
    // The hash may already be set when loading fails. Left as it was, it would let the next check
    // take over these emptied tables as a match for the same bytes.
    index.TablesHash = 0;
  }
}
