#pragma once
// docs/rules.md, the table of every finding, as the catalog and the section
// descriptors give it: the build target rules-doc writes the file from
// this, and a test compares the committed file with it.

#include <string>

// The whole document: Markdown, UTF-8, LF line ends.
std::string RulesMarkdown();
