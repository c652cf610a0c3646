#pragma once
// A problem outside the run's findings that the program tells on standard
// error (a document that cannot be written, a graph that is not drawn): one
// of our messages with its arguments, kept until the line is written in the
// run's language (see check/ErrorLines.h). The problem owns its arguments.
//
// Every argument is a %s of the message. File names and what another program
// said only ever arrive as arguments, never as a format.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "library/Messages.h"

struct tProblem {
  const tMessage* Text = nullptr;  // null when there is no problem
  std::vector<std::string> Args;
  // The error code of the failed call: its reason is the last argument.
  std::optional<int32_t> OsError;

  bool empty() const { return Text == nullptr; }
};

inline tProblem ProblemOf(const tMessage& text, std::vector<std::string> args) {
  return {&text, std::move(args), std::nullopt};
}
inline tProblem ProblemOf(const tMessage& text, std::vector<std::string> args, int32_t osError) {
  return {&text, std::move(args), osError};
}

namespace problems {

// A document (-o, the graph) that cannot be written.
inline constexpr tMessage kCannotWrite{"", "", Ru<"Не удалось записать %s: %s">(),
                                       "cannot write %s: %s"};
inline constexpr tMessage kNoTemporary{"", "",
                                       Ru<"Не удалось создать временный файл в %s для %s: %s">(),
                                       "cannot create a temporary file in %s for %s: %s"};
inline constexpr tMessage kCannotReplace{"", "", Ru<"Не удалось заменить %s: %s">(),
                                         "cannot replace %s: %s"};

// The baseline of --write-baseline, which a run that an error ended would
// leave without the findings of what it did not read.
inline constexpr tMessage kBaselineNotWritten{
    "", "", Ru<"Базовый список находок не записан в %s: выполнение прервано ошибкой">(),
    "no baseline written to %s: an error ended the run"};

// The event graph.
inline constexpr tMessage kGraphNotWritten{
    "", "", Ru<"Граф не записан в %s: выполнение прервано ошибкой">(),
    "no graph written to %s: an error ended the run"};
inline constexpr tMessage kDotNotStarted{
    "", "", Ru<"Не удалось нарисовать %s: не удалось запустить dot: %s">(),
    "cannot draw %s: dot could not be started: %s"};
inline constexpr tMessage kDotKilled{"", "",
                                     Ru<"Не удалось нарисовать %s: dot прерван сигналом %s">(),
                                     "cannot draw %s: dot was killed by signal %s"};
inline constexpr tMessage kDotFailed{"", "",
                                     Ru<"Не удалось нарисовать %s: dot завершился с кодом %s">(),
                                     "cannot draw %s: dot ended with code %s"};
// The same with the first line of what dot said.
inline constexpr tMessage kDotFailedSaying{
    "", "", Ru<"Не удалось нарисовать %s: dot завершился с кодом %s (%s)">(),
    "cannot draw %s: dot ended with code %s (%s)"};
inline constexpr tMessage kDotDrewPart{
    "", "", Ru<"Не удалось нарисовать %s: dot нарисовал %s из %s узлов">(),
    "cannot draw %s: dot drew %s of %s nodes"};
// A picture left undrawn, its graph written as DOT beside it (the last
// argument).
inline constexpr tMessage kTooManyNodes{
    "", "",
    Ru<"%s не нарисован: в графе %s узлов, больше предела %s (--graph-max-nodes); граф записан "
       "в %s: нарисуйте его часть (--graph-focus, --graph-components), поднимите предел или "
       "запустите на нём dot -Tsvg сами">(),
    "%s not drawn: it has %s nodes, more than %s (--graph-max-nodes); the graph is in %s: draw "
    "a part of it (--graph-focus, --graph-components), raise the limit, or run dot -Tsvg on it "
    "yourself"};
inline constexpr tMessage kDotTimedOut{
    "", "",
    Ru<"%s не нарисован: dot не закончил рисунок за %s с (--graph-timeout); граф записан в %s: "
       "нарисуйте его часть (--graph-focus, --graph-components), поднимите предел или запустите на "
       "нём dot -Tsvg сами">(),
    "%s not drawn: dot had not drawn it after %s s (--graph-timeout); the graph is in %s: draw "
    "a part of it (--graph-focus, --graph-components), raise the limit, or run dot -Tsvg on it "
    "yourself"};

// An id of --graph-focus that is no node of the graph.
inline constexpr tMessage kFocusNotInGraph{"", "", Ru<"--graph-focus: события %s нет в графе">(),
                                           "--graph-focus: no event %s in the graph"};
// --graph-components on a mod whose events name no other.
inline constexpr tMessage kNoGraphParts{
    "", "",
    Ru<"Граф не записан в %s: ни одно событие не вызывает, не усыпляет и не проверяет другое">(),
    "no graph written to %s: no event triggers, sleeps or tests another"};

}  // namespace problems
