/*
 * Builds a tEvent by walking the children of an "event" block in file order; Take finds each key
 * in a keyword table and fills the matching field. A repeated id, country, province or action
 * raises EError. The other parameters keep their first value and are recorded in RepeatFlags,
 * together with the place of the first repetition, except that a repeated trigger also adds its
 * conditions to the first one. The first fault raises and ends the construction.
 */
#include "model/Event.h"

#include <array>
#include <bit>
#include <string_view>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "model/KeywordTable.h"
#include "model/ModelMessages.h"
#include "script/ScriptValues.h"

namespace {

using namespace std::string_view_literals;

// The keys an event reads, coded by their place in kEventKeyWords; Other is
// every other key.
enum class EventKey : int8_t {
  // Take casts the result of Find straight to this enum, so Other has to equal the -1 that stands
  // for a word not in the table.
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
// The order must follow EventKey, since a word's index is cast to it. ParameterWords hands out
// this same array.
constexpr std::array kEventKeyWords = {"id"sv,       "country"sv,   "province"sv, "random"sv,
                                       "trigger"sv,  "name"sv,      "desc"sv,     "style"sv,
                                       "date"sv,     "deathdate"sv, "offset"sv,   "action_a"sv,
                                       "action_b"sv, "action_c"sv,  "action_d"sv};
// Catches a word or enumerator added on one side only; two entries swapped would still pass.
static_assert(kEventKeyWords.size() == size_t(EventKey::ActionD) + 1);
constexpr tKeywordTable kEventKeys(kEventKeyWords);

// A bad value is told at the value, or at the key when there is none.
int32_t ReadEventNumber(const tBlock& part) {
  int32_t value = 0;
  // A braced part fails here too, because its Value is empty.
  if (!TryScriptInt(part.Value, value))
    Raise(EError::CreateFmt(model_messages::kEventNumber, {part.Value, part.FileName(), part.Line})
              .Covering(part.ValueOrKeyRange())
              .SetRaiseOptions(kLogOnRaise));
  return value;
}

// The result is 1 for "no" and 2 for "yes", which leaves 0 free to mean "not given" in Random.
uint8_t ReadYesNo(const tBlock& part) {
  uint8_t code = YesNoCode(part.Value);
  if (code == 0)
    Raise(EError::CreateFmt(model_messages::kEventYesNo,
                            {LowerCase866(part.Value), part.FileName(), part.Line})
              .Covering(part.ValueOrKeyRange())
              .SetRaiseOptions(kLogOnRaise));
  return code;
}

// Points at the key of the later part, not at the one that gave the value first.
[[noreturn]] void RaiseRepeated(const tBlock& part) {
  Raise(EError::CreateFmt(model_messages::kEventRepeated, {part.Key, part.FileName(), part.Line})
            .Covering(part.KeyRange())
            .SetRaiseOptions(kLogOnRaise));
}

// The parameters below may not be given twice. 0 and an empty text count as
// not given.
void TakeNumberOnce(int32_t& field, const tBlock& part) {
  // After "id = 0" a following "id = 7" is taken, whereas "id = 7" followed by any other "id"
  // raises.
  if (field != 0) RaiseRepeated(part);
  field = ReadEventNumber(part);
}

// Here the pointer tells whether the part was given, so a choice counts as given whatever it
// holds. If its constructor raises, the field stays null.
template <class Choice>
void TakeOnce(std::unique_ptr<Choice>& field, const tBlock& part, const tModVocabulary& words) {
  if (field) RaiseRepeated(part);
  field = std::make_unique<Choice>(part, words);
}

// For the parameters below a repetition is only noted by the caller: the
// first value stays, and the repeated one is neither read nor checked. Each
// tells whether the part was the first.
bool TakeNumberIfFirst(int32_t& field, const tBlock& part) {
  // With "style = 4" and then "style = x" the x goes unnoticed as a value; with "style = 0" first,
  // the next one is read as though it were the first.
  if (field != 0) return false;
  field = ReadEventNumber(part);
  return true;
}

// An empty value leaves the field open, so a later part replaces both the text and its spot.
bool TakeTextIfFirst(tCompactText& field, tTextSpot& at, const tBlock& part) {
  if (!field.empty()) return false;
  field = part.Value;
  at = part.WordValueOrKeySpot();
  return true;
}

// Unlike a number, a date counts as given even when its fields are 0: after "date = { day = 0 }" a
// second "date" is a repetition.
bool TakeDateIfFirst(std::unique_ptr<tDate>& field, const tBlock& part) {
  if (field) return false;
  field = std::make_unique<tDate>(part);
  return true;
}

}  // namespace

// The array has static lifetime, so the span stays valid for the whole run.
std::span<const std::string_view> tEvent::ParameterWords() {
  return kEventKeyWords;
}

// Does not raise. The first "id" decides: when its value is not a number the result is none, even
// if another "id" follows.
std::optional<int32_t> tEvent::IdOf(const tBlock& block) {
  // Children is dereferenced below, so a block that is not compound has to leave first.
  if (block.Key != "event" || !block.Compound()) return std::nullopt;
  for (const tBlock& part : *block.Children)
    if (part.Key == "id") {
      int32_t id = 0;
      if (part.Compound() || !TryScriptInt(part.Value, id)) return std::nullopt;
      return id;
    }
  return std::nullopt;
}

tEvent::tEvent(const tBlock& block, const tModVocabulary& words)
    : File(block.FileName()), Line(block.Line), Columns(block.Column, block.Key.size()) {
  if (block.Key != "event")
    Raise(EError::CreateFmt(model_messages::kNotAnEvent, {block.FileName(), block.Line})
              .Covering(block.KeyRange())
              .SetRaiseOptions(kLogOnRaise));
  if (!block.Compound())
    Raise(EError::CreateFmt(model_messages::kEventNotCompound, {block.FileName(), block.Line})
              .Covering(block.KeyRange())
              .SetRaiseOptions(kLogOnRaise));
  // File order gives "first value" and "first fault" their meaning. When Take raises, the members
  // already built are freed as the constructor unwinds.
  for (const tBlock& part : *block.Children) Take(part, words);
}

// Keys outside this list are ignored without a message.
void tEvent::Take(const tBlock& part, const tModVocabulary& words) {
  switch (static_cast<EventKey>(kEventKeys.Find(part.Key))) {
    case EventKey::Id:
      TakeNumberOnce(Id, part);
      break;
    case EventKey::Country:
      // Country is text, but a repetition raises here instead of being noted as for Name and Desc.
      if (!Country.empty()) RaiseRepeated(part);
      Country = UpperCase866(part.Value);
      CountryAt = part.WordValueOrKeySpot();
      break;
    case EventKey::Province:
      TakeNumberOnce(Province, part);
      break;
    case EventKey::Random:
      // The repeated value is not read, so "random = maybe" after a valid one is only noted.
      if (Random != 0) {
        NoteRepeat(RepeatBit::Random, part);
      } else {
        Random = ReadYesNo(part);
      }
      break;
    case EventKey::Trigger:
      TakeTrigger(part, words);
      break;
    case EventKey::Name:
      if (!TakeTextIfFirst(Name, NameAt, part)) NoteRepeat(RepeatBit::Name, part);
      break;
    case EventKey::Desc:
      if (!TakeTextIfFirst(Desc, DescAt, part)) NoteRepeat(RepeatBit::Desc, part);
      break;
    case EventKey::Style:
      if (!TakeNumberIfFirst(Style, part)) NoteRepeat(RepeatBit::Style, part);
      break;
    case EventKey::Date:
      if (!TakeDateIfFirst(Date, part)) NoteRepeat(RepeatBit::Date, part);
      break;
    case EventKey::DeathDate:
      if (!TakeDateIfFirst(DeathDate, part)) NoteRepeat(RepeatBit::DeathDate, part);
      break;
    case EventKey::Offset:
      if (!TakeNumberIfFirst(Offset, part)) NoteRepeat(RepeatBit::Offset, part);
      break;
    case EventKey::ActionA:
      TakeOnce(ActionA, part, words);
      break;
    case EventKey::ActionB:
      TakeOnce(ActionB, part, words);
      break;
    case EventKey::ActionC:
      TakeOnce(ActionC, part, words);
      break;
    case EventKey::ActionD:
      TakeOnce(ActionD, part, words);
      break;
    case EventKey::Other:
      break;
  }
}

// A later "trigger" is built and checked in full, then its conditions join
// the first root's, in order. The later root frees whatever it still holds,
// also when the move fails.
void tEvent::TakeTrigger(const tBlock& part, const tModVocabulary& words) {
  if (!Trigger) {
    Trigger = std::make_unique<tTrigger>(part, words);
    return;
  }
  NoteRepeat(RepeatBit::Trigger, part);
  // Unlike other noted repetitions this one is read, so a fault in a later trigger still prevents
  // the event from being built.
  auto later = std::make_unique<tTrigger>(part, words);
  later->Conditions.MoveAllTo(Trigger->Conditions);
}

// bit must be a single RepeatBit: its position is the index into Repeats, from 0 for Random to 7
// for Trigger, the last of the kRepeatBits places.
void tEvent::NoteRepeat(uint16_t bit, const tBlock& part) {
  // A third occurrence finds the bit set and leaves the spot of the second in place.
  if ((RepeatFlags & bit) == 0) {
    // make_unique initialises the whole array, so places not yet noted hold default spots.
    if (!Repeats) Repeats = std::make_unique<std::array<tTextSpot, kRepeatBits>>();
    (*Repeats)[std::countr_zero(bit)] = part.KeySpot();
  }
  RepeatFlags |= bit;
}

tTextSpot tEvent::RepeatAt(uint16_t bit) const {
  // Repeats is null until something is repeated, so it is tested before the array is read.
  return Repeats && (RepeatFlags & bit) != 0 ? (*Repeats)[std::countr_zero(bit)] : tTextSpot{};
}
