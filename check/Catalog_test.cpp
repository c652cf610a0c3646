#include "check/Catalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "check/CheckMessages.h"
#include "check/RulesDoc.h"
#include "check/rules/Sections.h"
#include "library/Cp866.h"
#include "model/ModelMessages.h"
#include "reference/ReferenceMessages.h"
#include "script/ScriptMessages.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = EVCHECK_SOURCE_DIR;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The conversion letters of a format's specifiers, in order.
std::string Conversions(std::string_view format) {
  std::string letters;
  for (std::size_t pos = 0; pos < format.size(); ++pos) {
    if (format[pos] != '%') continue;
    if (pos + 1 < format.size() && format[pos + 1] == '%') {
      ++pos;
      continue;
    }
    while (pos + 1 < format.size() && !std::isalpha(static_cast<unsigned char>(format[pos + 1])))
      ++pos;
    if (pos + 1 < format.size()) letters += format[++pos];
  }
  return letters;
}

}  // namespace

// Every text of the report and every message has an English twin that takes
// the arguments of the Russian one in the same order, and may stop short of
// the last ones (the position, which the formats show apart).
TEST(Catalog, EveryTextHasItsEnglishTwin) {
  for (const tMessage* text : AllTexts()) {
    const std::string ru = Cp866ToUtf8(text->Ru);
    EXPECT_FALSE(text->En.empty()) << ru;
    EXPECT_TRUE(Conversions(text->Ru).starts_with(Conversions(text->En))) << ru << "\n" << text->En;
  }
}

// The descriptions of rules read as sentences: no format specifier, one
// full stop at the end.
TEST(Catalog, RuleTextsReadAsSentences) {
  EXPECT_EQ(RuleSentence("The value \"%s\" is not a number."),
            "The value \"\u2026\" is not a number.");
  EXPECT_EQ(RuleSentence("The condition has %d parameters; it takes %d."),
            "The condition has N parameters; it takes N.");
  EXPECT_EQ(RuleSentence("Triggers itself"), "Triggers itself.");
  EXPECT_EQ(RuleSentence("Internal error: "), "Internal error:");
  for (const tRule& rule : Rules())
    for (const std::string& text :
         {RuleSentence(rule.Text->En), RuleSentence(Cp866ToUtf8(rule.Text->Ru))}) {
      EXPECT_EQ(text.find("%s"), std::string::npos) << text;
      EXPECT_EQ(text.find("%d"), std::string::npos) << text;
      EXPECT_FALSE(text.ends_with("..")) << text;
    }
}

// A message of any layer is reported under a rule of the catalog.
TEST(Catalog, EveryMessageIsARule) {
  std::vector<const tMessage*> messages;
  for (const tMessage* text : model_messages::kAll) messages.push_back(text);
  for (const tMessage* text : script_messages::kAll) messages.push_back(text);
  for (const tMessage* text : reference_messages::kAll) messages.push_back(text);
  for (const tMessage* text : check_messages::kFindings) messages.push_back(text);
  for (const tSection* section : Sections()) messages.push_back(&section->Text);
  for (const tMessage* text : messages) EXPECT_NE(RuleOf(*text), nullptr) << Cp866ToUtf8(text->Ru);
  EXPECT_EQ(messages.size(), Rules().size());
  for (const tSection* section : Sections()) {
    EXPECT_NE(section->Rule, nullptr) << section->Text.Id;
    EXPECT_FALSE(section->PointsAt.empty()) << section->Text.Id;
  }
}

TEST(Catalog, IdsAndNamesAreUniqueAndInOrder) {
  std::set<std::string_view> names;
  std::string_view previous;
  for (const tRule& rule : Rules()) {
    const std::string id(rule.Text->Id);
    EXPECT_TRUE(std::regex_match(id, std::regex("EVC[0-9]{3}"))) << id;
    EXPECT_LT(previous, rule.Text->Id);
    previous = rule.Text->Id;
    EXPECT_TRUE(
        std::regex_match(std::string(rule.Text->Name), std::regex("[a-z0-9]+(-[a-z0-9]+)*")))
        << rule.Text->Name;
    EXPECT_TRUE(names.insert(rule.Text->Name).second) << rule.Text->Name;
    EXPECT_FALSE(rule.Help.empty()) << id;
    // A section hit and an event that cannot happen are warnings; errors are errors.
    EXPECT_EQ(rule.Severity, id < "EVC100" ? tSeverity::Warning : tSeverity::Error) << id;
  }
}

// docs/rules.md is the document the rules give; after a change of a rule,
// cmake --build build --target rules-doc writes it anew.
TEST(Catalog, TheDocumentationIsWrittenFromTheRules) {
  const std::string doc = ReadText(kSource / "docs" / "rules.md");
  EXPECT_TRUE(doc == RulesMarkdown())
      << "docs/rules.md differs from the rules: build the target rules-doc";
}

// Raise sites take their message from a message list, never a bare text.
TEST(Catalog, NoMessageIsRaisedWithoutItsEntry) {
  for (const char* folder : {"library", "script", "model", "reference", "check", "check/rules"})
    for (const fs::directory_entry& entry : fs::directory_iterator(kSource / folder)) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with("_test.cpp") || !(name.ends_with(".cpp") || name.ends_with(".h")))
        continue;
      EXPECT_EQ(ReadText(entry.path()).find("EError::CreateFmt(Ru<"), std::string::npos)
          << entry.path();
    }
}
