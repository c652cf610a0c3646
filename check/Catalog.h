#pragma once
// Every kind of finding the checker reports, gathered from the section
// descriptors and the message lists of all layers: its stable id, name,
// texts, severity and what to do about it. docs/rules.md is written from
// the same table (RulesDoc.h). The entries are static and live for the
// program.

#include <span>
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

// Every text of the catalog, findings and the other words of the report.
std::span<const tMessage* const> AllTexts();
