#include "check/rules/Sections.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "check/FindingStream.h"
#include "check/Run.h"
#include "reference/CfgParse.h"
#include "reference/ModSource.h"
#include "reference/TagSet.h"

namespace {

class tNoWriter : public tFindingWriter {
 public:
  void Finding(const tFinding&) override {}
  void End(const tCounts&, bool) override {}
};

}  // namespace

// The hits of a rule that reads only its event are kept as long as the event
// is: such a rule must answer with no context at all (where one that read
// the context would fail) as with the mod's, about every event of the
// example mod.
TEST(Sections, ARuleThatReadsOnlyItsEventNeedsNoContext) {
  const tTextRendering rendering(tLanguage::En, tScriptEncoding::Cp1252);
  tNoWriter writer;
  tFindingStream stream(rendering, writer);
  const tDiskSource mod((std::filesystem::path(EVCHECK_SOURCE_DIR) / "examples").string());
  tReferenceData reference;
  reference.LoadReferenceData(mod, stream);
  const tTagSet tags(*reference.Countries());
  int64_t hits = 0;
  tRunOptions options;
  options.AfterSections = [&](const tEventCollection& events, std::span<const tSetAsideEvent>) {
    const tKnownIds ids(events);
    const tRuleContext full{&ids, &tags, reference.TextKeys()}, none;
    for (const tEvent& event : events)
      for (const tSection* section : Sections()) {
        if (section->Consults != tRuleInput::Event) continue;
        std::string detail, alone;
        const tFound found = section->Rule(event, full, detail);
        const tFound without = section->Rule(event, none, alone);
        EXPECT_EQ(IsHit(without), IsHit(found)) << section->Text.Id << " " << event.Id;
        EXPECT_EQ(LineOf(without), LineOf(found)) << section->Text.Id << " " << event.Id;
        EXPECT_EQ(alone, detail) << section->Text.Id << " " << event.Id;
        hits += IsHit(found);
      }
  };
  EXPECT_EQ(RunChecker(mod, stream, options), 0);
  EXPECT_GT(hits, 0);
}
