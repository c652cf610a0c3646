/*
 * Builds the completion list for a cursor position in an event file. CompletionAt splits the text
 * into words, finds the one being typed and the lists around it, and then takes one of two ways:
 * ValueItems after "key =", KeyItems otherwise. Both fill one tItems, which filters by the typed
 * prefix and stops at the limit, so the sources of words need not care about either. Only values
 * that come from the mod ask for the index.
 */
#include "check/lsp/Completion.h"

#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "check/lsp/ScriptWords.h"
#include "library/Cp866.h"
#include "model/Event.h"
#include "model/ModelMessages.h"
#include "model/Vocabulary.h"

using nlohmann::json;

namespace {

// The protocol's completion item kinds.
constexpr int kText = 1, kProperty = 10, kKeyword = 14, kConstant = 21, kEvent = 23;

// The items that start with the prefix typed, ignoring case.
class tItems {
 public:
  // The parameter is moved from, so prefix_ is made from typed_. This works because typed_ is
  // declared first and so initialized first.
  explicit tItems(std::string prefix) : typed_(std::move(prefix)), prefix_(LowerCased(typed_)) {}

  // The prefix as typed.
  const std::string& Prefix() const { return typed_; }

  // Whether an item of label is to be added: it starts with the prefix and
  // there is room.
  bool Wants(const std::string& label) const {
    return !Full() && LowerCased(label).starts_with(prefix_);
  }
  // A full list says it is incomplete: there may be more.
  bool Full() const { return items_.size() == kMaxCompletionItems; }
  void Add(const std::string& label, int kind, const std::string& detail = {}) {
    if (!Wants(label)) return;
    json item = {{"label", label}, {"kind", kind}};
    if (!detail.empty()) item["detail"] = detail;
    items_.push_back(std::move(item));
  }
  void Words(std::span<const std::string_view> words, int kind, std::string_view except = {}) {
    for (std::string_view word : words)
      if (word != except) Add(std::string(word), kind);
  }
  // Callable only on a list that is given up, as its items are moved out. The braces evaluate from
  // left to right, so Full still sees the items.
  json List() && { return {{"isIncomplete", Full()}, {"items", std::move(items_)}}; }

 private:
  std::string typed_;
  std::string prefix_;  // lower-cased
  json items_ = json::array();
};

constexpr std::string_view kChoiceKeys[] = {"name", "command"};
constexpr std::string_view kCommandKeys[] = {"type", "which", "value"};
constexpr std::string_view kDateKeys[] = {"day", "month", "year"};
constexpr std::string_view kTopKeys[] = {"event"};

bool IsConditionList(std::string_view key) {
  return key == "trigger" || key == "and" || key == "or" || key == "not";
}

// The keys valid directly in the innermost of lists.
void KeyItems(const std::vector<tEnclosingList>& lists, tItems& items) {
  if (lists.empty()) return items.Words(kTopKeys, kKeyword);
  const std::string& inner = lists.back().Key;
  if (lists.size() == 1 && inner == "event")
    return items.Words(tEvent::ParameterWords(), kProperty);
  // The second list decides, so nesting may go to any depth: in event, trigger, or, not, the
  // innermost is "not" and lists[1] is "trigger". An "and" outside a trigger gets no conditions.
  if (IsConditionList(inner) && lists.size() >= 2 && lists[1].Key == "trigger")
    return items.Words(ValidWordsOf(model_messages::kUnknownTrigger), kKeyword, "trigger");
  if (inner.starts_with("action_")) return items.Words(kChoiceKeys, kProperty);
  if (inner == "command") return items.Words(kCommandKeys, kProperty);
  if (inner == "date" || inner == "deathdate") return items.Words(kDateKeys, kProperty);
}

void EventItems(const tEditorView& view, const tModIndex& index, tItems& items) {
  for (const auto& [id, event] : index.Events) {
    if (items.Full()) return;
    const std::string label = std::to_string(id);
    // Tested before the name is looked up, to spare that work for ids that do not match. The
    // prefix is compared with the digits: "10" takes 10 and 1002, but not 210.
    if (!items.Wants(label)) continue;
    const std::string name = NameText(view, index, event.NameKey);
    items.Add(label, kEvent, name.empty() ? Shown(view, event.NameKey) : name);
  }
}

// The lines of a table whose keys start with the prefix typed: the table
// is ordered by its keys in one letter case, which caseOf gives.
void TableItems(const tEditorView& view, const std::map<std::string, tTableLine>& table,
                std::string (*caseOf)(std::string_view), int kind, tItems& items) {
  // The keys are bytes in the mod's code page, the prefix is UTF-8, so it is encoded and put into
  // the table's letter case before the search. A character the page lacks becomes "?" here, but
  // Add compares the decoded label with the real prefix and drops false matches.
  const std::string start = caseOf(EncodeBuffer(items.Prefix(), view.Settings.Encoding).Bytes);
  // Keys with a common start are neighbours in the ordered map, so the walk begins at the first
  // possible key and ends at the first that differs. An empty prefix walks the whole table.
  for (auto line = table.lower_bound(start); line != table.end() && line->first.starts_with(start);
       ++line) {
    if (items.Full()) return;
    items.Add(Shown(view, line->second.Key), kind, Shown(view, line->second.Text));
  }
}

// The values of key, in the innermost of lists.
void ValueItems(const tEditorView& view, const std::vector<tScriptWord>& words,
                const std::vector<tEnclosingList>& lists, const std::string& key, tItems& items) {
  const std::string inner = lists.empty() ? std::string() : lists.back().Key;
  std::string type;
  // What "which" means depends on the type given in the same command: with type = trigger it takes
  // event ids, with a type other than trigger or sleepevent country tags.
  if (inner == "command") type = LowerCased(MemberValue(words, lists.back().KeyIndex, "type"));
  if (inner == "command" && key == "type")
    return items.Words(ValidWordsOf(model_messages::kUnknownCommand), kKeyword);
  const bool events =
      key == "event" || (key == "which" && (type == "trigger" || type == "sleepevent"));
  const bool tags = !events && (key == "country" || key == "exists" || key == "neighbour" ||
                                key == "data" || key == "which");
  const bool texts = key == "name" || key == "desc";
  // Leaves before the index is asked for, since asking may start a check of the mod when none is
  // kept.
  if (!events && !tags && !texts) return;
  const tModIndex* index = view.Index(false);
  if (index == nullptr) return;
  if (events) EventItems(view, *index, items);
  if (tags) TableItems(view, index->Countries, UpperCase866, kConstant, items);
  if (texts) TableItems(view, index->Texts, LowerCase866, kText, items);
}

}  // namespace

json CompletionAt(const tEditorView& view, const std::string& path, tUtf16Position position) {
  const std::string text = view.TextOf(path);
  const std::vector<tScriptWord> words = ScriptWordsOf(text);
  // The word being typed, and the words before it.
  std::size_t typed = 0;
  // Counts the words that start before the cursor. A word that starts right at the cursor is not
  // counted, so nothing of it becomes the prefix.
  while (typed < words.size() && (words[typed].Start.Line < position.Line ||
                                  (words[typed].Start.Line == position.Line &&
                                   words[typed].Start.Character < position.Character)))
    ++typed;
  std::string prefix;
  // A word that ends exactly at the cursor is still being typed. Stepping back makes typed the
  // number of words before it, which the code below relies on.
  if (typed > 0 && words[typed - 1].Kind == tScriptWord::Word &&
      words[typed - 1].End.Line == position.Line &&
      words[typed - 1].End.Character >= position.Character) {
    --typed;
    const tScriptWord& word = words[typed];
    // The bytes of the word before the position.
    const std::string line(word.Text);
    // Columns are UTF-16 units, so the difference has to be turned into bytes. For a word starting
    // at 8 and a cursor at 11, the prefix is the word's first three units.
    const std::size_t cut = OffsetOfPosition(line, {0, position.Character - word.Start.Character});
    prefix = Unquote(line.substr(0, cut));
  }
  const std::vector<tEnclosingList> lists = ListsAround(words, typed);
  tItems items(prefix);
  // For "which = 10" with the cursor at its end, typed goes from 3 to 2, words[1] is the equals
  // sign and words[0] the key. Right after "which =" typed is 2 as well, with an empty prefix.
  if (typed >= 2 && words[typed - 1].Kind == tScriptWord::Equals &&
      words[typed - 2].Kind == tScriptWord::Word)
    ValueItems(view, words, lists, LowerCased(words[typed - 2].Text), items);
  else
    KeyItems(lists, items);
  return std::move(items).List();
}
