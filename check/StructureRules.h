#pragma once
// The rules about an event's own structure: repeated parameters, choices whose
// commands contradict each other or aim at the wrong country, and redundant
// logical brackets in the trigger. None of them writes detail.

#include "check/SectionRules.h"

// The choice or trigger node that breaks a rule below, so that a finding
// can point at it.
bool ChangesReligionWithRevolt(const tAction& choice);
// The choice creates a country with "independence" and gives it further commands.
bool CommandsNewCountry(const tAction& choice);
bool HasSingleOperand(const tTrigger& node);
bool IsNotOverOr(const tTrigger& node);
bool NestsSameBracket(const tTrigger& node);

// RepeatFlags has the bit of context.RepeatMask set.
bool ParameterRepeated(const tEvent& event, const RuleContext& context, std::string& detail);
// One choice both changes the religion and raises a religious revolt.
bool RevoltWithReligionChange(const tEvent& event, const RuleContext& context, std::string& detail);
// A command names the event's own country.
bool CountryWithItself(const tEvent& event, const RuleContext& context, std::string& detail);
// A choice creates a country with "independence" and gives it further commands.
bool OperationsWithNewCountry(const tEvent& event, const RuleContext& context, std::string& detail);
// An "and" or "or" with fewer than two conditions.
bool SingleOperandAndOr(const tEvent& event, const RuleContext& context, std::string& detail);
// A "not" whose only condition is an "or".
bool RedundantOrUnderNot(const tEvent& event, const RuleContext& context, std::string& detail);
// An "and" directly inside an "and" or a "trigger", or an "or" directly inside an "or".
bool NestedSameBrackets(const tEvent& event, const RuleContext& context, std::string& detail);
