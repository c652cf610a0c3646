#include "check/ReportPrinter.h"

#include <gtest/gtest.h>

#include <map>

#include "check/RulesTestSupport.h"
#include "check/rules/Sections.h"

using namespace rules_test;

namespace {

// The whole report of the sections when section n (1-based) lists exactly
// the lines of lines[n], and every other section lists nothing. The titles
// are those of the descriptors; the end-to-end run without events shows
// them as the user reads them.
std::string ReportListing(const std::map<int, std::vector<std::string>>& lines) {
  std::string text;
  for (int n = 1; n <= static_cast<int>(Sections().size()); ++n) {
    text += Cp866ToUtf8(Sections()[n - 1]->Text.Ru) + ":\n";
    auto listed = lines.find(n);
    std::size_t count = listed != lines.end() ? listed->second.size() : 0;
    for (std::size_t i = 0; i < count; ++i) text += listed->second[i] + "\n";
    text += "Всего - " + std::to_string(count) + "\n\n";
  }
  return ConsoleText(text);
}

class ReportTest : public ::testing::Test {
 protected:
  std::string ReportOf(const std::string& script) {
    std::unique_ptr<tEventCollection> events = EventsOf(script);
    tKnownIds knownIds(*events);
    tRuleContext context;
    context.KnownIds = &knownIds;
    context.KnownTags = &knownTags_;
    context.TextKeys = textKeys_.get();
    return rules_test::ReportOf(
        [&](tFindings& report) { ReportSections(*events, context, report); });
  }

  std::unique_ptr<tCountryCollection> countries_ = CountriesOf({"SWE", "NOR"});
  tTagSet knownTags_{*countries_};
  std::unique_ptr<tStrings> textKeys_ = TextKeysOf({"K"});
};

}  // namespace

TEST(ReportPrinterTest, ListsEachHitOnItsOwnLineInItsSection) {
  std::unique_ptr<tEventCollection> events = EventsOf(Event(2, "") + Event(-4, "") + Event(3, ""));
  const tEvent& minusFour = *events->ItemAt(0);
  const tEvent& two = *events->ItemAt(1);
  const tEvent& three = *events->ItemAt(2);
  std::string output = ReportOf([&](tFindings& report) {
    report.SectionHit(0, minusFour, &minusFour, "");
    report.SectionHit(0, two, &two, "A");
    report.SectionHit(19, two, &two, "\"\xC4\xC0\", K");  // text keys, in code page 1251
    report.SectionHit(22, two, &two, "");
    report.SectionHit(0, three, &three, "1, 2");
    report.SectionsDone();
  });
  EXPECT_EQ(
      output,
      ReportListing({{1, {"-4,", "2 (A),", "3 (1, 2),"}}, {20, {"2 (\"ДА\", K),"}}, {23, {"2,"}}}));
}

// A section of many megabytes, with lines both shorter and longer than the
// pieces it is kept in, comes out whole and in order.
TEST(ReportPrinterTest, ListsALongSectionWhole) {
  std::unique_ptr<tEventCollection> events = EventsOf(Event(7, ""));
  const tEvent& seven = *events->ItemAt(0);
  const std::size_t lengths[] = {1, 900, 64 * 1024 - 5, 64 * 1024, 200000, 3};
  std::vector<std::string> expected;
  std::string output = ReportOf([&](tFindings& report) {
    for (int round = 0; round < 20; ++round)
      for (std::size_t length : lengths) {
        const std::string detail(length, static_cast<char>('a' + round % 26));
        report.SectionHit(19, seven, &seven, detail);
        expected.push_back("7 (" + detail + "),");
      }
    report.SectionsDone();
  });
  EXPECT_TRUE(output == ReportListing({{20, expected}})) << "the long section differs";
}

TEST_F(ReportTest, EmptySetPrintsEveryTitleWithNothingListed) {
  EXPECT_EQ(ReportOf(""), ReportListing({}));
}

// Each event breaks the rule of exactly one section, so a rule, mask or
// title in the wrong place shows as a line in the wrong section.
TEST_F(ReportTest, EachSectionAsksItsOwnRule) {
  const std::string texts = "name = K\ndesc = K\n";
  const std::string base = "random = yes\n" + texts;
  auto choice = [](const std::string& commands) {
    return Choice("action_a", "name = K " + commands);
  };
  const std::string script =
      Event(10, "random = no\n" + texts) + Event(20, "country = SWE\n" + texts) +
      Event(30, base + "trigger = { event = 999 }") +
      Event(40, base + choice(Command("trigger", "998"))) +
      Event(50, "random = yes\nrandom = no\n" + texts) + Event(60, base + "name = X") +
      Event(70, base + "desc = X") + Event(80, base + "style = 1\nstyle = 2") +
      Event(90, base + "date = { year = 1 }\ndate = { year = 2 }") +
      Event(100, base + "deathdate = { year = 1 }\ndeathdate = { year = 2 }") +
      Event(110, base + "offset = 1\noffset = 2") +
      Event(120, base + "trigger = { ai = yes }\ntrigger = { ai = no }") +
      Event(130,
            base + choice(Command("religion", "pagan") + " " + Command("religiousrevolt", "7"))) +
      Event(140, base + "country = SWE\n" + choice(Command("alliance", "SWE"))) +
      Event(150, base + "country = SWE\ntrigger = { exists = SWE }") +
      Event(160, base + "trigger = { event = 160 }") +
      Event(170, base + "country = SWE\n" + choice(Command("trigger", "170"))) +
      Event(180, base + choice(Command("independence", "NOR") + " " + Command("war", "NOR"))) +
      Event(190, base + "country = ABC") + Event(200, "random = yes\nname = MISSING\ndesc = K") +
      Event(210, base + "trigger = { or = { ai = yes } }") +
      Event(220, base + "trigger = { not = { or = { ai = yes ai = no } } }") +
      Event(230, base + "trigger = { and = { ai = yes ai = no } }");
  std::map<int, std::vector<std::string>> lines;
  for (int n = 1; n <= 23; ++n) lines[n] = {std::to_string(n * 10) + ","};
  lines[3] = {"30 (999),"};
  lines[4] = {"40 (998),"};
  lines[19] = {"190 (ABC),"};
  lines[20] = {"200 (MISSING),"};
  EXPECT_EQ(ReportOf(script), ReportListing(lines));
}

// Trigger trees may nest far deeper than a call stack would allow.
TEST_F(ReportTest, WalksAVeryDeepTrigger) {
  const int depth = 100000;
  std::string conditions;
  for (int level = 0; level < depth; ++level) conditions += "and = {\n";
  conditions += "event = 5 exists = SWE\n";
  for (int level = 0; level < depth; ++level) conditions += "}\n";
  const std::string script =
      Event(1, "random = yes\nname = K\ndesc = K\ncountry = SWE\ntrigger = {\n" + conditions + "}");
  EXPECT_EQ(ReportOf(script),
            ReportListing({{3, {"1 (5),"}}, {15, {"1,"}}, {21, {"1,"}}, {23, {"1,"}}}));
}
