#include "model/Event.h"

#include <array>
#include <string_view>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "library/ScriptValues.h"
#include "model/KeywordTable.h"
#include "model/ModelMessages.h"

namespace {

using namespace std::string_view_literals;

// The keys an event reads, coded by their place in kEventKeyWords; Other is
// every other key.
enum class EventKey : int8_t {
  Other = -1,
  Id,
  Country,
  Province,
  Random,
  Trigger,
  Name,
  Desc,
  Style,
  Date,
  DeathDate,
  Offset,
  ActionA,
  ActionB,
  ActionC,
  ActionD
};
constexpr std::array kEventKeyWords = {"id"sv,       "country"sv,   "province"sv, "random"sv,
                                       "trigger"sv,  "name"sv,      "desc"sv,     "style"sv,
                                       "date"sv,     "deathdate"sv, "offset"sv,   "action_a"sv,
                                       "action_b"sv, "action_c"sv,  "action_d"sv};
static_assert(kEventKeyWords.size() == size_t(EventKey::ActionD) + 1);
constexpr tKeywordTable kEventKeys(kEventKeyWords);

int32_t ReadEventNumber(std::string_view text, std::string_view fileName, int32_t line) {
  int32_t value = 0;
  if (!TryScriptInt(text, value))
    Raise(
        EError::CreateFmt(model_messages::kEventNumber, {text, fileName, line}).SetRaiseOptions(1));
  return value;
}

uint8_t ReadYesNo(std::string_view text, std::string_view fileName, int32_t line) {
  uint8_t code = YesNoCode(text);
  if (code == 0)
    Raise(EError::CreateFmt(model_messages::kEventYesNo, {LowerCase866(text), fileName, line})
              .SetRaiseOptions(1));
  return code;
}

[[noreturn]] void RaiseRepeated(const tBlock& part) {
  Raise(EError::CreateFmt(model_messages::kEventRepeated, {part.Key, part.FileName(), part.Line})
            .SetRaiseOptions(1));
}

// The parameters below may not be given twice. 0 and an empty text count as
// not given.
void TakeNumberOnce(int32_t& field, const tBlock& part) {
  if (field != 0) RaiseRepeated(part);
  field = ReadEventNumber(part.Value, part.FileName(), part.Line);
}

template <class Choice>
void TakeOnce(std::unique_ptr<Choice>& field, const tBlock& part) {
  if (field) RaiseRepeated(part);
  field = std::make_unique<Choice>(part);
}

// For the parameters below a repetition is only noted: the first value stays,
// and the repeated one is neither read nor checked.
void TakeNumberOrNote(int32_t& field, uint16_t bit, uint16_t& flags, const tBlock& part) {
  if (field != 0) {
    flags |= bit;
  } else {
    field = ReadEventNumber(part.Value, part.FileName(), part.Line);
  }
}

void TakeTextOrNote(tCompactText& field, uint16_t bit, uint16_t& flags, const tBlock& part) {
  if (!field.empty()) {
    flags |= bit;
  } else {
    field = part.Value;
  }
}

void TakeDateOrNote(std::unique_ptr<tDate>& field, uint16_t bit, uint16_t& flags,
                    const tBlock& part) {
  if (field) {
    flags |= bit;
  } else {
    field = std::make_unique<tDate>(part);
  }
}

}  // namespace

tEvent::tEvent(const tBlock& block) : File(block.FileName()), Line(block.Line) {
  if (block.Key != "event")
    Raise(EError::CreateFmt(model_messages::kNotAnEvent, {block.FileName(), block.Line})
              .SetRaiseOptions(1));
  if (!block.Compound)
    Raise(EError::CreateFmt(model_messages::kEventNotCompound, {block.FileName(), block.Line})
              .SetRaiseOptions(1));
  for (const tBlock& part : *block.Children) Take(part);
}

// Keys outside this list are ignored without a message.
void tEvent::Take(const tBlock& part) {
  switch (static_cast<EventKey>(kEventKeys.Find(part.Key))) {
    case EventKey::Id:
      TakeNumberOnce(Id, part);
      break;
    case EventKey::Country:
      if (!Country.empty()) RaiseRepeated(part);
      Country = UpperCase866(part.Value);
      break;
    case EventKey::Province:
      TakeNumberOnce(Province, part);
      break;
    case EventKey::Random:
      if (Random != 0) {
        RepeatFlags |= RepeatBit::Random;
      } else {
        Random = ReadYesNo(part.Value, part.FileName(), part.Line);
      }
      break;
    case EventKey::Trigger:
      TakeTrigger(part);
      break;
    case EventKey::Name:
      TakeTextOrNote(Name, RepeatBit::Name, RepeatFlags, part);
      break;
    case EventKey::Desc:
      TakeTextOrNote(Desc, RepeatBit::Desc, RepeatFlags, part);
      break;
    case EventKey::Style:
      TakeNumberOrNote(Style, RepeatBit::Style, RepeatFlags, part);
      break;
    case EventKey::Date:
      TakeDateOrNote(Date, RepeatBit::Date, RepeatFlags, part);
      break;
    case EventKey::DeathDate:
      TakeDateOrNote(DeathDate, RepeatBit::DeathDate, RepeatFlags, part);
      break;
    case EventKey::Offset:
      TakeNumberOrNote(Offset, RepeatBit::Offset, RepeatFlags, part);
      break;
    case EventKey::ActionA:
      TakeOnce(ActionA, part);
      break;
    case EventKey::ActionB:
      TakeOnce(ActionB, part);
      break;
    case EventKey::ActionC:
      TakeOnce(ActionC, part);
      break;
    case EventKey::ActionD:
      TakeOnce(ActionD, part);
      break;
    case EventKey::Other:
      break;
  }
}

// A later "trigger" is built and checked in full, then its conditions join
// the first root's, in order. The later root frees whatever it still holds,
// also when the move fails.
void tEvent::TakeTrigger(const tBlock& part) {
  if (!Trigger) {
    Trigger = std::make_unique<tTrigger>(part);
    return;
  }
  RepeatFlags |= RepeatBit::Trigger;
  auto later = std::make_unique<tTrigger>(part);
  later->Conditions.MoveAllTo(Trigger->Conditions);
}
