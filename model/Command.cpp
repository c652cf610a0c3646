#include "model/Command.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "model/BlockWhere.h"
#include "model/ModelMessages.h"
#include "script/ScriptValues.h"

namespace {

// Whether a kind wants "which" or "value". Any lets the kind take it or not.
enum class ParamRule : uint8_t { Any = 0, Required = 1, Forbidden = 2 };

// How an argument text is read, and the field it fills.
enum class Into : uint8_t {
  Nothing,
  Province,
  Number,
  Number2,
  Country,
  Ident,       // as written
  IdentLower,  // lower-cased
  Religion,
  Policy,
  TechGroup
};

struct ArgRule {
  ParamRule Rule;
  Into Field;
};

struct KindRules {
  ArgRule Which;
  ArgRule Value;
};

constexpr ArgRule Required(Into field) {
  return {ParamRule::Required, field};
}
constexpr ArgRule Optional(Into field) {
  return {ParamRule::Any, field};
}
constexpr ArgRule kForbidden{ParamRule::Forbidden, Into::Nothing};

constexpr size_t kKindCount = size_t(CommandKind::Warships) + 1;

// One row per group of kinds that share their rules; the build fails when a
// kind is in no row or in two.
constexpr std::array<KindRules, kKindCount> BuildRuleTable() {
  std::array<KindRules, kKindCount> table{};
  std::array<bool, kKindCount> listed{};
  auto row = [&](std::initializer_list<CommandKind> kinds, ArgRule which, ArgRule value) {
    for (CommandKind kind : kinds) {
      if (listed[size_t(kind)]) throw "command kind in two rows";
      listed[size_t(kind)] = true;
      table[size_t(kind)] = {which, value};
    }
  };
  using enum CommandKind;
  row({None}, kForbidden, kForbidden);
  row({AddCore, Capital, ColonialRevolt, Conquistador, Conversion, Cot, Explorer, Heretic,
       LoseManufactory, ReligiousRevolt, RemoveCore, RemoveCot, Revolt},
      Required(Into::Province), kForbidden);
  row({AddCountryCulture, Ai, ClrFlag, RemoveCountryCulture, SetFlag}, Required(Into::Ident),
      kForbidden);
  row({Adm, Dip, Mil}, Required(Into::Number), Required(Into::Number2));
  row({Alliance, BreakDynastic, BreakVassal, Country, Dynastic, Independence, Inherit, Vassal, War},
      Required(Into::Country), kForbidden);
  row({Art, Artillery, Cav, Cavalry, Desertion, Fortress, Galleys, Inf, Infantry, Mine, Natives,
       Population, ProvinceManpower, ProvinceTax, ProvinceRevoltRisk, Transports, Warships},
      Required(Into::Province), Required(Into::Number));
  row({BadBoy, Cash, Colonists, Diplomats, Inflation, Infra, Land, Manpower, Merchants,
       Missionaries, Naval, Stability, Trade, Treasury, Vp},
      kForbidden, Required(Into::Number));
  row({CasusBelli}, Required(Into::Country), Required(Into::Number2));
  row({Domestic}, Required(Into::Policy), Required(Into::Number));
  row({Flag, Leader, LoanSize, Monarch, SleepEvent, SleepLeader, SleepMonarch, Trigger, WakeLeader,
       WakeMonarch},
      Required(Into::Number), kForbidden);
  row({GainBuilding, GainManufactory, LoseBuilding, ProvinceCulture}, Required(Into::Province),
      Required(Into::IdentLower));
  row({ProvinceReligion}, Required(Into::Province), Required(Into::Religion));
  row({Relation}, Required(Into::Country), Required(Into::Number));
  row({Religion}, Required(Into::Religion), kForbidden);
  row({RevoltRisk}, Optional(Into::Number2), Required(Into::Number));
  row({SecedeProvince}, Required(Into::Country), Required(Into::Province));
  row({Technology}, Required(Into::TechGroup), kForbidden);
  for (bool isListed : listed)
    if (!isListed) throw "command kind in no row";
  return table;
}

constexpr std::array<KindRules, kKindCount> kRules = BuildRuleTable();

// A parameter text of a command block, empty when not given, and the
// parameter's block, which errors about the text point at.
struct ParamText {
  std::string_view Text;
  const tBlock* Block = nullptr;
  bool empty() const { return Text.empty(); }
  tBlockPart Part() const { return tBlockPart::ValueOf(*Block); }
};

// The three parameters of a command block.
struct CommandTexts {
  ParamText Type;
  ParamText Which;
  ParamText Value;
};

// A braced parameter has an empty value and so counts as not given: a later
// one of the same key is then accepted.
CommandTexts CollectParams(const tBlock& block) {
  CommandTexts texts;
  for (const tBlock& param : *block.Children) {
    ParamText* text = param.Key == "type"    ? &texts.Type
                      : param.Key == "which" ? &texts.Which
                      : param.Key == "value" ? &texts.Value
                                             : nullptr;
    if (text == nullptr)
      Raise(EError::CreateFmt(model_messages::kCommandParamKey,
                              {param.Key, param.FileName(), param.Line})
                .Covering(param.KeyRange())
                .SetRaiseOptions(kLogOnRaise));
    if (!text->empty())
      Raise(EError::CreateFmt(model_messages::kCommandParamTwice,
                              {param.Key, param.FileName(), param.Line})
                .Covering(param.KeyRange())
                .SetRaiseOptions(kLogOnRaise));
    *text = {param.Value, &param};
  }
  return texts;
}

// A missing parameter is told at the command's key, a forbidden one at its value.
void CheckPresence(ParamRule rule, std::string_view name, const ParamText& text,
                   const tBlock& block) {
  if (rule == ParamRule::Required && text.empty())
    RaiseAtBlock(model_messages::kCommandParamMissing, {name}, block);
  if (rule == ParamRule::Forbidden && !text.empty())
    RaiseAtBlock(model_messages::kCommandParamForbidden, {name}, block, text.Part());
}

int32_t ReadCommandNumber(const ParamText& param, const tBlock& block) {
  int32_t value = 0;
  if (!TryScriptInt(param.Text, value))
    RaiseAtBlock(model_messages::kCommandNumber, {param.Text}, block, param.Part());
  return value;
}

// An argument that is not given (an optional one) leaves its field alone.
void Store(tCommand& command, Into field, const ParamText& param, const tBlock& block) {
  if (param.empty()) return;
  const std::string_view text = param.Text;
  switch (field) {
    case Into::Nothing:
      break;
    case Into::Province:
      command.Province = ReadCommandNumber(param, block);
      break;
    case Into::Number:
      command.Number = ReadCommandNumber(param, block);
      break;
    case Into::Number2:
      command.Number2 = ReadCommandNumber(param, block);
      break;
    case Into::Country:
      command.Country = UpperCase866(text);
      break;
    case Into::Ident:
      command.Ident = text;
      break;
    case Into::IdentLower:
      command.Ident = LowerCase866(text);
      break;
    case Into::Religion:
      command.Religion = LookupReligion(text, block, param.Part());
      break;
    case Into::Policy:
      command.Policy = LookupPolicy(text, block, param.Part());
      break;
    case Into::TechGroup:
      command.TechGroup = LookupTechGroup(text, block, param.Part());
      break;
  }
}

// A declared command reads each parameter as its type says, into the field
// of that type, as the built-in commands do: an event id into Number, as
// "trigger" keeps it. A number goes to Number2 when Number is taken by the
// other parameter, a second province too; of two religions, policies or
// tech groups the second is checked and not kept.
void StoreDeclared(tCommand& command, tArgType type, tArgType other, bool isValue,
                   const ParamText& param, const tBlock& block) {
  const bool second = isValue && type == other;
  switch (type) {
    case tArgType::NotTaken:
    case tArgType::Any:
    case tArgType::YesNo:  // refused for commands
      break;
    case tArgType::Event:
      command.Number = ReadCommandNumber(param, block);
      break;
    case tArgType::Number:
      (second || other == tArgType::Event ? command.Number2 : command.Number) =
          ReadCommandNumber(param, block);
      break;
    case tArgType::Province:
      (second ? command.Number2 : command.Province) = ReadCommandNumber(param, block);
      break;
    case tArgType::Tag:
      command.Country = UpperCase866(param.Text);
      break;
    case tArgType::Religion: {
      const ReligionKind religion = LookupReligion(param.Text, block, param.Part());
      if (!second) command.Religion = religion;
      break;
    }
    case tArgType::Policy: {
      const PolicyKind policy = LookupPolicy(param.Text, block, param.Part());
      if (!second) command.Policy = policy;
      break;
    }
    case tArgType::TechGroup: {
      const TechGroupKind group = LookupTechGroup(param.Text, block, param.Part());
      if (!second) command.TechGroup = group;
      break;
    }
    case tArgType::Continent:
      LookupContinent(LowerCase866(param.Text), block, param.Part());
      break;
  }
}

ParamRule RuleOf(tArgType type) {
  return type == tArgType::NotTaken ? ParamRule::Forbidden : ParamRule::Required;
}

// Its findings point at the event it names, else at the tag it names (what
// the checks of commands look at), else where a built-in command's point.
void TakeDeclared(tCommand& command, const CommandTexts& texts, const tBlock& block,
                  const tCommandWord& declared) {
  const bool namesEvent = declared.Which == tArgType::Event || declared.Value == tArgType::Event;
  command.Kind = namesEvent ? CommandKind::DeclaredEvent : CommandKind::Declared;
  CheckPresence(RuleOf(declared.Which), "which", texts.Which, block);
  CheckPresence(RuleOf(declared.Value), "value", texts.Value, block);
  StoreDeclared(command, declared.Which, declared.Value, false, texts.Which, block);
  StoreDeclared(command, declared.Value, declared.Which, true, texts.Value, block);
  const bool atValue = declared.Value == tArgType::Event ||
                       (declared.Value == tArgType::Tag && declared.Which != tArgType::Event);
  const ParamText& spot = atValue ? texts.Value : texts.Which;
  const tTextSpot at = spot.empty() ? block.KeySpot() : spot.Block->WordValueOrKeySpot();
  command.Line = at.Line;
  command.Columns = at.Columns;
}

}  // namespace

// The faults of single parameter blocks name those blocks; every later
// message names the command block.
tCommand::tCommand(const tBlock& block, const tModVocabulary& words) : Line(block.Line) {
  if (!block.Compound())
    Raise(EError::CreateFmt(model_messages::kCommandNotCompound, {block.FileName(), block.Line})
              .Covering(block.KeyRange())
              .SetRaiseOptions(kLogOnRaise));
  CommandTexts texts = CollectParams(block);
  const std::optional<CommandKind> builtIn = FindCommandKind(texts.Type.Text);
  const int word = builtIn ? -1 : words.FindCommand(texts.Type.Text);
  if (word >= 0) {
    TakeDeclared(*this, texts, block, words.Command(word));
    return;
  }
  // The lookup raises the error of a type that is no command's.
  Kind = builtIn
             ? *builtIn
             : LookupCommandKind(texts.Type.Text, block,
                                 texts.Type.empty() ? tBlockPart::KeyOf(block) : texts.Type.Part());
  const KindRules& rules = kRules[size_t(Kind)];
  CheckPresence(rules.Which.Rule, "which", texts.Which, block);
  CheckPresence(rules.Value.Rule, "value", texts.Value, block);
  Store(*this, rules.Which.Field, texts.Which, block);
  Store(*this, rules.Value.Field, texts.Value, block);
  const tTextSpot at =
      texts.Which.empty() ? block.KeySpot() : texts.Which.Block->WordValueOrKeySpot();
  Line = at.Line;
  Columns = at.Columns;
}
