#pragma once
// The words a mod adds to the event scripts: command types and trigger
// conditions that its game knows beyond the built-in tables, each with the
// type of every parameter it takes. A run hands one vocabulary to the model
// builders, which only read it; the built-in words alone are the empty
// vocabulary. A vocabulary is a plain value that owns its words; a command
// or condition built with one keeps nothing of it: its kind is Declared, or
// DeclaredEvent when it names an event.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How a declared word reads the text of one of its parameters: as the
// built-in words read theirs.
enum class tArgType : uint8_t {
  NotTaken,  // the parameter may not be given
  Any,       // any text, kept nowhere
  Number,
  Province,
  Event,  // a number, the id of an event that the word names
  Tag,    // a country tag, kept upper-cased
  Religion,
  Policy,
  TechGroup,
  Continent,
  YesNo  // conditions only
};

// A declared command type: the word lower-cased, and what "which" and
// "value" take.
struct tCommandWord {
  std::string Word;
  tArgType Which = tArgType::NotTaken;
  tArgType Value = tArgType::NotTaken;
  friend bool operator==(const tCommandWord&, const tCommandWord&) = default;
};

// A declared trigger condition, a plain "word = value" leaf.
struct tConditionWord {
  std::string Word;
  tArgType Value = tArgType::Any;
  friend bool operator==(const tConditionWord&, const tConditionWord&) = default;
};

class tModVocabulary {
 public:
  // Why a word was not added.
  enum class tRefusal {
    None,
    NotAWord,        // empty, or a text that no script key or value can be
    BuiltIn,         // the built-in table has it
    Twice,           // declared before
    TwoOfAKind,      // both parameters are events, or both tags: a command keeps one of each
    NotForCommands,  // YesNo
    NotTaken         // a condition must take its value
  };
  // The word is compared lower-cased, as scripts' command types and keys are.
  tRefusal AddCommand(std::string_view word, tArgType which, tArgType value);
  tRefusal AddCondition(std::string_view word, tArgType value);

  bool Empty() const { return commands_.empty() && conditions_.empty(); }
  // The index of the declared command type that a "type" text names in any
  // letter case, or -1.
  int FindCommand(std::string_view type) const;
  // The index of the declared condition of a key (lower-case), or -1.
  int FindCondition(std::string_view key) const;
  const tCommandWord& Command(int index) const { return commands_[index]; }
  const tConditionWord& Condition(int index) const { return conditions_[index]; }

  friend bool operator==(const tModVocabulary&, const tModVocabulary&) = default;

  // The empty vocabulary, for builders that know only the built-in words.
  static const tModVocabulary& BuiltIn();

 private:
  // In the order declared.
  std::vector<tCommandWord> commands_;
  std::vector<tConditionWord> conditions_;
};
