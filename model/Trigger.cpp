#include "model/Trigger.h"

#include <array>
#include <string_view>
#include <vector>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "library/ScriptValues.h"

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

// The position text every message of a node ends with. It is made only when
// a message or a lookup needs it: a tree may hold a great many nodes, and
// formatting each one's position would cost more than building the node.
class NodeWhere {
 public:
  explicit NodeWhere(const tBlock& block) : block_(block) {}
  std::string_view operator()() {
    if (text_.empty()) text_ = Where(block_.FileName(), block_.Line);
    return text_;
  }

 private:
  const tBlock& block_;
  std::string text_;
};

int32_t ReadTriggerNumber(std::string_view text, NodeWhere& where) {
  int32_t value = 0;
  if (!TryScriptInt(text, value))
    Raise(EError::CreateFmt(
              Ru<"Некорректное значение параметра в триггере - \"%s\". Ожидается число. %s">(),
              {text, where()})
              .SetRaiseOptions(1));
  return value;
}

uint8_t ReadTriggerYesNo(std::string_view text, NodeWhere& where) {
  uint8_t code = YesNoCode(text);
  if (code == 0)
    Raise(EError::CreateFmt(
              Ru<"Некорректное значение триггера - \"%s\". Ожидается \"yes\" или \"no\". %s">(),
              {LowerCase866(text), where()})
              .SetRaiseOptions(1));
  return code;
}

void CheckForm(const tBlock& block, const KindShape& shape, NodeWhere& where) {
  if (shape.Braced && !block.Compound)
    Raise(EError::CreateFmt(Ru<"Блок триггера должен быть составным. %s">(), {where()})
              .SetRaiseOptions(1));
  if (!shape.Braced && block.Compound)
    Raise(EError::CreateFmt(Ru<"Блок триггера должен быть простым. %s">(), {where()})
              .SetRaiseOptions(1));
}

void CheckParamCount(int16_t count, const KindShape& shape, NodeWhere& where) {
  if (shape.MinCount == shape.MaxCount && count != shape.MinCount)
    Raise(EError::CreateFmt(Ru<"Некорректное число параметров в триггере - %d. Ожидается %d. %s">(),
                            {count, shape.MinCount, where()})
              .SetRaiseOptions(1));
  if (count < shape.MinCount || count > shape.MaxCount)
    Raise(EError::CreateFmt(
              Ru<"Некорректное число параметров в триггере - %d. Ожидается 1 или 2. %s">(),
              {count, where()})
              .SetRaiseOptions(1));
}

void CheckParamKey(std::string_view key, std::string_view expected, NodeWhere& where) {
  if (key != expected)
    Raise(EError::CreateFmt(Ru<"Некорректный параметр в триггере - \"%s\". Ожидается \"%s\". %s">(),
                            {key, expected, where()})
              .SetRaiseOptions(1));
}

void Store(tTrigger& node, Into field, const std::string& text, NodeWhere& where) {
  switch (field) {
    case Into::YesNo:
      node.YesNo = ReadTriggerYesNo(text, where);
      break;
    case Into::Number:
      node.Number = ReadTriggerNumber(text, where);
      break;
    case Into::Province:
      node.Province = ReadTriggerNumber(text, where);
      break;
    case Into::Continent:
      node.Continent = LookupContinent(LowerCase866(text), where());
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
      node.Religion = LookupReligion(text, where());
      break;
    case Into::Policy:
      node.Policy = LookupPolicy(LowerCase866(text), where());
      break;
  }
}

}  // namespace

// Every message of a node, its parameters' included, ends with the position
// of the node's own key.
tTrigger::tTrigger(const tBlock& block, NodeOnly) {
  NodeWhere where(block);
  // A word outside the table goes to the lookup, which raises its message.
  if (!FindTriggerKind(block.Key, Kind)) Kind = LookupTriggerKind(block.Key, where());
  const KindShape& shape = kShapes[static_cast<size_t>(Kind)];
  CheckForm(block, shape, where);
  if (IsLogical(Kind)) {
    Conditions = std::make_unique<tTriggerCollection>(1, 1);
  } else if (!shape.Braced) {
    Store(*this, shape.Params[0].Field, block.Value, where);
  } else {
    const tBlockCollection& params = *block.Children;
    CheckParamCount(params.Count(), shape, where);
    for (int16_t i = 0; i < params.Count(); ++i) {
      const tBlock& param = *params.ItemAt(i);
      CheckParamKey(param.Key, shape.Params[i].Key, where);
      Store(*this, shape.Params[i].Field, param.Value, where);
    }
  }
}

tTrigger::tTrigger(const tBlock& block) : tTrigger(block, NodeOnly{}) {
  BuildConditions(block);
}

// Depth-first with a work list of the logical nodes under construction, in
// the order a recursive build would take: a child is complete, subtree and
// all, before it joins its parent and before its next sibling is started.
// Each node on the list is owned there until it joins, so a fault anywhere
// frees everything built so far.
void tTrigger::BuildConditions(const tBlock& block) {
  if (!Conditions) return;
  struct Building {
    tTrigger* Node;
    std::unique_ptr<tTrigger> Owned;  // empty for this node, which owns itself
    const tBlock* Block;
    int16_t Next;
  };
  std::vector<Building> work;
  work.push_back({this, nullptr, &block, 0});
  while (!work.empty()) {
    Building& top = work.back();
    if (top.Next == top.Block->Children->Count()) {
      std::unique_ptr<tTrigger> done = std::move(top.Owned);
      work.pop_back();
      if (done) work.back().Node->Conditions->Insert(std::move(done));
      continue;
    }
    const tBlock& childBlock = *top.Block->Children->ItemAt(top.Next++);
    std::unique_ptr<tTrigger> child(new tTrigger(childBlock, NodeOnly{}));
    if (child->Conditions) {
      tTrigger* node = child.get();
      work.push_back({node, std::move(child), &childBlock, 0});
    } else {
      top.Node->Conditions->Insert(std::move(child));
    }
  }
}

// The nodes below are taken out of their lists onto a work list and freed one
// by one, each with an empty list of its own.
tTrigger::~tTrigger() {
  if (!Conditions) return;
  std::vector<std::unique_ptr<tTrigger>> work = Conditions->RemoveAll();
  while (!work.empty()) {
    std::unique_ptr<tTrigger> node = std::move(work.back());
    work.pop_back();
    if (node->Conditions)
      for (auto& child : node->Conditions->RemoveAll()) work.push_back(std::move(child));
  }
}
