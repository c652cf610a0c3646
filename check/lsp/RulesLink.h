#pragma once
// Where the language server's diagnostics link their ids to: the URL set
// when building (EVCHECK_RULES_URL), else the rules document of the
// installed program as a file URI.

#include <string>
#include <string_view>

std::string RulesDocumentUrl();
// The URL set when building; empty when none was.
std::string_view RulesUrlSetWhenBuilt();
