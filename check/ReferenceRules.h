#pragma once
// The rules about an event's scope and about what it refers to: other events,
// itself, country tags and text keys.

#include "check/SectionRules.h"

// Neither a country nor a province, and not random.
bool NoScopeNotRandom(const tEvent& event, const RuleContext& context, std::string& detail);
// No "random" key at all.
bool RandomNotGiven(const tEvent& event, const RuleContext& context, std::string& detail);
// Trigger tests an event id that is not loaded; detail: those ids, in walk order.
bool TriggerChecksUnknownEvent(const tEvent& event, const RuleContext& context,
                               std::string& detail);
// A "trigger" command names an id that is not loaded; detail: those ids.
bool TriggersUnknownEvent(const tEvent& event, const RuleContext& context, std::string& detail);
// Trigger tests "exists" of the event's own country.
bool CountryChecksOwnExistence(const tEvent& event, const RuleContext& context,
                               std::string& detail);
// Trigger tests the event's own id.
bool TriggerChecksOwnEvent(const tEvent& event, const RuleContext& context, std::string& detail);
// A country event whose "trigger" or "sleepevent" command names its own id.
bool TriggersItself(const tEvent& event, const RuleContext& context, std::string& detail);
// Tags missing from the country list; detail: those tags.
bool InvalidCountry(const tEvent& event, const RuleContext& context, std::string& detail);
// Text keys missing from the text table; detail: those keys.
bool TextMissing(const tEvent& event, const RuleContext& context, std::string& detail);
