#pragma once
// Every kind of finding the checker reports, gathered from the message lists
// of all layers: its stable id, name, texts, severity and what to do about
// it. docs/rules.md lists the same table.

#include <span>
#include <string_view>

#include "library/Messages.h"

enum class tSeverity { Error, Warning };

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

std::string_view SeverityName(tSeverity severity);
