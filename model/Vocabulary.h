#pragma once
// The keyword tables of the event model. A keyword's code is its position in
// its table; the lookups raise EError for a word outside the table.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "library/Messages.h"
#include "script/Block.h"

// The enumerations keep the tables' compact layout.
// clang-format off
enum class TriggerKind : uint8_t {
  Trigger, And, Or, Not, Ai, Alliance, AtWar, BadBoy, Continent, Control, Core, Cot,
  CountrySize, Discovered, Domestic, Dynastic, Elector, Emperor, Event, Exists, Flag, Infra,
  Land, Leader, Monarch, Naval, Neighbour, Owned, ProvinceCulture, ProvinceReligion, Relation,
  Religion, Stability, Trade, Vassal, War, Year,
  // A condition that the mod's vocabulary declares, and one that tests an
  // event (in Number).
  Declared, DeclaredEvent
};

// Kinds below this one are the logical nodes, the only ones with conditions.
inline constexpr bool IsLogical(TriggerKind kind) { return kind <= TriggerKind::Not; }

enum class ContinentKind : uint8_t { Europe, America, Asia, Africa, Oceania };

enum class PolicyKind : uint8_t {
  Aristocracy, Centralization, Innovative, Mercantilism, Land, Offensive, Quality, Serfdom
};

enum class ReligionKind : uint8_t {
  Catholic, CounterReform, Protestant, Reformed, Orthodox, Sunni, Shiite, Confucianism,
  Buddhism, Hinduism, Pagan
};

enum class TechGroupKind : uint8_t { Latin, TOrthodox, Muslim, China, Exotic };

enum class CommandKind : uint8_t {
  None, AddCore, AddCountryCulture, Adm, Ai, Alliance, Art, Artillery, BadBoy, BreakDynastic,
  BreakVassal, Capital, Cash, CasusBelli, Cav, Cavalry, ClrFlag, ColonialRevolt, Colonists,
  Conquistador, Conversion, Cot, Country, Desertion, Dip, Diplomats, Domestic, Dynastic,
  Explorer, Flag, Fortress, GainBuilding, GainManufactory, Galleys, Heretic, Independence, Inf,
  Infantry, Inflation, Infra, Inherit, Land, Leader, LoanSize, LoseBuilding, LoseManufactory,
  Manpower, Merchants, Mil, Mine, Missionaries, Monarch, Natives, Naval, Population,
  ProvinceCulture, ProvinceManpower, ProvinceReligion, ProvinceTax, ProvinceRevoltRisk,
  Relation, Religion, ReligiousRevolt, RemoveCore, RemoveCot, RemoveCountryCulture, Revolt,
  RevoltRisk, SecedeProvince, SetFlag, SleepEvent, SleepLeader, SleepMonarch, Stability,
  Technology, Trade, Transports, Treasury, Trigger, Vassal, Vp, WakeLeader, WakeMonarch, War,
  Warships,
  // A command type that the mod's vocabulary declares, and one that names an
  // event (in Number).
  Declared, DeclaredEvent
};

// clang-format on

// Each lookup takes the word and the position text its error message ends
// with: the text itself, or, for the builders, the block whose position it
// is, which is then formatted only when the message is raised, and the
// part of a block that holds the word.
TriggerKind LookupTriggerKind(std::string_view word, std::string_view where);
TriggerKind LookupTriggerKind(std::string_view word, const tBlock& at, tBlockPart from);
ContinentKind LookupContinent(std::string_view word, std::string_view where);
ContinentKind LookupContinent(std::string_view word, const tBlock& at, tBlockPart from);
PolicyKind LookupPolicy(std::string_view word, std::string_view where);
PolicyKind LookupPolicy(std::string_view word, const tBlock& at, tBlockPart from);
ReligionKind LookupReligion(std::string_view word, std::string_view where);
ReligionKind LookupReligion(std::string_view word, const tBlock& at, tBlockPart from);
TechGroupKind LookupTechGroup(std::string_view word, std::string_view where);
TechGroupKind LookupTechGroup(std::string_view word, const tBlock& at, tBlockPart from);
CommandKind LookupCommandKind(std::string_view word, std::string_view where);
CommandKind LookupCommandKind(std::string_view word, const tBlock& at, tBlockPart from);
// The built-in trigger kind of a key, and command kind of a type compared
// lower-cased, as the lookups find them; none instead of an error.
std::optional<TriggerKind> FindTriggerKind(std::string_view word);
std::optional<CommandKind> FindCommandKind(std::string_view word);

// The words that an "X is not a Y" message of these vocabularies accepts (a
// condition, a continent, a policy, a religion, a technology group, a
// command type), in table order; none for any other message. Static.
std::span<const std::string_view> ValidWordsOf(const tMessage& text);
