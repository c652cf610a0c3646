#pragma once
// Every kind of finding the checker reports, gathered from the section
// descriptors and the message lists of all layers: its stable id, name,
// texts, severity and what to do about it. docs/rules.md is written from
// the same table (RulesDoc.h). The entries are static and live for the
// program.

#include <span>
#include <string>
#include <string_view>

#include "check/Severity.h"
#include "library/Messages.h"

struct tRule {
  const tMessage* Text;
  tSeverity Severity;
  std::string_view Help;  // one line on what to do about it
};

// In the order of their ids.
std::span<const tRule> Rules();
// The rule of a message; nullptr for a text that is no finding.
const tRule* RuleOf(const tMessage& text);

// A text of the catalog as a sentence about the rule, for its descriptions:
// a value it names shows as "…", a number as "N", and it ends with a full
// stop (or the mark it has).
std::string RuleSentence(std::string_view text);

// Every text of the catalog, findings and the other words of the report.
std::span<const tMessage* const> AllTexts();
