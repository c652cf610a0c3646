#include "check/RuleExamples.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "check/Catalog.h"
#include "check/FindingStream.h"
#include "check/RulePolicy.h"
#include "check/RulesTestSupport.h"
#include "check/Run.h"
#include "reference/ModSource.h"

namespace {

using rules_test::WithCrLf;

// The ids of the findings of a run of the example tables with file holding text.
std::multiset<std::string> IdsFound(std::string_view file, std::string_view text) {
  tMemorySource mod;
  mod.Put("country.csv", WithCrLf(kExampleCountries));
  mod.Put("text.csv", WithCrLf(kExampleTexts));
  mod.Put(std::string(file), WithCrLf(text));
  struct tIds : tFindingWriter {
    void Finding(const tFinding& finding) override {
      Ids.insert(std::string(finding.Rule->Text->Id));
    }
    void End(const tCounts&, bool) override {}
    std::multiset<std::string> Ids;
  } writer;
  const tTextRendering rendering(tLanguage::En, tScriptEncoding::Cp1252);
  // With the suppression comments, and those that silence nothing told.
  const tModConfig config;
  tSuppressions suppressions(mod, config, true);
  const tRuleChoice everything;
  tSeverityTally tally;
  tPolicyWriter policy(everything, writer, tally, {&suppressions, true, &rendering});
  tFindingStream stream(rendering, policy);
  RunChecker(mod, stream);
  return writer.Ids;
}

}  // namespace

// Every rule has its example, and each example shows its rule: the wrong
// text is a finding of it, the right one is not.
TEST(RuleExamples, EachRuleHasAWrongAndARightExampleThatShowIt) {
  for (const tRule& rule : Rules()) {
    const tRuleExample* example = ExampleOf(rule.Text->Id);
    ASSERT_NE(example, nullptr) << rule.Text->Id;
    EXPECT_FALSE(example->Wrong.empty()) << rule.Text->Id;
    EXPECT_FALSE(example->Right.empty()) << rule.Text->Id;
    if (example->File.empty()) continue;
    const std::string id(rule.Text->Id);
    EXPECT_EQ(IdsFound(example->File, example->Wrong).count(id), 1u) << id << "\n"
                                                                     << example->Wrong;
    EXPECT_EQ(IdsFound(example->File, example->Right).count(id), 0u) << id << "\n"
                                                                     << example->Right;
  }
  EXPECT_EQ(RuleExamples().size(), Rules().size());
}
