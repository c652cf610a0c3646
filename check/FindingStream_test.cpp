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
