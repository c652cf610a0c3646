/*
 * Pins down the codes, the case rules and the error messages of the vocabulary lookups. Small
 * adapters give the six lookups one signature, so that tables of cases can drive them all through
 * a function pointer. The first case walks each vocabulary word by word, the second ties chosen
 * words to their enumerators, and the third checks how case, stray characters and unknown words
 * are treated. The word lists are written out again here, so a change of order in the vocabulary
 * shows up as a failure.
 */
#include "model/Vocabulary.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/ModelTestSupport.h"
#include "script/ScriptValues.h"

namespace {

using model_test::ExpectMessage;

using Lookup = int (*)(std::string_view word, std::string_view where);

// The adapters drop the enumeration type, as a function pointer needs one return type for all six.
// The type of the second argument selects the lookup that takes a position text, so the block form
// is not exercised through them.
int TriggerCode(std::string_view w, std::string_view at) {
  return int(LookupTriggerKind(w, at));
}
int ContinentCode(std::string_view w, std::string_view at) {
  return int(LookupContinent(w, at));
}
int PolicyCode(std::string_view w, std::string_view at) {
  return int(LookupPolicy(w, at));
}
int ReligionCode(std::string_view w, std::string_view at) {
  return int(LookupReligion(w, at));
}
int TechGroupCode(std::string_view w, std::string_view at) {
  return int(LookupTechGroup(w, at));
}
int CommandCode(std::string_view w, std::string_view at) {
  return int(LookupCommandKind(w, at));
}

// One vocabulary: the lookup under test and the words it must know. Name appears only in failure
// output.
struct Table {
  const char* Name;
  // Called with a position text as well, which matters only if the lookup raises an error.
  Lookup Find;
  int FirstCode;      // the code of the first word
  const char* Words;  // in code order, separated by blanks
};

// The rules recognise keywords by these codes, so each word must keep its place.
const Table kTables[] = {
    {"triggers", TriggerCode, 0,
     "trigger and or not ai alliance atwar badboy continent control core cot countrysize "
     "discovered domestic dynastic elector emperor event exists flag infra land leader "
     "monarch naval neighbour owned provinceculture provincereligion relation religion "
     "stability trade vassal war year"},
    {"continents", ContinentCode, 0, "europe america asia africa oceania"},
    {"policies", PolicyCode, 0,
     "aristocracy centralization innovative mercantilism land offensive quality serfdom"},
    {"religions", ReligionCode, 0,
     "catholic counterreform protestant reformed orthodox sunni shiite confucianism "
     "buddhism hinduism pagan"},
    {"tech groups", TechGroupCode, 0, "latin torthodox muslim china exotic"},
    {"commands", CommandCode, 1,
     "addcore add_countryculture adm ai alliance art artillery badboy breakdynastic "
     "breakvassal capital cash casusbelli cav cavalry clrflag colonialrevolt colonists "
     "conquistador conversion cot country desertion dip diplomats domestic dynastic "
     "explorer flag fortress gainbuilding gainmanufactory galleys heretic independence "
     "inf infantry inflation infra inherit land leader loansize losebuilding "
     "losemanufactory manpower merchants mil mine missionaries monarch natives naval "
     "population provinceculture provincemanpower provincereligion provincetax "
     "province_revoltrisk relation religion religiousrevolt removecore removecot "
     "remove_countryculture revolt revoltrisk secedeprovince setflag sleepevent "
     "sleepleader sleepmonarch stability technology trade transports treasury trigger "
     "vassal vp wakeleader wakemonarch war warships"},
};

// The expected code is the first code plus the index. Commands start at 1 because a list split at
// blanks cannot hold the empty word: "addcore" has index 0 and code 1, "warships" index 83 and
// code 84. The empty word is therefore checked on its own at the end.
TEST(Vocabulary, EveryWordHasItsPositionAsCode) {
  const std::string where = Where("x", 1);
  for (const Table& table : kTables) {
    // Splitting gives the words in written order, and the index of each is what its code is
    // measured against.
    std::vector<std::string> words = model_test::Words(table.Words);
    for (size_t i = 0; i < words.size(); ++i)
      EXPECT_EQ(table.Find(words[i], where), table.FirstCode + int(i))
          << table.Name << ": " << words[i];
  }
  // A command without a type has the code before the first word.
  EXPECT_EQ(CommandCode("", where), 0);
}

// The enumerations the rules compare with must name the codes the lookups give.
TEST(Vocabulary, EnumerationsAgreeWithTheLookups) {
  const std::string w = Where("x", 1);
  // The samples lie at the start, in the middle and at the end. An enumerator added or dropped
  // between two of them shifts the later ones, and the comparison fails there.
  const std::pair<std::string_view, TriggerKind> triggers[] = {
      {"trigger", TriggerKind::Trigger},
      {"and", TriggerKind::And},
      {"or", TriggerKind::Or},
      {"not", TriggerKind::Not},
      {"event", TriggerKind::Event},
      {"exists", TriggerKind::Exists},
      {"neighbour", TriggerKind::Neighbour},
      {"year", TriggerKind::Year}};
  for (auto [word, kind] : triggers) EXPECT_EQ(LookupTriggerKind(word, w), kind) << word;
  // These include the value for no type, words with near-identical beginnings such as "religion"
  // and "religiousrevolt", and one whose underscore is missing from the enumerator's name.
  const std::pair<std::string_view, CommandKind> commands[] = {
      {"", CommandKind::None},
      {"independence", CommandKind::Independence},
      {"religion", CommandKind::Religion},
      {"religiousrevolt", CommandKind::ReligiousRevolt},
      {"sleepevent", CommandKind::SleepEvent},
      {"trigger", CommandKind::Trigger},
      {"province_revoltrisk", CommandKind::ProvinceRevoltRisk},
      {"warships", CommandKind::Warships}};
  for (auto [word, kind] : commands) EXPECT_EQ(LookupCommandKind(word, w), kind) << word;
  // For the four small vocabularies the last word stands for the rest: it matches only if as many
  // enumerators as words come before it.
  EXPECT_EQ(LookupContinent("oceania", w), ContinentKind::Oceania);
  EXPECT_EQ(LookupPolicy("serfdom", w), PolicyKind::Serfdom);
  EXPECT_EQ(LookupReligion("pagan", w), ReligionKind::Pagan);
  EXPECT_EQ(LookupTechGroup("exotic", w), TechGroupKind::Exotic);
  // The two sides of the boundary: "not" has code 3, the last logical kind, and "ai" has code 4,
  // the first that is not.
  EXPECT_TRUE(IsLogical(LookupTriggerKind("not", w)));
  EXPECT_FALSE(IsLogical(LookupTriggerKind("ai", w)));
}

// Each lookup handles case its own way and shows the word its own way.
TEST(Vocabulary, CaseHandlingAndMessages) {
  // One word given to one lookup, with either the code it must return or the message it must
  // raise.
  struct Case {
    Lookup Find;
    // A std::string rather than a character pointer, because some words contain NUL bytes, at
    // which a pointer's text would end.
    std::string Word;  // UTF-8
    int Code;          // -1: the lookup raises Message
    std::string Message = {};
  };
  // The ending shared by all expected messages. It spells out the position that Where builds
  // below, so file name and line number must be changed in both places together.
  const std::string w = "Файл \"Events\\a.txt\", строка 7.";
  // Unknown words show the difference in the messages: the policy "SerfDomm" is reported as
  // "serfdomm", since that lookup shows the folded word, while the command "AddKore" is reported
  // as written.
  const Case cases[] = {
      // Trigger keys arrive lower-cased; the lookup itself folds nothing.
      {TriggerCode, "continent", 8},
      {TriggerCode, "Continent", -1, "Некорректный триггер - \"Continent\". " + w},
      {TriggerCode, "war2", -1, "Некорректный триггер - \"war2\". " + w},
      {TriggerCode, "", -1, "Некорректный триггер - \"\". " + w},
      // Continent names are lowered by the trigger builder, not here.
      {ContinentCode, "europe", 0},
      {ContinentCode, "Europe", -1, "Некорректный континент - \"Europe\". " + w},
      {ContinentCode, "eurasia", -1, "Некорректный континент - \"eurasia\". " + w},
      {ContinentCode, "\"europe\"", -1, "Некорректный континент - \"\"europe\"\". " + w},
      {PolicyCode, "Serfdom", 7},
      {PolicyCode, "SerfDomm", -1, "Некорректная ВП - \"serfdomm\". " + w},
      {PolicyCode, "КРЕПОСТНОЕ", -1, "Некорректная ВП - \"крепостное\". " + w},
      {ReligionCode, "CATHOLIC", 0},
      {ReligionCode, "Catholics", -1, "Некорректная религия - \"catholics\". " + w},
      {ReligionCode, "catholic ", -1, "Некорректная религия - \"catholic \". " + w},
      {TechGroupCode, "latin", 0},
      {TechGroupCode, "Latin", -1, "Некорректная техгруппа - \"Latin\". " + w},
      {CommandCode, "AddCore", 1},
      {CommandCode, "WARSHIPS", 84},
      {CommandCode, "AddKore", -1, "Некорректная команда - \"AddKore\". " + w},
      {CommandCode, "Ёлка", -1, "Некорректная команда - \"Ёлка\". " + w},
      // The longest keyword in any case, and words longer than every keyword.
      {CommandCode, "REMOVE_COUNTRYCULTURE", 65},
      {CommandCode, "Remove_CountryCultureS", -1,
       "Некорректная команда - \"Remove_CountryCultureS\". " + w},
      {PolicyCode, "CentralizationCentralizationCentralization", -1,
       "Некорректная ВП - \"centralizationcentralizationcentralization\". " + w},
      {ReligionCode, "CounterReform", 1},
      // The same word means something else in each table.
      {TriggerCode, "land", 22},
      {PolicyCode, "land", 4},
      {CommandCode, "land", 41},
      {TriggerCode, "trigger", 0},
      {CommandCode, "trigger", 78},
      {ReligionCode, "land", -1, "Некорректная религия - \"land\". " + w},
      // A keyword followed by NUL bytes is another word, in both kinds of
      // lookup; the message shows each NUL as "?".
      {TriggerCode, std::string("ai\0", 3), -1, "Некорректный триггер - \"ai?\". " + w},
      {CommandCode, std::string("Cash\0\0", 6), -1, "Некорректная команда - \"Cash??\". " + w},
  };
  const std::string where = Where("Events\\a.txt", 7);
  for (const Case& c : cases) {
    // The lookups work on CP866 bytes, so the word is converted first. Without this the Cyrillic
    // words would be folded and shown wrongly.
    std::string word = Utf8ToCp866(c.Word);
    if (c.Code >= 0) {
      EXPECT_EQ(c.Find(word, where), c.Code) << c.Word;
      // A case that expects a code has no message to check, and a second call expecting an error
      // would fail.
      continue;
    }
    try {
      int code = c.Find(word, where);
      // Reached only when the lookup accepted a word it should refuse. The failure is recorded and
      // the loop goes on, so the remaining cases still run.
      ADD_FAILURE() << c.Word << " gave " << code;
    } catch (const EError& error) {
      // Only EError is expected; an exception of another type leaves the loop and fails the whole
      // test.
      ExpectMessage(error.Message, c.Message, c.Word);
    }
  }
}

}  // namespace
