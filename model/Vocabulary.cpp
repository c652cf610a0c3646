#include "model/Vocabulary.h"

#include <array>
#include <string>

#include "library/Cp866.h"
#include "library/Errors.h"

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
static_assert(kContinentWords.size() == size_t(ContinentKind::Oceania) + 1);
static_assert(kPolicyWords.size() == size_t(PolicyKind::Serfdom) + 1);
static_assert(kReligionWords.size() == size_t(ReligionKind::Pagan) + 1);
static_assert(kTechGroupWords.size() == size_t(TechGroupKind::Exotic) + 1);
static_assert(kCommandWords.size() == size_t(CommandKind::Warships) + 1);

// The position of word in table, or -1.
template <size_t N>
int PositionIn(const std::array<std::string_view, N>& table, std::string_view word) {
  for (size_t i = 0; i < N; ++i)
    if (table[i] == word) return static_cast<int>(i);
  return -1;
}

}  // namespace

bool FindTriggerKind(std::string_view word, TriggerKind& kind) {
  int code = PositionIn(kTriggerWords, word);
  if (code >= 0) kind = static_cast<TriggerKind>(code);
  return code >= 0;
}

TriggerKind LookupTriggerKind(std::string_view word, std::string_view where) {
  TriggerKind kind{};
  if (!FindTriggerKind(word, kind))
    Raise(EError::CreateFmt(Ru<"Некорректный триггер - \"%s\". %s">(), {word, where})
              .SetRaiseOptions(1));
  return kind;
}

ContinentKind LookupContinent(std::string_view word, std::string_view where) {
  int code = PositionIn(kContinentWords, word);
  if (code < 0)
    Raise(EError::CreateFmt(Ru<"Некорректный континент - \"%s\". %s">(), {word, where})
              .SetRaiseOptions(1));
  return static_cast<ContinentKind>(code);
}

PolicyKind LookupPolicy(std::string_view word, std::string_view where) {
  std::string lower = LowerCase866(word);
  int code = PositionIn(kPolicyWords, lower);
  if (code < 0)
    Raise(
        EError::CreateFmt(Ru<"Некорректная ВП - \"%s\". %s">(), {lower, where}).SetRaiseOptions(1));
  return static_cast<PolicyKind>(code);
}

ReligionKind LookupReligion(std::string_view word, std::string_view where) {
  std::string lower = LowerCase866(word);
  int code = PositionIn(kReligionWords, lower);
  if (code < 0)
    Raise(EError::CreateFmt(Ru<"Некорректная религия - \"%s\". %s">(), {lower, where})
              .SetRaiseOptions(1));
  return static_cast<ReligionKind>(code);
}

// Matched as written: only the lower-case spelling is a tech group.
TechGroupKind LookupTechGroup(std::string_view word, std::string_view where) {
  int code = PositionIn(kTechGroupWords, word);
  if (code < 0)
    Raise(EError::CreateFmt(Ru<"Некорректная техгруппа - \"%s\". %s">(), {word, where})
              .SetRaiseOptions(1));
  return static_cast<TechGroupKind>(code);
}

// The message shows the type as the script wrote it, before lower-casing.
CommandKind LookupCommandKind(std::string_view word, std::string_view where) {
  int code = PositionIn(kCommandWords, LowerCase866(word));
  if (code < 0)
    Raise(EError::CreateFmt(Ru<"Некорректная команда - \"%s\". %s">(), {word, where})
              .SetRaiseOptions(1));
  return static_cast<CommandKind>(code);
}
