#pragma once
// Test helpers for the event model: script text read into blocks the way the
// loader reads an event file, and the outcome of building a model object.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "model/Command.h"
#include "model/Trigger.h"
#include "script/BlockFile.h"
#include "script/FileParse.h"

namespace model_test {

// The name the blocks carry and the messages show.
inline const std::string kFile = "Events\\t.txt";

// The position suffix of messages, in UTF-8.
inline std::string At(int line) {
  return "Файл \"" + kFile + "\", строка " + std::to_string(line) + ".";
}

// The top-level blocks of a script written in UTF-8 with "\n" line ends; the
// file gets code page 866 and CR LF, as the game's files have.
inline std::unique_ptr<tBlockFile> BlocksOf(std::string_view utf8) {
  std::string bytes;
  for (char c : Utf8ToCp866(utf8)) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return ParseBlockText(kFile, std::move(bytes));
}

// A script with one range marked by "«" before its first byte and "»" after
// its last: the script without the marks, and the range as "LINE:COLUMN-
// LINE:COLUMN" in bytes of the file (the script is ASCII up to the marks).
struct MarkedScript {
  std::string Script;
  std::string Range;
};
inline MarkedScript Unmark(std::string_view marked) {
  MarkedScript out;
  int line = 1, column = 1;
  for (std::size_t i = 0; i < marked.size();) {
    if (marked.substr(i).starts_with("«") || marked.substr(i).starts_with("»")) {
      if (!out.Range.empty()) out.Range += "-";
      out.Range += std::to_string(line) + ":" + std::to_string(column);
      i += 2;
      continue;
    }
    out.Script += marked[i];
    // A line ends in CR LF in the file, and the CR stays off the columns.
    if (marked[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
    ++i;
  }
  return out;
}

// A range as Unmark writes it; the line alone when it has no columns.
inline std::string RangeText(const tTextRange& range) {
  if (!range.HasColumns()) return std::to_string(range.Line);
  return std::to_string(range.Line) + ":" + std::to_string(range.Column) + "-" +
         std::to_string(range.EndLine) + ":" + std::to_string(range.EndColumn);
}

// What building a T from the first block of a script (and what else T is
// made from) gave: the object, or the message of the error, as code page
// 866 bytes.
template <class T>
struct Outcome {
  std::unique_ptr<T> Built;
  std::string Error;
};

template <class T, class... With>
Outcome<T> Build(std::string_view script, const With&... with) {
  std::unique_ptr<tBlockFile> blocks = BlocksOf(script);
  if (blocks->Count() == 0) throw std::runtime_error("the script has no block");
  Outcome<T> outcome;
  try {
    outcome.Built = std::make_unique<T>(*blocks->ItemAt(0), with...);
  } catch (const EError& error) {
    outcome.Error = error.Message;
  }
  return outcome;
}

// Compares a code page 866 message with one written in UTF-8; a failure
// shows both readably.
inline void ExpectMessage(const std::string& actual, std::string_view expectedUtf8,
                          std::string_view what) {
  EXPECT_EQ(actual, Utf8ToCp866(expectedUtf8))
      << what << "\n  actual:   " << Cp866ToUtf8(actual) << "\n  expected: " << expectedUtf8;
}

// The words of a text separated by single blanks.
inline std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> out;
  for (size_t start = 0; start < text.size();) {
    size_t end = std::min(text.find(' ', start), text.size());
    out.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// The keyword of a trigger kind; "declared" or "declaredevent" for a
// condition a vocabulary declares.
inline const std::string& KindName(TriggerKind kind) {
  static const std::vector<std::string> names = Words(
      "trigger and or not ai alliance atwar badboy continent control core cot countrysize "
      "discovered domestic dynastic elector emperor event exists flag infra land leader "
      "monarch naval neighbour owned provinceculture provincereligion relation religion "
      "stability trade vassal war year declared declaredevent");
  return names.at(size_t(kind));
}

// A trigger tree in one line, for comparing with readable expectations:
// kind[field=value ...](conditions ...). Only fields that are not empty or 0
// are shown; "(...)" appears exactly for the logical kinds, which alone have
// conditions.
inline std::string Describe(const tTrigger& node) {
  std::string fields;
  auto field = [&](const char* name, std::string_view value) {
    if (value.empty() || value == "0") return;
    if (!fields.empty()) fields += ' ';
    fields.append(name).append("=").append(Cp866ToUtf8(value));
  };
  field("yesno", std::to_string(node.YesNo));
  field("country", node.Country);
  field("country2", node.Country2);
  field("number", std::to_string(node.Number));
  field("continent", std::to_string(int(node.Continent)));
  field("province", std::to_string(node.Province));
  field("ident", node.Ident);
  field("religion", std::to_string(int(node.Religion)));
  field("policy", std::to_string(int(node.Policy)));
  std::string out = KindName(node.Kind);
  if (!fields.empty()) out += "[" + fields + "]";
  if (IsLogical(node.Kind)) {
    out += "(";
    for (const tTrigger& condition : node.Conditions) {
      if (out.back() != '(') out += ' ';
      out += Describe(condition);
    }
    out += ")";
  }
  return out;
}

// The fields of a command that are not empty or 0, in one line.
inline std::string Describe(const tCommand& command) {
  std::string out;
  auto field = [&](const char* name, std::string_view value) {
    if (value.empty() || value == "0") return;
    if (!out.empty()) out += ' ';
    out.append(name).append("=").append(Cp866ToUtf8(value));
  };
  field("country", command.Country);
  field("province", std::to_string(command.Province));
  field("number2", std::to_string(command.Number2));
  field("number", std::to_string(command.Number));
  field("ident", command.Ident);
  field("religion", std::to_string(int(command.Religion)));
  field("policy", std::to_string(int(command.Policy)));
  field("techgroup", std::to_string(int(command.TechGroup)));
  return out;
}

// Builds a T from the first block of a script (and what else T is made
// from) and expects the Describe of what it built, or, when error is not
// empty, that message (UTF-8) instead.
template <class T, class... With>
void ExpectBuilt(std::string_view script, std::string_view fields, std::string_view error,
                 const With&... with) {
  auto outcome = Build<T>(script, with...);
  if (!error.empty()) {
    EXPECT_EQ(outcome.Built, nullptr) << script;
    ExpectMessage(outcome.Error, error, script);
    return;
  }
  ASSERT_NE(outcome.Built, nullptr) << script << ": " << Cp866ToUtf8(outcome.Error);
  EXPECT_EQ(Describe(*outcome.Built), fields) << script;
}

// A script of one event whose trigger nests "and" depth levels deep around
// one leaf: event on line 1, id 1 on line 2, trigger on line 3, each "and"
// on the next line and the leaf on line depth + 4.
inline std::unique_ptr<tBlockFile> DeepEvent(int depth, std::string_view leafKey,
                                             std::string_view leafValue) {
  constexpr std::string_view kOpen = "and = {\n", kClose = "}\n";
  std::string script = "event = {\nid = 1\ntrigger = {\n";
  script.reserve(script.size() + depth * (kOpen.size() + kClose.size()) + 64);
  for (int level = 0; level < depth; ++level) script += kOpen;
  script.append(leafKey).append(" = ").append(leafValue).append("\n");
  for (int level = 0; level < depth + 2; ++level) script += kClose;
  return BlocksOf(script);
}

}  // namespace model_test
