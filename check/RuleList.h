#pragma once
// The texts of --list-rules and --explain: the catalog's rules as lines of
// UTF-8 with LF, in the language asked for.

#include <string>

#include "check/Catalog.h"
#include "check/TextRendering.h"

// One line a rule: id, name, severity and title, in columns.
std::string RuleListText(tLanguage language);

// The rule's entry of the rules document: its id, name and severity, its
// texts in both languages, what to do about it and, for a report section,
// what its findings point at.
std::string RuleExplanation(const tRule& rule, tLanguage language);
