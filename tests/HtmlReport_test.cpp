// The HTML report of the built program: its data holds what the JSON
// document of the same run holds, written to standard output or a file
// alike, also for a run that an error ended.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/ProgramRun.h"

namespace fs = std::filesystem;
using program_run::CopyExampleMod;
using program_run::ReadBytes;
using program_run::RunProgramWith;
using program_run::RunResult;
using program_run::TempDir;
using program_run::WriteBytes;
using tJson = nlohmann::ordered_json;

namespace {

// The data block of a page.
tJson PageData(const std::string& html) {
  const std::string open = "<script type=\"application/json\" id=\"evcheck-data\">";
  const std::size_t start = html.find(open);
  if (start == std::string::npos) return nullptr;
  const std::size_t end = html.find("</script>", start);
  return tJson::parse(html.substr(start + open.size(), end - start - open.size()));
}

// Each finding as "ID FILE:LINE:COLUMN MESSAGE", in the order of the document.
std::vector<std::string> Places(const tJson& findings, const char* idKey) {
  std::vector<std::string> places;
  for (const tJson& f : findings)
    places.push_back(f[idKey].get<std::string>() + " " + f["file"].dump() + ":" + f["line"].dump() +
                     ":" + f["column"].dump() + " " + f["message"].get<std::string>());
  return places;
}

}  // namespace

TEST(HtmlReport, HoldsWhatTheJsonDocumentHolds) {
  TempDir dir;
  CopyExampleMod(dir.Path());
  for (const char* language : {"--lang=en", "--lang=ru"}) {
    const RunResult json = RunProgramWith(dir.Path(), {"-f", "json", language});
    const RunResult html = RunProgramWith(dir.Path(), {"-f", "html", language});
    ASSERT_EQ(html.ExitCode, json.ExitCode);
    EXPECT_EQ(html.Errors, "");
    const tJson document = tJson::parse(json.Output);
    const tJson data = PageData(html.Output);
    ASSERT_TRUE(data.is_object()) << html.Output.substr(0, 400);
    EXPECT_EQ(data["lang"], std::string(language).substr(7));
    EXPECT_EQ(data["completed"], true);
    tJson counts = data["counts"];
    counts.erase("sections");
    EXPECT_EQ(counts, document["counts"]);
    EXPECT_EQ(Places(data["findings"], "rule"), Places(document["findings"], "id"));
    // The events of the set, and those rejected for an error with why.
    std::size_t inTheSet = 0, rejected = 0;
    for (const auto& [id, event] : data["events"].items()) {
      if (!event.contains("rejected")) {
        ++inTheSet;
        continue;
      }
      ++rejected;
      EXPECT_FALSE(event["rejected"].get<std::string>().empty()) << id;
    }
    EXPECT_EQ(inTheSet, document["counts"]["events"].get<std::size_t>());
    EXPECT_EQ(rejected, document["counts"]["eventErrors"].get<std::size_t>());
  }
  // To a file through -o, the same page.
  const RunResult out = RunProgramWith(dir.Path(), {"-f", "html", "-o", "report.html"});
  EXPECT_EQ(out.Output, "");
  EXPECT_EQ(ReadBytes(dir.Path() / "report.html"),
            RunProgramWith(dir.Path(), {"-f", "html"}).Output);
}

// A run that a syntax error ended: its error is the last finding, the run
// not completed and no events shown; the page is whole.
TEST(HtmlReport, ARunEndedByAnErrorIsAWholePage) {
  TempDir dir;
  WriteBytes(dir.Path() / "country.csv", "SWE;\r\n");
  WriteBytes(dir.Path() / "text.csv", "SWE;Sweden;\r\n");
  WriteBytes(dir.Path() / "Events" / "a.txt", "event = {\r\n  id = 1\r\n  random = yes\r\n}\r\n");
  WriteBytes(dir.Path() / "Events" / "b.txt", "event = {\r\n  id = 2\r\n  name = \"EVT\r\n}\r\n");
  const RunResult html = RunProgramWith(dir.Path(), {"-f", "html", "--lang=en"});
  EXPECT_EQ(html.ExitCode, 1);
  const tJson data = PageData(html.Output);
  ASSERT_TRUE(data.is_object());
  EXPECT_EQ(data["completed"], false);
  EXPECT_EQ(data["findings"].back()["file"], "Events/b.txt");
  EXPECT_EQ(data["events"], tJson::object());
  EXPECT_TRUE(html.Output.ends_with("</html>\n"));
}
