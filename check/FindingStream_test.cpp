#include "check/FindingStream.h"

#include <gtest/gtest.h>

#include "check/RulesTestSupport.h"
#include "model/ModelMessages.h"

using namespace rules_test;

namespace {

// What a writer was told, one line a call: "ID FILE:LINE event (detail)", "end ...".
class tRecordingWriter : public tFindingWriter {
 public:
  void Finding(const tFinding& finding) override {
    Calls.push_back(std::string(finding.Rule->Text->Id) + " " + finding.File + ":" +
                    std::to_string(finding.Line) + " " +
                    (finding.Event ? std::to_string(*finding.Event) : "-") + " (" + finding.Detail +
                    ")");
  }
  void End(const tCounts& counts, bool completed) override {
    Calls.push_back("end " + std::to_string(counts.Events) + " " + (completed ? "whole" : "cut"));
  }
  std::vector<std::string> Calls;
};

using model_messages::kUnknownContinent;

}  // namespace

// Each finding goes to the writer when it is known; the section hits, which
// come event by event, go section by section once the sections are done.
TEST(FindingStream, WritesEachFindingAsItComes) {
  std::unique_ptr<tEventCollection> events = EventsOf(Event(1, "") + Event(2, ""));
  const tEvent& one = *events->ItemAt(0);
  const tEvent& two = *events->ItemAt(1);
  const tTextRendering rendering(tLanguage::En, tScriptEncoding::Cp1251);
  tRecordingWriter writer;
  tFindingStream stream(rendering, writer);
  stream.ReadingEventFile("t.txt", "Events/t.txt");
  stream.EventError(EError::CreateFmt(kUnknownContinent, {"x", "pos"}).At("Events\\t.txt", 7));
  ASSERT_EQ(writer.Calls, std::vector<std::string>{"EVC132 Events/t.txt:7 - ()"});
  stream.EventsLoaded(2, 1);
  stream.SectionHit(19, one, &one, "\xCA\xEB");  // a text key, in code page 1251
  stream.SectionHit(0, one, &one, "");
  stream.SectionHit(19, two, &two, "K");
  EXPECT_EQ(writer.Calls.size(), 1u) << "a section was written before its turn";
  stream.SectionsDone();
  stream.RunCompleted();
  EXPECT_EQ(writer.Calls, (std::vector<std::string>{
                              "EVC132 Events/t.txt:7 - ()",
                              "EVC001 t.txt:" + std::to_string(one.Line) + " 1 ()",
                              "EVC020 t.txt:" + std::to_string(one.Line) + " 1 (Кл)",
                              "EVC020 t.txt:" + std::to_string(two.Line) + " 2 (K)",
                              "end 2 whole",
                          }));
}

// An error that ends the run before the sections are done ends the
// document: hits not yet written are dropped, as the report drops them.
TEST(FindingStream, AnErrorEndsTheDocument) {
  std::unique_ptr<tEventCollection> events = EventsOf(Event(1, ""));
  const tTextRendering rendering(tLanguage::Ru, tScriptEncoding::Cp1252);
  tRecordingWriter writer;
  tFindingStream stream(rendering, writer);
  stream.SectionHit(0, *events->ItemAt(0), events->ItemAt(0), "");
  events.reset();
  stream.RunEnded(EError::CreateFmt(kUnknownContinent, {"x", "pos"}));
  EXPECT_EQ(writer.Calls, (std::vector<std::string>{"EVC132 :0 - ()", "end 0 cut"}));
}

// Hits are kept in pieces until their turn: places and details of every
// length, also those longer than a piece, come back as they were given.
TEST(FindingStream, KeepsThePlaceAndDetailOfEveryHit) {
  std::unique_ptr<tEventCollection> events =
      EventsOf(Event(1, "\n\ntrigger = { ai = yes }\n") + Event(2, ""));
  const tEvent& one = *events->ItemAt(0);
  const tEvent& two = *events->ItemAt(1);
  const tTrigger* node = one.Trigger.get();
  ASSERT_TRUE(RangeOf(node).HasColumns());
  struct tPlaced : tFindingWriter {
    void Finding(const tFinding& f) override {
      Places.push_back({f.Line, f.Column, f.EndLine, f.EndColumn});
      Details.push_back(f.Detail);
    }
    void End(const tCounts&, bool) override {}
    std::vector<tTextRange> Places;
    std::vector<std::string> Details;
  } writer;
  const tTextRendering rendering(tLanguage::En, tScriptEncoding::Cp1252);
  tFindingStream stream(rendering, writer);
  const std::size_t lengths[] = {0, 1, 127, 128, 300, 64 * 1024, 200000, 5};
  std::vector<std::string> details;
  for (int round = 0; round < 40; ++round)
    for (std::size_t length : lengths) {
      details.emplace_back(length, static_cast<char>('a' + round % 26));
      if (round % 2 == 0)
        stream.SectionHit(0, one, node, details.back());
      else
        stream.SectionHit(0, two, &two, details.back());
    }
  stream.SectionsDone();
  ASSERT_EQ(writer.Details.size(), details.size());
  for (std::size_t i = 0; i < details.size(); ++i) {
    const bool first = (i / std::size(lengths)) % 2 == 0;
    const tTextRange expected = first ? RangeOf(node) : RangeOf(&two);
    EXPECT_EQ(writer.Details[i], details[i]) << i;
    EXPECT_EQ(writer.Places[i].Line, expected.HasColumns() ? expected.Line : two.Line) << i;
    EXPECT_EQ(writer.Places[i].Column, expected.HasColumns() ? expected.Column : 0) << i;
    EXPECT_EQ(writer.Places[i].EndColumn, expected.HasColumns() ? expected.EndColumn : 0) << i;
  }
}
