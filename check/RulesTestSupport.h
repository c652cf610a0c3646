#pragma once
// Test helpers for the rules, the summary and the report: event sets built
// from script text, reference data, and what the console printed.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "check/EventSet.h"
#include "check/Findings.h"
#include "check/ReportPrinter.h"
#include "check/rules/SectionRule.h"
#include "library/Console.h"
#include "library/Cp866.h"
#include "model/Event.h"
#include "reference/CfgParse.h"
#include "script/FileParse.h"

namespace rules_test {

// Script lines end in CR LF; tests write them with "\n".
inline std::string WithCrLf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The event set of a script, parsed as the loader parses an event file. A
// block that is no valid event fails the test's setup by raising.
inline std::unique_ptr<tEventCollection> EventsOf(std::string_view script) {
  std::unique_ptr<tBlockFile> blocks = ParseBlockText("t.txt", WithCrLf(script));
  auto events = std::make_unique<tEventCollection>();
  for (const tBlock& block : *blocks) {
    auto event = std::make_unique<tEvent>(block);
    events->Insert(event);
  }
  return events;
}

inline std::unique_ptr<tCountryCollection> CountriesOf(std::vector<std::string> tags) {
  auto countries = std::make_unique<tCountryCollection>();
  for (std::string& tag : tags) {
    auto record = std::make_unique<tCountryRec>(std::move(tag));
    countries->Insert(record);
  }
  return countries;
}

inline std::unique_ptr<tStrings> TextKeysOf(const std::vector<std::string>& keys) {
  auto textKeys = std::make_unique<tStrings>();
  for (const std::string& key : keys) textKeys->Add(key);
  return textKeys;
}

// What the exact report printed for the findings that tell produced.
inline std::string ReportOf(const std::function<void(tFindings&)>& tell) {
  std::string bytes;
  {
    tConsole console(bytes);
    tReportPrinter report(console, ExactReportStyle());
    tell(report);
    console.Flush();
  }
  return bytes;
}

// An expected console text written readably: UTF-8 with "\n" line ends.
inline std::string ConsoleText(std::string_view utf8) {
  return WithCrLf(Utf8ToCp866(utf8));
}

// An event block with the given id and body lines.
inline std::string Event(int id, std::string_view body) {
  return "event = {\n  id = " + std::to_string(id) + "\n" + std::string(body) + "\n}\n";
}

// A "command" block; an empty which or value is left out.
inline std::string Command(std::string_view type, std::string_view which,
                           std::string_view value = {}) {
  std::string text = "command = { type = " + std::string(type);
  if (!which.empty()) text += " which = " + std::string(which);
  if (!value.empty()) text += " value = " + std::string(value);
  return text + " }";
}

// A choice block such as "action_a" with the given body.
inline std::string Choice(std::string_view key, std::string_view body) {
  return std::string(key) + " = { " + std::string(body) + " }";
}

// One rule case: the rule is asked about event 1 of the script; the other
// events of the script only exist.
struct RuleCase {
  const char* What;
  std::string Script;
  bool Hit;
  std::string Detail = {};
};

inline const tEvent& EventWithId(const tEventCollection& events, int32_t id) {
  int16_t index;
  if (!events.Search(id, index)) throw std::runtime_error("no event " + std::to_string(id));
  return *events.ItemAt(index);
}

// The section's rule on each case: a hit points at a line of the event's
// block (its own line or one of the lines after it).
inline void ExpectRuleCases(const tSection& section, const std::vector<RuleCase>& cases,
                            tRuleContext context) {
  for (const RuleCase& c : cases) {
    std::unique_ptr<tEventCollection> events = EventsOf(c.Script);
    tKnownIds knownIds(*events);
    context.KnownIds = &knownIds;
    std::string detail;
    const tEvent& event = EventWithId(*events, 1);
    const tFound found = section.Rule(event, context, detail);
    EXPECT_EQ(IsHit(found), c.Hit) << c.What;
    if (IsHit(found)) {
      EXPECT_GE(LineOf(found), event.Line) << c.What;
    }
    EXPECT_EQ(detail, c.Detail) << c.What;
  }
}

}  // namespace rules_test
