/*
 * Runs the checker over small mods held in memory and reads back the HTML page that comes out.
 * PageOf sets up the writers, collects the page in a string and parses the JSON block out of it,
 * so that a test can compare the markup, the raw data and the parsed data of one run. Mod supplies
 * the files around an event script, and Elements takes the page's elements apart for the tests
 * that count or digest them. The tests share constants only; each makes its own mods and pages.
 */
#include "check/html/HtmlFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "check/JsonStream.h"
#include "check/RulePolicy.h"
#include "check/Run.h"
#include "check/html/Sha256TestSupport.h"
#include "reference/CfgParse.h"

namespace {

constexpr std::string_view kDataOpen = "<script type=\"application/json\" id=\"evcheck-data\">";

struct tPage {
  std::string Html;
  tJson Data;
  std::string DataText;
};

// The page of a run of mod, with the events' names as text.csv gives them
// and the rules choice.
tPage PageOf(const tMemorySource& mod, const tRuleChoice& choice = {},
             const std::string& folder = "/mods/m",
             tScriptEncoding encoding = tScriptEncoding::Cp1252) {
  tPage page;
  {
    // The inner scope ends the writers and the console before the page is read. Locals are
    // destroyed in reverse order, so the writer goes before the rendering and the console it was
    // given.
    tConsole console(page.Html);
    const tTextRendering rendering(tLanguage::En, encoding, mod.Folder());
    tHtmlWriter writer(console, {"1.2.3", folder, false}, rendering, mod);
    tSeverityTally tally;
    tPolicyWriter policy(choice, writer, tally);
    tFindingStream stream(rendering, policy);
    tRunOptions run;
    // The events reach the page through this callback, during the run, with texts looked up for
    // just the name keys they use.
    run.AfterSections = [&](const tEventCollection& events,
                            std::span<const tSetAsideEvent> setAside) {
      writer.Events(events, setAside, TextsOfKeys(mod, NameKeysOf(events)));
    };
    RunChecker(mod, stream, run);
  }
  const std::size_t open = page.Html.find(kDataOpen);
  // The first closing script tag after the opening one is the block's own, because "<" inside the
  // data is escaped.
  const std::size_t close = page.Html.find("</script>", open);
  EXPECT_NE(open, std::string::npos);
  page.DataText = page.Html.substr(open + kDataOpen.size(), close - open - kDataOpen.size());
  page.Data = tJson::parse(page.DataText);
  return page;
}

// The defaults give one country and its name, so a test need only write its events. They go to
// Events/a.txt, the path the tests look up in findings and excerpts.
tMemorySource Mod(std::string events, std::string texts = "SWE;Sweden;\r\n") {
  tMemorySource mod;
  mod.Put("country.csv", "SWE;\r\n");
  mod.Put("text.csv", std::move(texts));
  mod.Put("Events/a.txt", std::move(events));
  return mod;
}

// Every element of a kind, in the order of the page: its attributes, a line
// end and its content.
std::vector<std::string> Elements(const std::string& html, const std::string& tag) {
  std::vector<std::string> found;
  const std::string open = "<" + tag, close = "</" + tag + ">";
  for (std::size_t at = html.find(open); at != std::string::npos; at = html.find(open, at)) {
    const std::size_t attributesEnd = html.find('>', at);
    const std::size_t end = html.find(close, attributesEnd);
    if (attributesEnd == std::string::npos || end == std::string::npos) break;
    // A script element with the attribute id="x" and the content a is kept as ' id="x"', a line
    // end and 'a'. Without attributes the entry begins with the line end, which the policy test
    // relies on.
    found.push_back(html.substr(at + open.size(), attributesEnd - at - open.size()) + "\n" +
                    html.substr(attributesEnd + 1, end - attributesEnd - 1));
    at = end + close.size();
  }
  return found;
}

// Tries to close the data block, open a script, end a quoted attribute and start a comment, with a
// control character in between. It has no line end and no semicolon, so it fits in a script
// comment and in one field of text.csv.
const std::string kHostile = "</script><script>alert(1)</script>\"'javascript:\x01<!--";

}  // namespace

// The markup has the page's own elements only, whatever the mod holds: its
// texts are in the data, which reads back as they were.
TEST(HtmlFormat, HostileTextsStayData) {
  const tMemorySource mod =
      Mod("event = {\r\n  id = 1\r\n  random = yes\r\n  name = EVT\r\n  desc = EVT\r\n}\r\n# " +
              kHostile +
              "\r\nevent = { id = 2 random = yes trigger = { continent = \"<b>x</b>\" } }\r\n",
          "SWE;Sweden;\r\nEVT;" + kHostile + "\r\n");
  const tPage page = PageOf(mod, {}, "/mods/<i>\"x\"</i>");
  // The raw data must have no "<" at all; the comparisons of parsed values below show that the
  // escaping loses nothing.
  EXPECT_EQ(page.DataText.find('<'), std::string::npos);
  const std::vector<std::string> scripts = Elements(page.Html, "script");
  // The three are the data block and the page's two scripts.
  ASSERT_EQ(scripts.size(), 3u) << "a text of the mod opened a script";
  EXPECT_EQ(page.Html.find("<i>"), std::string::npos);
  EXPECT_NE(page.Html.find("<title>evcheck: /mods/&lt;i&gt;&quot;x&quot;&lt;/i&gt;</title>"),
            std::string::npos);
  EXPECT_EQ(page.Data["folder"], "/mods/<i>\"x\"</i>");
  ASSERT_TRUE(page.Data["events"].contains("1")) << page.DataText;
  EXPECT_EQ(page.Data.at("events").at("1").at("name"), kHostile);
  bool continent = false;
  for (const tJson& finding : page.Data["findings"])
    continent |= finding["rule"] == "EVC132" &&
                 finding["message"].get<std::string>().find("<b>x</b>") != std::string::npos;
  EXPECT_TRUE(continent) << page.DataText;
  EXPECT_EQ(page.Data["excerpts"]["Events/a.txt"]["7"], "# " + kHostile);
  // The mod holds neither of these strings, so the checks are of the page's own markup, style and
  // scripts.
  EXPECT_EQ(page.Html.find("onerror"), std::string::npos);
  EXPECT_EQ(page.Html.find("unsafe-inline"), std::string::npos);
}

// The policy allows exactly the page's own script and style elements, by
// the digests of what they hold, and nothing from anywhere else.
TEST(HtmlFormat, PolicyNamesTheDigestsOfItsElements) {
  const tPage page = PageOf(Mod("event = { id = 1 random = yes }\r\n"));
  std::smatch policy;
  ASSERT_TRUE(std::regex_search(
      page.Html, policy,
      std::regex("<meta http-equiv=\"Content-Security-Policy\" content=\"([^\"]*)\">")));
  std::string expected = "default-src 'none'; script-src";
  // The digests are expected in page order. The data block is the script with attributes and is
  // skipped: it is not executed and needs no digest.
  for (const std::string& script : Elements(page.Html, "script")) {
    const std::size_t attributesEnd = script.find('\n');
    if (script.substr(0, attributesEnd).empty())
      expected += " 'sha256-" + sha256_test::Sha256Base64(script.substr(attributesEnd + 1)) + "'";
  }
  const std::vector<std::string> styles = Elements(page.Html, "style");
  ASSERT_EQ(styles.size(), 1u);
  // The style element has no attributes, so substr(1) drops just the line end that Elements puts
  // before the content.
  expected +=
      "; style-src 'sha256-" + sha256_test::Sha256Base64(styles[0].substr(1)) + "'; img-src data:";
  EXPECT_EQ(policy[1].str(), expected);
}

// The data: findings with their places, the rules they are of, the lines
// near them and no others, the events and the edges between them.
TEST(HtmlFormat, DataHoldsFindingsLinesAndEvents) {
  std::string events =
      "event = {\r\n  id = 1\r\n  random = yes\r\n  action_a = { command = "
      "{ type = trigger which = 2 } }\r\n}\r\n";
  for (int i = 0; i < 40; ++i) events += "# filler " + std::to_string(i) + "\r\n";
  // Line 46: the continent; event 2 names itself and an event that is not there.
  events +=
      "event = {\r\n  id = 2\r\n  trigger = {\r\n    event = 2\r\n    continent = mars\r\n  "
      "}\r\n  action_a = { command = { type = sleepevent which = 99 } }\r\n}\r\n";
  const tPage page = PageOf(Mod(events));
  const tJson& data = page.Data;
  EXPECT_EQ(data["completed"], true);
  // Event 2 counts as an error and not as an event.
  EXPECT_EQ(data["counts"]["events"], 1);
  EXPECT_EQ(data["counts"]["eventErrors"], 1);
  const tJson& finding = data["findings"].at(0);
  EXPECT_EQ(finding["rule"], "EVC132");
  EXPECT_EQ(finding["file"], "Events/a.txt");
  EXPECT_EQ(finding["line"], 50);
  // Columns count from 1 and the end is exclusive: four spaces and "continent = " fill columns 1
  // to 16, "mars" 17 to 20.
  EXPECT_EQ(finding["column"], 17);
  EXPECT_EQ(finding["endColumn"], 21);
  ASSERT_TRUE(data["rules"].contains("EVC132"));
  EXPECT_EQ(data["rules"]["EVC132"]["severity"], "error");
  EXPECT_FALSE(data["rules"]["EVC132"]["wrong"].get<std::string>().empty());
  EXPECT_FALSE(data["rules"]["EVC132"].contains("url"));
  std::vector<std::string> lines;
  for (const auto& [number, text] : data["excerpts"]["Events/a.txt"].items())
    lines.push_back(number);
  for (std::string_view line : {"48", "49", "50", "51", "52"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  EXPECT_EQ(data["excerpts"]["Events/a.txt"]["50"], "    continent = mars");
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "20"), lines.end()) << "a line far from findings";
  EXPECT_TRUE(data["events"].contains("1"));
  EXPECT_EQ(data["events"]["1"]["file"], "Events/a.txt");
  EXPECT_EQ(data["events"]["1"]["line"], 1);
  EXPECT_EQ(data["events"]["1"]["canHappen"], true);
  // Event 2 was rejected for its continent: a node of its own.
  const tJson& rejected = data["events"]["2"];
  EXPECT_EQ(rejected["line"], 46);
  EXPECT_EQ(rejected["canHappen"], false);
  EXPECT_NE(rejected["rejected"].get<std::string>().find("mars"), std::string::npos) << rejected;
  // Event 2 is still the target of event 1's edge, but being rejected it gives no edges of its
  // own, neither to itself nor to 99.
  EXPECT_EQ(data["edges"], tJson::parse(R"([[1, 2, "trigger"]])"));
}

// The rules the run does not report are not in the page, in its findings nor
// in its figures of sections.
TEST(HtmlFormat, ShowsOnlyTheFindingsReported) {
  const tMemorySource mod = Mod(
      "event = { id = 1 random = yes trigger = { event = 7 } }\r\n"
      "event = { id = 2 random = yes action_a = { command = { type = trigger which = 8 } } }\r\n");
  const std::vector<std::string> ignore = {"EVC003"};
  const tPage all = PageOf(mod);
  const tPage some = PageOf(mod, tRuleChoice({}, ignore));
  auto rules = [](const tPage& page) {
    std::set<std::string> ids;
    for (const tJson& finding : page.Data["findings"]) ids.insert(finding["rule"]);
    return ids;
  };
  EXPECT_TRUE(rules(all).contains("EVC003"));
  EXPECT_FALSE(rules(some).contains("EVC003"));
  EXPECT_TRUE(rules(some).contains("EVC004"));
  EXPECT_FALSE(some.Data["rules"].contains("EVC003"));
  // The mod has one EVC003 finding in its sections, so ignoring the rule lowers the figure by
  // exactly one.
  EXPECT_EQ(some.Data["counts"]["sections"].get<int>() + 1, all.Data["counts"]["sections"]);
  // The figure in the markup must agree with the data. The closing "<" makes the whole number
  // match, so that 1 is not found in 12.
  EXPECT_NE(some.Html.find("<span data-count=\"sections\">" +
                           std::to_string(some.Data["counts"]["sections"].get<int>()) + "<"),
            std::string::npos);
}

// The lines are decoded as the run was asked to decode script text, and a
// long line is cut.
TEST(HtmlFormat, ExcerptsAreDecodedAsAsked) {
  // The byte 0xff cannot occur in UTF-8 and becomes U+FFFD. The last line has 1002 characters and
  // is cut to 400: "# " and 398 of the x.
  const struct {
    tScriptEncoding Encoding;
    std::string Bytes, Text;
  } kCases[] = {
      {tScriptEncoding::Cp1252, "# caf\xe9", "# caf\u00e9"},
      {tScriptEncoding::Cp1251, "# \xd1\xe5\xe2\xe5\xf0", "# \u0421\u0435\u0432\u0435\u0440"},
      {tScriptEncoding::Utf8, "# \xc3\xa9\xff", "# \u00e9\ufffd"},
      {tScriptEncoding::Utf8, "# " + std::string(1000, 'x'), "# " + std::string(398, 'x')},
  };
  for (const auto& test : kCases) {
    const tMemorySource mod =
        Mod(test.Bytes + "\r\nevent = { id = 1 trigger = { continent = mars } }\r\n");
    const tPage page = PageOf(mod, {}, "/mods/m", test.Encoding);
    EXPECT_EQ(page.Data["encoding"], test.Encoding == tScriptEncoding::Utf8     ? "utf8"
                                     : test.Encoding == tScriptEncoding::Cp1251 ? "cp1251"
                                                                                : "cp1252");
    EXPECT_EQ(page.Data["excerpts"]["Events/a.txt"]["1"], test.Text) << test.Bytes.substr(0, 20);
  }
}
