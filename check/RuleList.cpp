/*
 * Turns the rule catalog into plain text, either as a table with one line per rule or as the full
 * entry of a single rule. Both take a rule's sentence through Title, which converts the CP866
 * Russian text to UTF-8, so the result is UTF-8 in either language.
 */
#include "check/RuleList.h"

#include <algorithm>

#include "check/rules/Sections.h"
#include "library/Cp866.h"

namespace {

std::string Title(const tRule& rule, tLanguage language) {
  return RuleSentence(language == tLanguage::Ru ? Cp866ToUtf8(rule.Text->Ru)
                                                : std::string(rule.Text->En));
}

// Counts bytes, not characters, so only ASCII columns line up. The comparison comes before the
// subtraction because the sizes are unsigned: a text longer than width would otherwise ask for a
// huge padding.
std::string Padded(std::string_view text, std::size_t width) {
  std::string padded(text);
  padded.append(width > text.size() ? width - text.size() : 0, ' ');
  return padded;
}

// What the findings of a report section point at; empty for other rules.
std::string_view PointsAt(const tRule& rule) {
  // Matched by address, not by id: a section's rule refers to the very text object the section
  // holds.
  for (const tSection* section : Sections())
    if (&section->Text == rule.Text) return section->PointsAt;
  return {};
}

}  // namespace

std::string RuleListText(tLanguage language) {
  std::size_t nameWidth = 0;
  // A pass of its own, since the longest name must be known before the first line is written.
  for (const tRule& rule : Rules()) nameWidth = std::max(nameWidth, rule.Text->Name.size());
  std::string text;
  for (const tRule& rule : Rules()) {
    text += Padded(rule.Text->Id, 8);
    text += Padded(rule.Text->Name, nameWidth + 2);
    text += Padded(SeverityName(rule.Severity), 9);
    text += Title(rule, language);
    text += '\n';
  }
  return text;
}

std::string RuleExplanation(const tRule& rule, tLanguage language) {
  std::string text(rule.Text->Id);
  text += ' ';
  text += rule.Text->Name;
  text += " (";
  text += SeverityName(rule.Severity);
  text += ")\n\n";
  // The language asked for first.
  const tLanguage other = language == tLanguage::Ru ? tLanguage::En : tLanguage::Ru;
  text += Title(rule, language) + '\n';
  text += Title(rule, other) + "\n\n";
  text += rule.Help;
  text += '\n';
  if (std::string_view at = PointsAt(rule); !at.empty()) {
    text += "Points at: ";
    text += at;
    text += '\n';
  }
  return text;
}
