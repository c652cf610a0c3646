#include "model/Event.h"

#include <string_view>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "library/ScriptValues.h"

namespace {

int32_t ReadEventNumber(std::string_view text, std::string_view fileName, int32_t line) {
  int32_t value = 0;
  if (!TryScriptInt(text, value))
    Raise(EError::CreateFmt(Ru<"Некорректное значение параметра - \"%s\". Ожидается число. Файл "
                               "\"%s\", строка %d.">(),
                            {text, fileName, line})
              .SetRaiseOptions(1));
  return value;
}

uint8_t ReadYesNo(std::string_view text, std::string_view fileName, int32_t line) {
  uint8_t code = YesNoCode(text);
  if (code == 0)
    Raise(EError::CreateFmt(Ru<"Некорректное значение параметра - \"%s\". Ожидается \"yes\" или "
                               "\"no\". Файл \"%s\", строка %d.">(),
                            {LowerCase866(text), fileName, line})
              .SetRaiseOptions(1));
  return code;
}

[[noreturn]] void RaiseRepeated(const tBlock& part) {
  Raise(EError::CreateFmt(Ru<"Параметр события \"%s\" указан повторно. Файл \"%s\", строка %d.">(),
                          {part.Key, part.FileName(), part.Line})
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

void TakeTextOrNote(std::string& field, uint16_t bit, uint16_t& flags, const tBlock& part) {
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

tEvent::tEvent(const tBlock& block) {
  if (block.Key != "event")
    Raise(EError::CreateFmt(Ru<"Не блок события. Файл \"%s\", строка %d.">(),
                            {block.FileName(), block.Line})
              .SetRaiseOptions(1));
  if (!block.Compound)
    Raise(EError::CreateFmt(Ru<"Блок события - не составной.Файл \"%s\", строка %d.">(),
                            {block.FileName(), block.Line})
              .SetRaiseOptions(1));
  for (const tBlock& part : *block.Children) Take(part);
}

// Keys outside this list are ignored without a message.
void tEvent::Take(const tBlock& part) {
  const std::string& key = part.Key;
  if (key == "id") {
    TakeNumberOnce(Id, part);
  } else if (key == "country") {
    if (!Country.empty()) RaiseRepeated(part);
    Country = UpperCase866(part.Value);
  } else if (key == "province") {
    TakeNumberOnce(Province, part);
  } else if (key == "random") {
    if (Random != 0) {
      RepeatFlags |= RepeatBit::Random;
    } else {
      Random = ReadYesNo(part.Value, part.FileName(), part.Line);
    }
  } else if (key == "trigger") {
    TakeTrigger(part);
  } else if (key == "name") {
    TakeTextOrNote(Name, RepeatBit::Name, RepeatFlags, part);
  } else if (key == "desc") {
    TakeTextOrNote(Desc, RepeatBit::Desc, RepeatFlags, part);
  } else if (key == "style") {
    TakeNumberOrNote(Style, RepeatBit::Style, RepeatFlags, part);
  } else if (key == "date") {
    TakeDateOrNote(Date, RepeatBit::Date, RepeatFlags, part);
  } else if (key == "deathdate") {
    TakeDateOrNote(DeathDate, RepeatBit::DeathDate, RepeatFlags, part);
  } else if (key == "offset") {
    TakeNumberOrNote(Offset, RepeatBit::Offset, RepeatFlags, part);
  } else if (key == "action_a") {
    TakeOnce(ActionA, part);
  } else if (key == "action_b") {
    TakeOnce(ActionB, part);
  } else if (key == "action_c") {
    TakeOnce(ActionC, part);
  } else if (key == "action_d") {
    TakeOnce(ActionD, part);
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
  later->Conditions->MoveAllTo(*Trigger->Conditions);
}
