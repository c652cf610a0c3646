// The editor recipes of the README, taken from it as they stand: the VS Code
// problem matcher's pattern and the vim errorformat must read every line of
// the gcc format where the JSON document of the same run places its
// finding, on the example mod, on every fixture and on mods whose messages
// quote text that looks like a position.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "tests/ProgramRun.h"

namespace fs = std::filesystem;
using program_run::CopyExampleMod;
using program_run::CopyInputs;
using program_run::ReadBytes;
using program_run::RunProgramWith;
using program_run::RunResult;
using program_run::ShellQuoted;
using program_run::TempDir;
using program_run::WriteBytes;

namespace {

const fs::path kSource = EVCHECK_SOURCE_DIR;

// The body of the first block of the README fenced as ```language.
std::string ReadmeBlock(std::string_view language) {
  const std::string readme = ReadBytes(kSource / "README.md");
  const std::string fence = "```" + std::string(language) + "\n";
  const std::size_t start = readme.find(fence);
  if (start == std::string::npos) return {};
  const std::size_t body = start + fence.size();
  return readme.substr(body, readme.find("```", body) - body);
}

// Where an editor puts a finding, and what it shows.
struct tPlace {
  std::string File;  // as the editor names it
  int Line = 0;      // 0 when not given
  int Column = 0;
  std::string Severity;  // "error" or "warning"
  std::string Text;      // the message and its id, "MESSAGE [ID]"
  bool operator==(const tPlace&) const = default;
};

void PrintTo(const tPlace& p, std::ostream* os) {
  *os << "{" << p.File << " " << p.Line << ":" << p.Column << " " << p.Severity << " " << p.Text
      << "}";
}

// The findings of a JSON document; a finding about no file gets noFile.
std::vector<tPlace> JsonPlaces(const std::string& document, const std::string& noFile) {
  const nlohmann::json parsed = nlohmann::json::parse(document);
  std::vector<tPlace> places;
  for (const nlohmann::json& f : parsed["findings"])
    places.push_back(
        {.File = f["file"].is_null() ? noFile : f["file"].get<std::string>(),
         .Line = f["line"].is_null() ? 0 : f["line"].get<int>(),
         .Column = f["column"].is_null() ? 0 : f["column"].get<int>(),
         .Severity = f["severity"],
         .Text = f["message"].get<std::string>() + " [" + f["id"].get<std::string>() + "]"});
  return places;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// The gcc lines as the problem matcher of the README's tasks.json reads
// them; a line it does not match gives an empty place.
std::vector<tPlace> MatcherPlaces(const std::string& gcc) {
  const nlohmann::json pattern =
      nlohmann::json::parse(ReadmeBlock("json"))["tasks"][0]["problemMatcher"]["pattern"];
  const std::regex regexp(pattern["regexp"].get<std::string>(), std::regex::ECMAScript);
  const auto group = [&](const std::smatch& match, const char* field) {
    return match[pattern[field].get<int>()].str();
  };
  const auto number = [&](const std::smatch& match, const char* field) {
    const std::string digits = group(match, field);
    return digits.empty() ? 0 : std::stoi(digits);
  };
  std::vector<tPlace> places;
  for (const std::string& line : LinesOf(gcc)) {
    std::smatch match;
    // The note on files a run did not read is no finding: no problem.
    if (line.starts_with("evcheck: note: ")) {
      if (std::regex_match(line, match, regexp)) {
        tPlace note;
        note.Text = "a note read as a problem: " + line;
        places.push_back(note);
      }
      continue;
    }
    if (!std::regex_match(line, match, regexp)) {
      tPlace unmatched;
      unmatched.Text = "not matched: " + line;
      places.push_back(unmatched);
      continue;
    }
    places.push_back({.File = group(match, "file"),
                      .Line = number(match, "line"),
                      .Column = number(match, "column"),
                      .Severity = group(match, "severity"),
                      .Text = group(match, "message") + " [" + group(match, "code") + "]"});
  }
  return places;
}

bool HaveNvim() {
  return std::system("nvim --version >/dev/null 2>&1") == 0;
}

// The quickfix list neovim makes with the README's errorformat from the
// gcc lines in dir/evcheck.err, by :cfile; a file is named relative to dir.
std::vector<tPlace> QuickfixPlaces(const fs::path& dir) {
  WriteBytes(dir / "recipe.vim", ReadmeBlock("vim"));
  const std::string listing =
      "call writefile([json_encode(map(getqflist(), {_, e -> [e.valid, e.bufnr ? "
      "bufname(e.bufnr) : '', e.lnum, e.col, e.type, e.text]}))], 'quickfix.json')";
  const std::string command = "cd " + ShellQuoted(dir.string()) +
                              " && nvim --headless -u NONE -i NONE -n -c 'source recipe.vim' "
                              "-c 'cfile evcheck.err' -c " +
                              ShellQuoted(listing) + " -c 'qa!' </dev/null >/dev/null 2>&1";
  std::vector<tPlace> places;
  if (std::system(command.c_str()) != 0 || !fs::exists(dir / "quickfix.json")) return places;
  const nlohmann::json list = nlohmann::json::parse(ReadBytes(dir / "quickfix.json"));
  for (const nlohmann::json& e : list) {
    const std::string type = e[4];
    // The note on files a run did not read stays a note, about no file.
    if (type == "n" && e[1] == "") continue;
    places.push_back({.File = e[0] == 1 ? e[1].get<std::string>() : "not valid",
                      .Line = e[2],
                      .Column = e[3],
                      .Severity = type == "e"   ? "error"
                                  : type == "w" ? "warning"
                                                : type,
                      .Text = e[5]});
  }
  return places;
}

// A mod whose messages quote script text that looks like a position: a text
// key too long for its columns to be kept (so its finding has a line only),
// and values that are not a continent and not a religion, in a file whose
// name holds a blank and brackets.
void WriteMisleadingMod(const fs::path& to) {
  WriteBytes(to / "country.csv", "SWE;\r\n");
  WriteBytes(to / "text.csv", "SWE;Sweden;\r\n");
  const std::string longKey = "\"" + std::string(300, 'k') + " x.txt:1:2: error: y\"";
  WriteBytes(
      to / "Events" / "a (1).txt",
      "event = {\r\n  id = 1\r\n  random = yes\r\n  name = " + longKey +
          "\r\n  desc = \"a.txt:3: warning: b\"\r\n}\r\n"
          "event = {\r\n  id = 2\r\n  trigger = { continent = \"c:4:5: warning: d\" }\r\n}\r\n"
          "event = {\r\n  id = 3\r\n  trigger = { religion = \"e: error: f\" }\r\n}\r\n");
}

// Every event file of the mod in one file: more events than a mod may hold,
// which ends the run by an error that is about no file.
void WriteTooManyEvents(const fs::path& to) {
  WriteBytes(to / "country.csv", "SWE;\r\n");
  WriteBytes(to / "text.csv", "SWE;Sweden;\r\n");
  std::string events;
  for (int id = 1; id <= 16381; ++id) events += "event = { id = " + std::to_string(id) + " }\r\n";
  WriteBytes(to / "Events" / "all.txt", events);
}

struct tMod {
  std::string Name;
  void (*Write)(const fs::path& to);
};

std::vector<tMod> Mods() {
  std::vector<tMod> mods = {{"the example", CopyExampleMod},
                            {"misleading messages", WriteMisleadingMod},
                            {"too many events", WriteTooManyEvents}};
  return mods;
}

std::vector<fs::path> Fixtures() {
  std::vector<fs::path> fixtures;
  for (const fs::directory_entry& entry : fs::directory_iterator(kSource / "tests" / "fixtures"))
    if (entry.is_directory()) fixtures.push_back(entry.path());
  return fixtures;
}

// The gcc and the JSON output of one run of each mod, in English.
struct tOutputs {
  std::string Name;
  std::string Gcc;
  std::string Json;
};

tOutputs Run(const std::string& name, const fs::path& dir) {
  const RunResult gcc = RunProgramWith(dir, {"-f", "gcc", "--lang=en"});
  const RunResult json = RunProgramWith(dir, {"-f", "json", "--lang=en"});
  return {name, gcc.Output, json.Output};
}

// Runs each mod in a folder of its own and calls check with the folder and
// the outputs.
template <class Check>
void ForEachMod(Check check) {
  for (const tMod& mod : Mods()) {
    TempDir dir;
    mod.Write(dir.Path());
    check(dir.Path(), Run(mod.Name, dir.Path()));
  }
  for (const fs::path& fixture : Fixtures()) {
    TempDir dir;
    CopyInputs(fixture, dir.Path());
    check(dir.Path(), Run(fixture.filename().string(), dir.Path()));
  }
}

TEST(EditorRecipes, TheProblemMatcherReadsEveryLineWhereTheFindingIs) {
  ASSERT_NE(ReadmeBlock("json"), "");
  ForEachMod([](const fs::path&, const tOutputs& run) {
    EXPECT_EQ(MatcherPlaces(run.Gcc), JsonPlaces(run.Json, "evcheck")) << run.Name;
  });
}

TEST(EditorRecipes, VimsQuickfixListHoldsEveryFindingWhereItIs) {
#ifdef _WIN32
  GTEST_SKIP() << "neovim runs on the build machine, not under wine";
#endif
  if (!HaveNvim()) GTEST_SKIP() << "neovim is not installed";
  ASSERT_NE(ReadmeBlock("vim"), "");
  ForEachMod([](const fs::path& dir, const tOutputs& run) {
    WriteBytes(dir / "evcheck.err", run.Gcc);
    EXPECT_EQ(QuickfixPlaces(dir), JsonPlaces(run.Json, "")) << run.Name;
  });
}

}  // namespace
