// What the machine formats tell beyond the report: references to events
// that a file defines but that were rejected, details that name each item
// once and the parameter of a missing text key, and the event files a run
// ended by an error did not read. The report itself stays as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/ProgramRun.h"

namespace fs = std::filesystem;
using program_run::RunProgramWith;
using program_run::RunResult;
using program_run::TempDir;
using program_run::WriteBytes;

namespace {

void WriteTables(const fs::path& to) {
  WriteBytes(to / "country.csv", "SWE;\r\n");
  WriteBytes(to / "text.csv", "SWE;Sweden;\r\nEVT;text\r\n");
}

// Event 1 tests event 2 twice and event 7, and triggers events 2 and 9;
// event 2 is in b.txt, rejected for an unknown command type; 7 and 9 are
// nowhere.
void WriteRejectedMod(const fs::path& to) {
  WriteTables(to);
  WriteBytes(to / "Events" / "a.txt",
             "event = {\r\n  id = 1\r\n  random = yes\r\n  name = EVT\r\n  desc = EVT\r\n"
             "  trigger = { event = 2 event = 2 event = 7 }\r\n"
             "  action_a = {\r\n    name = EVT\r\n"
             "    command = { type = trigger which = 2 }\r\n"
             "    command = { type = trigger which = 9 }\r\n  }\r\n}\r\n");
  WriteBytes(to / "Events" / "b.txt",
             "\r\nevent = {\r\n  id = 2\r\n  random = yes\r\n  name = EVT\r\n  desc = EVT\r\n"
             "  action_a = { name = EVT command = { type = bogus } }\r\n}\r\n");
}

// The lines of output holding text, in order.
std::vector<std::string> LinesWith(const std::string& output, const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t to; (to = output.find('\n', from)) != std::string::npos; from = to + 1) {
    std::string line = output.substr(from, to - from);
    if (line.find(text) != std::string::npos) lines.push_back(line);
  }
  return lines;
}

}  // namespace

TEST(HelpfulFindings, ReferencesToARejectedEventAreToldApartFromMissingOnes) {
  TempDir dir;
  WriteRejectedMod(dir.Path());
  RunResult gcc = RunProgramWith(dir.Path(), {"--format=gcc", "--lang=en"});
  EXPECT_EQ(LinesWith(gcc.Output, "[EVC0"),
            (std::vector<std::string>{
                "Events/a.txt:6:23: warning: Tests event 2, which \"Events/b.txt\" line 2 defines "
                "but which was rejected for an error: \"bogus\" is not a command type. [EVC033]",
                "Events/a.txt:6:43: warning: Tests an event that does not exist (7) [EVC003]",
                "Events/a.txt:9:40: warning: Triggers event 2, which \"Events/b.txt\" line 2 "
                "defines but which was rejected for an error: \"bogus\" is not a command type. "
                "[EVC034]",
                "Events/a.txt:10:40: warning: Triggers an event that does not exist (9) [EVC004]"}))
      << gcc.Output;

  RunResult json = RunProgramWith(dir.Path(), {"--format=json", "--lang=en"});
  const auto document = nlohmann::json::parse(json.Output);
  int told = 0;
  for (const auto& finding : document["findings"]) {
    if (finding["id"] != "EVC033" && finding["id"] != "EVC034") {
      EXPECT_FALSE(finding.contains("related")) << finding.dump();
      continue;
    }
    ++told;
    EXPECT_EQ(finding["detail"], "2");
    EXPECT_EQ(finding["related"]["file"], "Events/b.txt");
    EXPECT_EQ(finding["related"]["line"], 2);
    EXPECT_EQ(finding["related"]["column"], 1);
    EXPECT_EQ(finding["related"]["message"], "Event 2, rejected: \"bogus\" is not a command type.");
  }
  EXPECT_EQ(told, 2);

  RunResult sarif = RunProgramWith(dir.Path(), {"--format=sarif", "--lang=en"});
  const auto log = nlohmann::json::parse(sarif.Output);
  std::vector<std::string> related;
  for (const auto& result : log["runs"][0]["results"])
    for (const auto& place : result.value("relatedLocations", nlohmann::json::array()))
      related.push_back(result["ruleId"].get<std::string>() + " " +
                        place["physicalLocation"]["artifactLocation"]["uri"].get<std::string>() +
                        ":" + place["physicalLocation"]["region"]["startLine"].dump());
  EXPECT_EQ(related, (std::vector<std::string>{"EVC033 Events/b.txt:2", "EVC034 Events/b.txt:2"}));

  // The report lists every id that is not in the event set, as it always has.
  RunResult report = RunProgramWith(dir.Path(), {});
  EXPECT_NE(report.Output.find("\r\n1 (2, 2, 7),\r\n"), std::string::npos) << report.Output;
  EXPECT_NE(report.Output.find("\r\n1 (2, 9),\r\n"), std::string::npos) << report.Output;
}

// A repeated id, or an event that another of its id replaces, is no
// rejected reference: only an id the event set lacks is.
TEST(HelpfulFindings, AnIdThatAnotherEventDefinesIsNoRejectedReference) {
  TempDir dir;
  WriteRejectedMod(dir.Path());
  WriteBytes(dir.Path() / "Events" / "c.txt",
             "event = {\r\n  id = 2\r\n  random = yes\r\n  name = EVT\r\n  desc = EVT\r\n}\r\n");
  RunResult gcc = RunProgramWith(dir.Path(), {"--format=gcc", "--lang=en"});
  EXPECT_TRUE(LinesWith(gcc.Output, "rejected").empty()) << gcc.Output;
  EXPECT_EQ(LinesWith(gcc.Output, "does not exist").size(), 2u) << gcc.Output;
}

// The details of the machine formats: each item once, and each missing text
// key with the parameters that give it.
TEST(HelpfulFindings, DetailsNameEachItemOnce) {
  struct tCase {
    const char* Name;
    std::string Event;
    std::string Expected;  // the gcc line's message
  };
  const tCase cases[] = {
      {"a tag named twice",
       "name = EVT\r\n  desc = EVT\r\n  country = FIN\r\n  trigger = { exists = FIN }\r\n",
       "Names a country tag that country.csv lacks (FIN)"},
      {"no description", "name = EVT\r\n", "Names a text key that text.csv lacks (desc not given)"},
      {"one key for two parameters", "name = NOPE\r\n  desc = NOPE\r\n",
       "Names a text key that text.csv lacks (name, desc = NOPE)"},
      {"a choice's name", "name = EVT\r\n  desc = EVT\r\n  action_b = { name = ACT }\r\n",
       "Names a text key that text.csv lacks (action_b name = ACT)"},
      {"neither name nor description", "",
       "Names a text key that text.csv lacks (name, desc not given)"},
  };
  for (const tCase& test : cases) {
    TempDir dir;
    WriteTables(dir.Path());
    WriteBytes(dir.Path() / "Events" / "a.txt",
               "event = {\r\n  id = 1\r\n  random = yes\r\n  " + test.Event + "}\r\n");
    RunResult gcc = RunProgramWith(dir.Path(), {"--format=gcc", "--lang=en"});
    const std::vector<std::string> lines = LinesWith(gcc.Output, "lacks");
    ASSERT_EQ(lines.size(), 1u) << test.Name << "\n" << gcc.Output;
    EXPECT_NE(lines[0].find(": warning: " + test.Expected + " [EVC0"), std::string::npos)
        << test.Name << "\n"
        << lines[0];
  }
}

// A run ended by a syntax error says which event files it did not read.
TEST(HelpfulFindings, ACutShortRunNamesTheFilesItDidNotRead) {
  TempDir dir;
  WriteTables(dir.Path());
  WriteBytes(dir.Path() / "Events" / "a.txt", "event = {\r\n  id = 1\r\n  random = yes\r\n}\r\n");
  WriteBytes(dir.Path() / "Events" / "b.txt", "event = {\r\n  id = 2\r\n  name = \"EVT\r\n}\r\n");
  for (const char* name : {"c.txt", "d.txt"})
    WriteBytes(dir.Path() / "Events" / name, "event = {\r\n  id = 3\r\n}\r\n");

  RunResult gcc = RunProgramWith(dir.Path(), {"--format=gcc", "--lang=en"});
  EXPECT_EQ(gcc.ExitCode, 1);
  ASSERT_GT(gcc.Output.size(), 1u);
  const std::string last = gcc.Output.substr(gcc.Output.rfind('\n', gcc.Output.size() - 2) + 1);
  EXPECT_EQ(last,
            "evcheck: note: 2 event files were not read, the first of them \"Events/c.txt\"\n");

  RunResult json = RunProgramWith(dir.Path(), {"--format=json"});
  const auto counts = nlohmann::json::parse(json.Output)["counts"];
  EXPECT_EQ(counts["filesRead"], 2);
  EXPECT_EQ(counts["filesNotRead"], 2);
  EXPECT_EQ(counts["notRead"], nlohmann::json({"Events/c.txt", "Events/d.txt"}));

  RunResult sarif = RunProgramWith(dir.Path(), {"--format=sarif"});
  const auto properties = nlohmann::json::parse(sarif.Output)["runs"][0]["properties"];
  EXPECT_EQ(properties["filesRead"], 2);
  EXPECT_EQ(properties["filesNotRead"], 2);
  EXPECT_EQ(properties["notRead"], nlohmann::json({"Events/c.txt", "Events/d.txt"}));

  // A complete run read every file, and gcc says nothing more.
  WriteBytes(dir.Path() / "Events" / "b.txt", "event = {\r\n  id = 2\r\n  random = yes\r\n}\r\n");
  RunResult complete = RunProgramWith(dir.Path(), {"--format=json"});
  const auto all = nlohmann::json::parse(complete.Output)["counts"];
  EXPECT_EQ(all["filesRead"], 4);
  EXPECT_EQ(all["filesNotRead"], 0);
  RunResult lines = RunProgramWith(dir.Path(), {"--format=gcc"});
  EXPECT_EQ(lines.Output.find("note:"), std::string::npos) << lines.Output;
}
