/*
 * Turns keywords of the event model into enumeration values. Each vocabulary is an array in which
 * a word's position is its code, wrapped in a keyword table that gives back that position, or a
 * negative number for a word it lacks. The public lookups come in pairs, one for a ready position
 * text and one for a block. Both call the same template, which casts the code or raises the
 * vocabulary's own message. The two Find functions search the same tables but answer a miss with
 * an empty optional. ValidWordsOf goes the other way, from a message to the words its lookup
 * accepts.
 */
#include "model/Vocabulary.h"

#include <array>
#include <string>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "model/BlockWhere.h"
#include "model/KeywordTable.h"
#include "model/ModelMessages.h"
#include "script/ScriptValues.h"

namespace {

using namespace std::string_view_literals;

// The rules recognise triggers and commands by these codes, so a word's place
// in its table must never change.
// clang-format off
constexpr std::array kTriggerWords = {
    /*  0 */ "trigger"sv, "and"sv, "or"sv, "not"sv, "ai"sv, "alliance"sv, "atwar"sv, "badboy"sv,
    /*  8 */ "continent"sv, "control"sv, "core"sv, "cot"sv, "countrysize"sv, "discovered"sv,
    /* 14 */ "domestic"sv, "dynastic"sv, "elector"sv, "emperor"sv, "event"sv, "exists"sv, "flag"sv,
    /* 21 */ "infra"sv, "land"sv, "leader"sv, "monarch"sv, "naval"sv, "neighbour"sv, "owned"sv,
    /* 28 */ "provinceculture"sv, "provincereligion"sv, "relation"sv, "religion"sv, "stability"sv,
    /* 33 */ "trade"sv, "vassal"sv, "war"sv, "year"sv};
// clang-format on

constexpr std::array kContinentWords = {"europe"sv, "america"sv, "asia"sv, "africa"sv, "oceania"sv};

// Codes are local to a table: "land" is 4 here, 22 among the triggers and 41 among the commands,
// so a code means nothing without its enumeration.
constexpr std::array kPolicyWords = {"aristocracy"sv,  "centralization"sv, "innovative"sv,
                                     "mercantilism"sv, "land"sv,           "offensive"sv,
                                     "quality"sv,      "serfdom"sv};

constexpr std::array kReligionWords = {
    "catholic"sv, "counterreform"sv, "protestant"sv, "reformed"sv, "orthodox"sv, "sunni"sv,
    "shiite"sv,   "confucianism"sv,  "buddhism"sv,   "hinduism"sv, "pagan"sv};

constexpr std::array kTechGroupWords = {"latin"sv, "torthodox"sv, "muslim"sv, "china"sv,
                                        "exotic"sv};

// Code 0 is the empty word of a command without a type.
// clang-format off
constexpr std::array kCommandWords = {
    /*  0 */ ""sv, "addcore"sv, "add_countryculture"sv, "adm"sv, "ai"sv, "alliance"sv, "art"sv,
    /*  7 */ "artillery"sv, "badboy"sv, "breakdynastic"sv, "breakvassal"sv, "capital"sv, "cash"sv,
    /* 13 */ "casusbelli"sv, "cav"sv, "cavalry"sv, "clrflag"sv, "colonialrevolt"sv, "colonists"sv,
    /* 19 */ "conquistador"sv, "conversion"sv, "cot"sv, "country"sv, "desertion"sv, "dip"sv,
    /* 25 */ "diplomats"sv, "domestic"sv, "dynastic"sv, "explorer"sv, "flag"sv, "fortress"sv,
    /* 31 */ "gainbuilding"sv, "gainmanufactory"sv, "galleys"sv, "heretic"sv, "independence"sv,
    /* 36 */ "inf"sv, "infantry"sv, "inflation"sv, "infra"sv, "inherit"sv, "land"sv, "leader"sv,
    /* 43 */ "loansize"sv, "losebuilding"sv, "losemanufactory"sv, "manpower"sv, "merchants"sv,
    /* 48 */ "mil"sv, "mine"sv, "missionaries"sv, "monarch"sv, "natives"sv, "naval"sv,
    /* 54 */ "population"sv, "provinceculture"sv, "provincemanpower"sv, "provincereligion"sv,
    /* 58 */ "provincetax"sv, "province_revoltrisk"sv, "relation"sv, "religion"sv,
    /* 62 */ "religiousrevolt"sv, "removecore"sv, "removecot"sv, "remove_countryculture"sv,
    /* 66 */ "revolt"sv, "revoltrisk"sv, "secedeprovince"sv, "setflag"sv, "sleepevent"sv,
    /* 71 */ "sleepleader"sv, "sleepmonarch"sv, "stability"sv, "technology"sv, "trade"sv,
    /* 76 */ "transports"sv, "treasury"sv, "trigger"sv, "vassal"sv, "vp"sv, "wakeleader"sv,
    /* 82 */ "wakemonarch"sv, "war"sv, "warships"sv};
// clang-format on

// Each table must cover its enumeration exactly, from 0 to the last value.
static_assert(kTriggerWords.size() == size_t(TriggerKind::Year) + 1);
// Sizes alone are compared: two swapped words would still compile, and every lookup of either
// would then give the other's value.
static_assert(kContinentWords.size() == size_t(ContinentKind::Oceania) + 1);
static_assert(kPolicyWords.size() == size_t(PolicyKind::Serfdom) + 1);
static_assert(kReligionWords.size() == size_t(ReligionKind::Pagan) + 1);
static_assert(kTechGroupWords.size() == size_t(TechGroupKind::Exotic) + 1);
// Warships is 84 and the table holds 85 words, the empty one included. Declared and DeclaredEvent
// come after it and have no word, so no lookup here returns them.
static_assert(kCommandWords.size() == size_t(CommandKind::Warships) + 1);

// Built at compile time, so the tables are ready before any code runs and do not depend on the
// order in which static objects are initialised.
constexpr tKeywordTable kTriggers(kTriggerWords);
constexpr tKeywordTable kContinents(kContinentWords);
constexpr tKeywordTable kPolicies(kPolicyWords);
constexpr tKeywordTable kReligions(kReligionWords);
constexpr tKeywordTable kTechGroups(kTechGroupWords);
constexpr tKeywordTable kCommands(kCommandWords);

// A lookup's position is a ready text (kept only in the message) or the
// block it is about, which is formatted only when the message is raised.
[[noreturn]] void RaiseUnknown(const tMessage& text, std::string_view word,
                               std::string_view where) {
  // Being noreturn matters to the templates below: after a miss, control never reaches the cast
  // that would turn a negative code into an enumeration value.
  Raise(EError::CreateFmt(text, {word, where}).SetRaiseOptions(kLogOnRaise));
}
// The message names the block's position; the range is the word's.
struct tWordAt {
  // Held by reference, so a tWordAt must not outlive the block. The lookups below create it as a
  // temporary that ends with the call.
  const tBlock& Block;
  tBlockPart Word;
};
// The type of the position picks the overload at compile time, so one template body serves both
// forms of each lookup.
[[noreturn]] void RaiseUnknown(const tMessage& text, std::string_view word, const tWordAt& at) {
  RaiseAtBlock(text, {word}, at.Block, at.Word);
}

// The word is compared as it stands: "continent" gives 8, while "Continent" and the empty word
// raise the error. Callers must lower-case a key first.
template <class Where>
TriggerKind TriggerKindOf(std::string_view word, const Where& where) {
  int code = kTriggers.Find(word);
  if (code < 0) RaiseUnknown(model_messages::kUnknownTrigger, word, where);
  return static_cast<TriggerKind>(code);
}

// No case is folded here either: "europe" gives 0 and "Europe" is an error, as is a name still in
// its quotes.
template <class Where>
ContinentKind ContinentOf(std::string_view word, const Where& where) {
  int code = kContinents.Find(word);
  if (code < 0) RaiseUnknown(model_messages::kUnknownContinent, word, where);
  return static_cast<ContinentKind>(code);
}

// The message shows the word lower-cased, as it was looked up.
template <class Where>
PolicyKind PolicyOf(std::string_view word, const Where& where) {
  // The search folds case itself, so "Serfdom" gives 7. LowerCase866 runs just for the message,
  // after a miss, and costs a successful lookup nothing.
  int code = kPolicies.FindLowerCased(word);
  if (code < 0) RaiseUnknown(model_messages::kUnknownPolicy, LowerCase866(word), where);
  return static_cast<PolicyKind>(code);
}

// Case is folded but blanks are not trimmed: "CATHOLIC" gives 0, while "catholic" with a trailing
// blank is unknown.
template <class Where>
ReligionKind ReligionOf(std::string_view word, const Where& where) {
  int code = kReligions.FindLowerCased(word);
  if (code < 0) RaiseUnknown(model_messages::kUnknownReligion, LowerCase866(word), where);
  return static_cast<ReligionKind>(code);
}

// Matched as written: only the lower-case spelling is a tech group.
template <class Where>
TechGroupKind TechGroupOf(std::string_view word, const Where& where) {
  int code = kTechGroups.Find(word);
  if (code < 0) RaiseUnknown(model_messages::kUnknownTechGroup, word, where);
  return static_cast<TechGroupKind>(code);
}

// The message shows the type as the script wrote it, before lower-casing.
template <class Where>
CommandKind CommandKindOf(std::string_view word, const Where& where) {
  // An empty word is found at position 0 and comes back as CommandKind::None, so a missing type is
  // not an error at this point.
  int code = kCommands.FindLowerCased(word);
  if (code < 0) RaiseUnknown(model_messages::kUnknownCommand, word, where);
  return static_cast<CommandKind>(code);
}

}  // namespace

// For callers that already hold the position as text. Use the block form where the text would have
// to be built first, since it is needed only on a miss.
TriggerKind LookupTriggerKind(std::string_view word, std::string_view where) {
  return TriggerKindOf(word, where);
}
TriggerKind LookupTriggerKind(std::string_view word, const tBlock& at, tBlockPart from) {
  return TriggerKindOf(word, tWordAt{at, from});
}
ContinentKind LookupContinent(std::string_view word, std::string_view where) {
  return ContinentOf(word, where);
}
ContinentKind LookupContinent(std::string_view word, const tBlock& at, tBlockPart from) {
  return ContinentOf(word, tWordAt{at, from});
}
PolicyKind LookupPolicy(std::string_view word, std::string_view where) {
  return PolicyOf(word, where);
}
PolicyKind LookupPolicy(std::string_view word, const tBlock& at, tBlockPart from) {
  return PolicyOf(word, tWordAt{at, from});
}
ReligionKind LookupReligion(std::string_view word, std::string_view where) {
  return ReligionOf(word, where);
}
ReligionKind LookupReligion(std::string_view word, const tBlock& at, tBlockPart from) {
  return ReligionOf(word, tWordAt{at, from});
}
TechGroupKind LookupTechGroup(std::string_view word, std::string_view where) {
  return TechGroupOf(word, where);
}
TechGroupKind LookupTechGroup(std::string_view word, const tBlock& at, tBlockPart from) {
  return TechGroupOf(word, tWordAt{at, from});
}
CommandKind LookupCommandKind(std::string_view word, std::string_view where) {
  return CommandKindOf(word, where);
}
CommandKind LookupCommandKind(std::string_view word, const tBlock& at, tBlockPart from) {
  return CommandKindOf(word, tWordAt{at, from});
}

// Shares the table and the exact comparison of LookupTriggerKind, so the two agree on every word.
// Use it where an unknown word is an expected outcome.
std::optional<TriggerKind> FindTriggerKind(std::string_view word) {
  const int code = kTriggers.Find(word);
  if (code < 0) return std::nullopt;
  return static_cast<TriggerKind>(code);
}
// The empty word is a hit here too: it gives CommandKind::None, not an empty optional, and a
// caller has to tell these two results apart.
std::optional<CommandKind> FindCommandKind(std::string_view word) {
  const int code = kCommands.FindLowerCased(word);
  if (code < 0) return std::nullopt;
  return static_cast<CommandKind>(code);
}

// Messages are told apart by address, not by their text, so the argument must be the object from
// model_messages itself; a copy of it would get the empty span. The spans point into the constant
// arrays above and stay valid for the whole run. For commands the span starts at code 1, so index
// 0 is "addcore" and an index is one less than its code.
std::span<const std::string_view> ValidWordsOf(const tMessage& text) {
  using namespace model_messages;
  if (&text == &kUnknownTrigger) return kTriggerWords;
  if (&text == &kUnknownContinent) return kContinentWords;
  if (&text == &kUnknownPolicy) return kPolicyWords;
  if (&text == &kUnknownReligion) return kReligionWords;
  if (&text == &kUnknownTechGroup) return kTechGroupWords;
  // Not the empty word of a command without a type.
  if (&text == &kUnknownCommand) return std::span(kCommandWords).subspan(1);
  return {};
}
