#include "model/Trigger.h"

#include <array>
#include <optional>
#include <string_view>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "model/BlockWhere.h"
#include "model/ModelMessages.h"
#include "model/SmallStack.h"
#include "script/ScriptValues.h"

namespace {

// How a parameter text is read, and the field it fills.
enum class Into : uint8_t {
  YesNo,
  Number,
  Province,
  Continent,
  Country,
  Country2,
  Flag,     // Ident as written
  Culture,  // Ident lower-cased
  Religion,
  Policy
};

struct Param {
  std::string_view Key;  // empty for the value of a plain block
  Into Field;
};

// The form a kind's block must have. A braced leaf takes MinCount to
// MaxCount positional sub-blocks; a plain leaf reads its own value as
// Params[0]; a logical kind takes sub-conditions instead.
struct KindShape {
  bool Braced;
  int16_t MinCount;
  int16_t MaxCount;
  std::array<Param, 2> Params;
};

constexpr KindShape Logical() {
  return {true, 0, 0, {}};
}
constexpr KindShape Plain(Into field) {
  return {false, 1, 1, {{{"", field}}}};
}
constexpr KindShape Pair(std::string_view key1, Into field1, std::string_view key2, Into field2) {
  return {true, 2, 2, {{{key1, field1}, {key2, field2}}}};
}
constexpr KindShape TwoCountries() {
  return Pair("country", Into::Country, "country", Into::Country2);
}
constexpr KindShape ProvinceAndOwner() {
  return {true, 1, 2, {{{"province", Into::Province}, {"data", Into::Country}}}};
}

// Indexed by TriggerKind.
constexpr std::array<KindShape, 37> kShapes = {
    Logical(),                                                 // trigger
    Logical(),                                                 // and
    Logical(),                                                 // or
    Logical(),                                                 // not
    Plain(Into::YesNo),                                        // ai
    TwoCountries(),                                            // alliance
    Plain(Into::YesNo),                                        // atwar
    Plain(Into::Number),                                       // badboy
    Plain(Into::Continent),                                    // continent
    ProvinceAndOwner(),                                        // control
    ProvinceAndOwner(),                                        // core
    Plain(Into::Province),                                     // cot
    Plain(Into::Number),                                       // countrysize
    Plain(Into::Province),                                     // discovered
    Pair("type", Into::Policy, "value", Into::Number),         // domestic
    TwoCountries(),                                            // dynastic
    Plain(Into::YesNo),                                        // elector
    Plain(Into::YesNo),                                        // emperor
    Plain(Into::Number),                                       // event
    Plain(Into::Country),                                      // exists
    Plain(Into::Flag),                                         // flag
    Plain(Into::Number),                                       // infra
    Plain(Into::Number),                                       // land
    Plain(Into::Number),                                       // leader
    Plain(Into::Number),                                       // monarch
    Plain(Into::Number),                                       // naval
    Plain(Into::Country),                                      // neighbour
    ProvinceAndOwner(),                                        // owned
    Pair("prov", Into::Province, "data", Into::Culture),       // provinceculture
    Pair("province", Into::Province, "data", Into::Religion),  // provincereligion
    Pair("country", Into::Country, "value", Into::Number),     // relation
    Plain(Into::Religion),                                     // religion
    Plain(Into::Number),                                       // stability
    Plain(Into::Number),                                       // trade
    TwoCountries(),                                            // vassal
    TwoCountries(),                                            // war
    Plain(Into::Number),                                       // year
};
static_assert(kShapes.size() == size_t(TriggerKind::Year) + 1);

// Every message of a node, its parameters' included, ends with the position
// of the node's own key.

// A parameter's text and the block whose value it is, which errors about
// it point at.
struct ParamText {
  std::string_view Text;
  tBlockPart Part;
};

ParamText TextOf(const tBlock& block) {
  return {block.Value, tBlockPart::ValueOf(block)};
}

int32_t ReadTriggerNumber(const ParamText& text, const tBlock& node) {
  int32_t value = 0;
  if (!TryScriptInt(text.Text, value))
    RaiseAtBlock(model_messages::kTriggerNumber, {text.Text}, node, text.Part);
  return value;
}

uint8_t ReadTriggerYesNo(const ParamText& text, const tBlock& node) {
  uint8_t code = YesNoCode(text.Text);
  if (code == 0)
    RaiseAtBlock(model_messages::kTriggerYesNo, {LowerCase866(text.Text)}, node, text.Part);
  return code;
}

void CheckForm(const tBlock& node, const KindShape& shape) {
  if (shape.Braced && !node.Compound()) RaiseAtBlock(model_messages::kTriggerNotCompound, {}, node);
  if (!shape.Braced && node.Compound()) RaiseAtBlock(model_messages::kTriggerNotSimple, {}, node);
}

void CheckParamCount(int16_t count, const KindShape& shape, const tBlock& node) {
  if (shape.MinCount == shape.MaxCount && count != shape.MinCount)
    RaiseAtBlock(model_messages::kTriggerParamCount, {count, shape.MinCount}, node);
  if (count < shape.MinCount || count > shape.MaxCount)
    RaiseAtBlock(model_messages::kTriggerParamCountOneOrTwo, {count}, node);
}

void CheckParamKey(const tBlock& param, std::string_view expected, const tBlock& node) {
  if (param.Key != expected)
    RaiseAtBlock(model_messages::kTriggerParamKey, {param.Key, expected}, node,
                 tBlockPart::KeyOf(param));
}

void Store(tTrigger& node, Into field, const ParamText& param, const tBlock& block) {
  const std::string_view text = param.Text;
  switch (field) {
    case Into::YesNo:
      node.YesNo = ReadTriggerYesNo(param, block);
      break;
    case Into::Number:
      node.Number = ReadTriggerNumber(param, block);
      break;
    case Into::Province:
      node.Province = ReadTriggerNumber(param, block);
      break;
    case Into::Continent:
      node.Continent = LookupContinent(LowerCase866(text), block, param.Part);
      break;
    case Into::Country:
      node.Country = UpperCase866(text);
      break;
    case Into::Country2:
      node.Country2 = UpperCase866(text);
      break;
    case Into::Flag:
      node.Ident = text;
      break;
    case Into::Culture:
      node.Ident = LowerCase866(text);
      break;
    case Into::Religion:
      node.Religion = LookupReligion(text, block, param.Part);
      break;
    case Into::Policy:
      node.Policy = LookupPolicy(text, block, param.Part);
      break;
  }
}

// The field of the built-in conditions that a declared condition's value of
// a type fills; none for Any, and for TechGroup, which no condition keeps.
std::optional<Into> FieldOf(tArgType type) {
  switch (type) {
    case tArgType::Number:
    case tArgType::Event:
      return Into::Number;
    case tArgType::Province:
      return Into::Province;
    case tArgType::Tag:
      return Into::Country;
    case tArgType::Religion:
      return Into::Religion;
    case tArgType::Policy:
      return Into::Policy;
    case tArgType::Continent:
      return Into::Continent;
    case tArgType::YesNo:
      return Into::YesNo;
    case tArgType::NotTaken:
    case tArgType::Any:
    case tArgType::TechGroup:
      break;
  }
  return std::nullopt;
}

}  // namespace

// A declared condition is a plain leaf whose findings point at its value.
void tTrigger::TakeDeclared(const tBlock& block, const tConditionWord& declared) {
  Kind = declared.Value == tArgType::Event ? TriggerKind::DeclaredEvent : TriggerKind::Declared;
  if (block.Compound()) RaiseAtBlock(model_messages::kTriggerNotSimple, {}, block);
  const ParamText text = TextOf(block);
  if (declared.Value == tArgType::TechGroup)
    LookupTechGroup(text.Text, block, text.Part);
  else if (const std::optional<Into> field = FieldOf(declared.Value))
    Store(*this, *field, text, block);
  const tTextSpot at = block.WordValueOrKeySpot();
  Line = at.Line;
  Columns = at.Columns;
}

tTrigger::tTrigger(const tBlock& block, const tModVocabulary& words, NodeOnly) : Line(block.Line) {
  const std::optional<TriggerKind> builtIn = FindTriggerKind(block.Key);
  const int word = builtIn ? -1 : words.FindCondition(block.Key);
  if (word >= 0) {
    TakeDeclared(block, words.Condition(word));
    return;
  }
  // The lookup raises the error of a key that is no condition's.
  Kind = builtIn ? *builtIn : LookupTriggerKind(block.Key, block, tBlockPart::KeyOf(block));
  const KindShape& shape = kShapes[static_cast<size_t>(Kind)];
  CheckForm(block, shape);
  const tBlock* spot = nullptr;  // the block whose value findings point at, or the key
  if (IsLogical(Kind)) {
    Conditions.Reserve(block.Children->Count());
  } else if (!shape.Braced) {
    const ParamText text = TextOf(block);
    Store(*this, shape.Params[0].Field, text, block);
    spot = &block;
  } else {
    const tBlockList& params = *block.Children;
    CheckParamCount(params.Count(), shape, block);
    for (int16_t i = 0; i < params.Count(); ++i) {
      const tBlock& param = *params.ItemAt(i);
      CheckParamKey(param, shape.Params[i].Key, block);
      const ParamText text = TextOf(param);
      Store(*this, shape.Params[i].Field, text, block);
      if (shape.Params[i].Field == Into::Country && spot == nullptr) spot = &param;
    }
  }
  const tTextSpot at = spot != nullptr ? spot->WordValueOrKeySpot() : block.KeySpot();
  Line = at.Line;
  Columns = at.Columns;
}

tTrigger::tTrigger(const tBlock& block, const tModVocabulary& words)
    : tTrigger(block, words, NodeOnly{}) {
  BuildConditions(block, words);
}

// Depth-first with a work list of the logical nodes under construction, in
// the order a recursive build would take: a node's checks run before its
// first child's, and a child's whole subtree is built before its next
// sibling is started. A node joins its parent's list as soon as it is made;
// the list has room for all its conditions, so its nodes never move while
// the subtrees below them are built. Whatever is built when a fault is
// raised belongs to the tree, and the tree frees it.
void tTrigger::BuildConditions(const tBlock& block, const tModVocabulary& words) {
  if (!IsLogical(Kind)) return;
  struct Building {
    tTrigger* Node;
    const tBlock* Block;
    int16_t Next;
  };
  tSmallStack<Building, 16> work;
  work.Push({this, &block, 0});
  while (!work.Empty()) {
    Building& top = work.Top();
    if (top.Next == top.Block->Children->Count()) {
      work.Pop();
      continue;
    }
    const tBlock& childBlock = *top.Block->Children->ItemAt(top.Next++);
    tTrigger& child = top.Node->Conditions.Insert(tTrigger(childBlock, words, NodeOnly{}));
    if (IsLogical(child.Kind)) work.Push({&child, &childBlock, 0});
  }
}

// The condition lists below are taken out of their nodes onto a work list
// and freed one by one, each holding nodes whose lists are already empty. A
// list's nodes are asked for as it joins the work list, so that they are on
// their way while the nodes before it are looked at. A list is one pointer,
// so room for 32 in place costs little, and a wide tree rarely needs more.
tTrigger::~tTrigger() {
  if (Conditions.Count() == 0) return;
  tSmallStack<tTriggerCollection, 32> work;
  work.Push(Conditions.TakeAll());
  while (!work.Empty()) {
    tTriggerCollection nodes = work.Pop();
    for (tTrigger& node : nodes)
      if (node.Conditions.Count() > 0) {
        work.Push(node.Conditions.TakeAll());
        __builtin_prefetch(work.Top().begin());
      }
  }
}
