/*
 * Turns the words a mod declares into a tModVocabulary, or into one message with the file, line
 * and key of the first declaration refused. DeclaredVocabulary passes each declaration to
 * CommandProblem or ConditionProblem, which translate its type names and then offer the word to
 * the vocabulary; an empty string from them means that it was taken. The vocabulary itself judges
 * the word, and Refusal puts its verdict into text.
 */
#include "check/config/DeclaredVocabulary.h"

#include <array>
#include <cstdint>
#include <optional>

namespace {

using tRefusal = tModVocabulary::tRefusal;

// TypeNamed compares Name exactly, letter case included, so "Tag" is not "tag".
struct tTypeName {
  std::string_view Name;
  tArgType Type;
};

// The conversions the built-in words make, by the names a declaration gives them.
constexpr std::array kTypeNames = {tTypeName{"any", tArgType::Any},
                                   tTypeName{"number", tArgType::Number},
                                   tTypeName{"province", tArgType::Province},
                                   tTypeName{"event", tArgType::Event},
                                   tTypeName{"tag", tArgType::Tag},
                                   tTypeName{"religion", tArgType::Religion},
                                   tTypeName{"policy", tArgType::Policy},
                                   tTypeName{"techgroup", tArgType::TechGroup},
                                   tTypeName{"continent", tArgType::Continent},
                                   tTypeName{"yesno", tArgType::YesNo}};

// Derived from kTypeNames at compile time, so that the types listed in messages and by
// ArgTypeNames are the ones TypeNamed accepts, in the same order. It has static storage, which
// ArgTypeNames relies on when it hands out a span of it.
constexpr std::array kNames = [] {
  std::array<std::string_view, kTypeNames.size()> names{};
  for (std::size_t i = 0; i < kTypeNames.size(); ++i) names[i] = kTypeNames[i].Name;
  return names;
}();

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// A parameter left out is not taken; none for a name that is no type's.
std::optional<tArgType> TypeNamed(std::string_view name) {
  if (name.empty()) return tArgType::NotTaken;
  for (const tTypeName& type : kTypeNames)
    if (type.Name == name) return type.Type;
  return std::nullopt;
}

std::string UnknownType(std::string_view key, std::string_view name) {
  std::string list;
  for (std::string_view known : kNames) list += (list.empty() ? "" : ", ") + std::string(known);
  return "key " + Quoted(key) + ": unknown type " + Quoted(name) + " (types: " + list + ")";
}

// Why a declaration's word was refused, naming the key at fault: the word's
// (command.type, condition.name) or the parameter's; empty when it was not.
std::string Refusal(tRefusal refusal, std::string_view word, std::string_view wordKey,
                    std::string_view paramKey, std::string_view what) {
  const std::string key = "key " + Quoted(wordKey) + ": ";
  switch (refusal) {
    case tRefusal::None:
      break;
    case tRefusal::NotAWord:
      return key + Quoted(word) + " is not a word that an event script can hold";
    case tRefusal::BuiltIn:
      return key + Quoted(word) + " is a " + std::string(what) + " that the checker knows already";
    case tRefusal::Twice:
      return key + Quoted(word) + " is declared twice";
    case tRefusal::TwoOfAKind:
      return "key " + Quoted(paramKey) +
             ": a command names one event and one tag at most, 'which' and 'value' cannot both "
             "be of that type";
    case tRefusal::NotForCommands:
      return "key " + Quoted(paramKey) + ": 'yesno' is a type of conditions, not of commands";
    case tRefusal::NotTaken:
      return "key " + Quoted(paramKey) + " is missing: the type of the condition's value";
  }
  // None breaks out to here, and the empty text tells the caller that the word was taken.
  return {};
}

// Both type names are translated before the vocabulary is touched, so an unknown type is reported
// ahead of any fault of the word itself. For which = "yesno" a refusal about types names
// command.which; for two events, or a yesno value after a number, it names command.value.
std::string CommandProblem(tModVocabulary& vocabulary, const tDeclaredCommand& command) {
  const std::optional<tArgType> which = TypeNamed(command.Which);
  if (!which) return UnknownType("command.which", command.Which);
  const std::optional<tArgType> value = TypeNamed(command.Value);
  if (!value) return UnknownType("command.value", command.Value);
  // The parameter a refusal about types names: the one that cannot be so.
  const std::string_view paramKey = *which == tArgType::YesNo ? "command.which" : "command.value";
  return Refusal(vocabulary.AddCommand(command.Type, *which, *value), command.Type, "command.type",
                 paramKey, "command type");
}

std::string ConditionProblem(tModVocabulary& vocabulary, const tDeclaredCondition& condition) {
  const std::optional<tArgType> value = TypeNamed(condition.Value);
  // An empty Value is not an unknown type: TypeNamed makes it NotTaken, which the vocabulary
  // refuses, and the message then says that the key is missing.
  if (!value) return UnknownType("condition.value", condition.Value);
  return Refusal(vocabulary.AddCondition(condition.Name, *value), condition.Name, "condition.name",
                 "condition.value", "condition");
}

std::string At(std::string_view file, int32_t line, const std::string& problem) {
  return std::string(file) + ":" + std::to_string(line) + ": " + problem;
}

}  // namespace

tVocabularyReading DeclaredVocabulary(std::span<const tDeclaredCommand> commands,
                                      std::span<const tDeclaredCondition> conditions,
                                      std::string_view file) {
  tVocabularyReading reading;
  // Words go into the vocabulary one by one, which lets it recognise a later declaration of the
  // same word as the second. On a refusal a new, empty vocabulary is returned, not the part filled
  // so far.
  for (const tDeclaredCommand& command : commands)
    if (std::string problem = CommandProblem(reading.Vocabulary, command); !problem.empty())
      return {{}, At(file, command.Line, problem)};
  for (const tDeclaredCondition& condition : conditions)
    if (std::string problem = ConditionProblem(reading.Vocabulary, condition); !problem.empty())
      return {{}, At(file, condition.Line, problem)};
  return reading;
}

std::span<const std::string_view> ArgTypeNames() {
  return kNames;
}
