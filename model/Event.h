#pragma once
// An event, built from a top-level block of an event file: its parameters,
// the trigger tree, the date and the choices it owns, and where it was read.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "library/Collections.h"
#include "library/CompactText.h"
#include "library/TextRange.h"
#include "model/Action.h"
#include "model/Date.h"
#include "model/Trigger.h"
#include "script/Block.h"

// The bits of tEvent::RepeatFlags: a parameter given again; its first value stays.
namespace RepeatBit {
inline constexpr uint16_t Random = 1, Name = 2, Desc = 4, Style = 8, Date = 16, DeathDate = 32,
                          Offset = 64, Trigger = 128;
}
inline constexpr std::size_t kRepeatBits = 8;

class tEvent : public tSObject {
 public:
  // Builds an event from a top-level block; raises EError at the first
  // fault. Its conditions and commands may be those words declare; the
  // event keeps nothing of them.
  explicit tEvent(const tBlock& block, const tModVocabulary& words = tModVocabulary::BuiltIn());
  // The id an event block gives by its first "id" key, read as a built event
  // reads it; none when it gives none or not a number. For a block that
  // could not be built, to tell what it would have defined.
  static std::optional<int32_t> IdOf(const tBlock& block);
  // The keys an event block reads, in the order of their table. Static.
  static std::span<const std::string_view> ParameterWords();

  // The choices A to D in order, nullptr where one is not given.
  std::array<const tAction*, 4> Actions() const {
    return {ActionA.get(), ActionB.get(), ActionC.get(), ActionD.get()};
  }
  // The key that first gave the parameter of a RepeatBit again; no line
  // when it was not repeated.
  tTextSpot RepeatAt(uint16_t bit) const;

  int32_t Id = 0;
  tCompactText Country;  // upper-cased; empty when not given
  int32_t Province = 0;
  uint8_t Random = 0;  // 0 not given, 1 "no", 2 "yes"
  tCompactText Name;   // text keys as written, quotes kept
  tCompactText Desc;
  int32_t Style = 0;
  std::unique_ptr<tDate> Date;
  std::unique_ptr<tDate> DeathDate;
  int32_t Offset = 0;
  std::unique_ptr<tTrigger> Trigger;
  uint16_t RepeatFlags = 0;
  std::unique_ptr<tAction> ActionA;
  std::unique_ptr<tAction> ActionB;
  std::unique_ptr<tAction> ActionC;
  std::unique_ptr<tAction> ActionD;
  // Where the event's block is: the file as messages name it, the line and
  // columns of its "event" key.
  std::string File;
  int32_t Line = 0;
  tColumns Columns;
  // Where the values of "country", "name" and "desc" are; no line when not given.
  tTextSpot CountryAt;
  tTextSpot NameAt;
  tTextSpot DescAt;

 private:
  void Take(const tBlock& part, const tModVocabulary& words);
  void TakeTrigger(const tBlock& part, const tModVocabulary& words);
  void NoteRepeat(uint16_t bit, const tBlock& part);

  // Made at the first repetition: few events repeat a parameter.
  std::unique_ptr<std::array<tTextSpot, kRepeatBits>> Repeats;
};
