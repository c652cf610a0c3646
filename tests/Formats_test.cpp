// The machine formats of the built program on the example mod and on a run
// ended by a syntax error, the JSON and SARIF documents validated against
// their schemas by a real validator.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/ProgramRun.h"

namespace fs = std::filesystem;
using program_run::CopyExampleMod;
using program_run::ReadBytes;
using program_run::RunProgramWith;
using program_run::RunResult;
using program_run::ShellQuoted;
using program_run::TempDir;
using program_run::WriteBytes;

namespace {

const fs::path kSource = EVCHECK_SOURCE_DIR;
const fs::path kSarifSchema = kSource / ".." / "shared" / "schemas" / "sarif-schema-2.1.0.json";

// The fixture whose second file has an unclosed string, as a mod holds it.
void WriteSyntaxErrorMod(const fs::path& to) {
  WriteBytes(to / "country.csv", "SWE;\r\n");
  WriteBytes(to / "text.csv", "SWE;Sweden;\r\n");
  WriteBytes(to / "Events" / "a.txt", "event = {\r\n  id = 1\r\n  random = yes\r\n}\r\n");
  WriteBytes(to / "Events" / "b.txt", "event = {\r\n  id = 2\r\n  name = \"EVT\r\n}\r\n");
}

// A value of the document, found by python's json module: "doc['counts']['tags']".
std::string Python(const std::string& program, const std::vector<std::string>& args) {
  std::string command = "python3 -c " + ShellQuoted(program);
  for (const std::string& arg : args) command += " " + ShellQuoted(arg);
  command += " 2>&1";
  std::string output;
  FILE* pipe = program_run::StartCommand(command);
  if (pipe == nullptr) return "cannot run python3";
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  int status = program_run::ExitCodeOf(pipe);
  if (status != 0) output += "(exit " + std::to_string(status) + ")";
  return output;
}

bool HaveValidator() {
  return Python("import jsonschema", {}).empty();
}

// Empty when the document is valid under the schema; else the validator's complaint.
std::string Validate(const std::string& document, const fs::path& schema) {
  TempDir dir;
  WriteBytes(dir.Path() / "document.json", document);
  return Python(
      "import json, sys, jsonschema\n"
      "jsonschema.validate(json.load(open(sys.argv[1], encoding='utf-8')),\n"
      "                    json.load(open(sys.argv[2], encoding='utf-8')))\n",
      {(dir.Path() / "document.json").string(), schema.string()});
}

// What a python expression over the document `doc` prints.
std::string Query(const std::string& document, const std::string& expression) {
  TempDir dir;
  WriteBytes(dir.Path() / "document.json", document);
  return Python("import json, sys\ndoc = json.load(open(sys.argv[1], encoding='utf-8'))\nprint(" +
                    expression + ")",
                {(dir.Path() / "document.json").string()});
}

}  // namespace

TEST(Formats, GccLinesOfTheExampleMod) {
  TempDir dir;
  CopyExampleMod(dir.Path());
  RunResult run = RunProgramWith(dir.Path(), {"--format=gcc", "--lang=en"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Output, ReadBytes(kSource / "tests" / "formats" / "example.gcc"));
  EXPECT_EQ(run.Errors, "");
}

TEST(Formats, JsonOfTheExampleModIsValidAndHoldsTheReportsFigures) {
  if (!HaveValidator()) GTEST_SKIP() << "python3-jsonschema is not installed";
  TempDir dir;
  CopyExampleMod(dir.Path());
  for (const char* language : {"--lang=ru", "--lang=en"}) {
    RunResult run = RunProgramWith(dir.Path(), {"-f", "json", language});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(Validate(run.Output, kSource / "docs" / "evcheck.schema.json"), "") << language;
    EXPECT_EQ(Query(run.Output, "doc['completed']"), "True\n");
    // Written as the run goes: what is known only at the end comes last.
    EXPECT_EQ(Query(run.Output, "list(doc)"),
              "['tool', 'folder', 'language', 'findings', 'counts', 'completed']\n");
    EXPECT_EQ(Query(run.Output, "list(doc['counts'].values())"), "[6, 27, 10, 2, 6, 3, 0, []]\n");
    // One finding a gcc line.
    const std::string gcc = ReadBytes(kSource / "tests" / "formats" / "example.gcc");
    EXPECT_EQ(Query(run.Output, "len(doc['findings'])"),
              std::to_string(std::count(gcc.begin(), gcc.end(), '\n')) + "\n");
  }
  RunResult en = RunProgramWith(dir.Path(), {"-f", "json", "--lang=en"});
  EXPECT_EQ(Query(en.Output,
                  "[(f['id'], f['file'], f['line'], f.get('event'), f['detail']) "
                  "for f in doc['findings'] if f['id'] == 'EVC004']"),
            "[('EVC004', 'Events/denmark.txt', 29, 2002, '2999')]\n");
}

TEST(Formats, SarifOfTheExampleModIsValidSarif) {
  if (!fs::exists(kSarifSchema)) GTEST_SKIP() << "no SARIF schema at " << kSarifSchema;
  if (!HaveValidator()) GTEST_SKIP() << "python3-jsonschema is not installed";
  TempDir dir;
  CopyExampleMod(dir.Path());
  RunResult run = RunProgramWith(dir.Path(), {"--format=sarif", "--lang=en"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(Validate(run.Output, kSarifSchema), "");
  EXPECT_EQ(Query(run.Output, "list(doc['runs'][0])"),
            "['tool', 'results', 'invocations', 'properties']\n");
  // Every rule of the catalog is described; every result names one by id and index.
  EXPECT_EQ(Query(run.Output,
                  "all(r['ruleId'] == doc['runs'][0]['tool']['driver']['rules'][r['ruleIndex']]"
                  "['id'] for r in doc['runs'][0]['results'])"),
            "True\n");
  EXPECT_EQ(Query(run.Output,
                  "[(r['level'], l['physicalLocation']['artifactLocation']['uri'], "
                  "l['physicalLocation']['artifactLocation']['uriBaseId'], "
                  "l['physicalLocation']['region']['startLine'], r['message']['text']) "
                  "for r in doc['runs'][0]['results'] if r['ruleId'] == 'EVC132' "
                  "for l in r['locations']]"),
            "[('error', 'Events/baltic.txt', 'MODROOT', 42, '\"eurasia\" is not a continent. "
            "Valid: \"europe\", \"america\", \"asia\", \"africa\", \"oceania\".')]\n");
}

// A baseline is valid under its schema, and against it the SARIF results
// left, still valid SARIF, are new and carry the fingerprints it names.
TEST(Formats, BaselineAndSarifAgainstItAreValid) {
  if (!fs::exists(kSarifSchema)) GTEST_SKIP() << "no SARIF schema at " << kSarifSchema;
  if (!HaveValidator()) GTEST_SKIP() << "python3-jsonschema is not installed";
  TempDir dir;
  CopyExampleMod(dir.Path());
  const RunResult all = RunProgramWith(
      dir.Path(), {"-f", "sarif", "--select=EVC132,EVC134", "--write-baseline=b.json"});
  ASSERT_EQ(all.ExitCode, 0) << all.Errors;
  const std::string baseline = ReadBytes(dir.Path() / "b.json");
  EXPECT_EQ(Validate(baseline, kSource / "docs" / "baseline.schema.json"), "");
  EXPECT_EQ(
      Query(all.Output,
            "sorted(r['partialFingerprints']['evcheck/v1'] for r in doc['runs'][0]['results'])"),
      Query(baseline, "sorted(f['fingerprint'] for f in doc['findings'])"));
  EXPECT_EQ(Query(all.Output, "[r.get('baselineState') for r in doc['runs'][0]['results']]"),
            "[None, None]\n");
  const RunResult against = RunProgramWith(
      dir.Path(), {"-f", "sarif", "--select=EVC132,EVC134,EVC031", "--baseline=b.json"});
  ASSERT_EQ(against.ExitCode, 0) << against.Errors;
  EXPECT_EQ(Validate(against.Output, kSarifSchema), "");
  EXPECT_EQ(Query(against.Output,
                  "{(r['ruleId'], r['baselineState']) for r in doc['runs'][0]['results']}"),
            "{('EVC031', 'new')}\n");
}

// Control characters of script text, C0 and C1 alike, are kept in JSON as
// escapes, never as the bytes a terminal would obey.
TEST(Formats, JsonEscapesTheControlCharactersOfScriptText) {
  TempDir dir;
  WriteBytes(dir.Path() / "country.csv", "SWE;\r\n");
  WriteBytes(dir.Path() / "text.csv", "SWE;Sweden;\r\nEVT;text\r\n");
  WriteBytes(dir.Path() / "Events" / "a.txt",
             "event = {\r\n  id = 1\r\n  random = yes\r\n  name = EVT\r\n"
             "  desc = k\xC2\x9B\x1b\xC2\x80|\xC2\xA0\r\n}\r\n");
  RunResult run = RunProgramWith(dir.Path(), {"-f", "json", "--encoding=utf-8"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_NE(run.Output.find("\"detail\": \"desc = k\\u009b\\u001b\\u0080|\xC2\xA0\""),
            std::string::npos)
      << run.Output;
  EXPECT_EQ(run.Output.find("\xC2\x9B"), std::string::npos);
  if (!HaveValidator()) GTEST_SKIP() << "python3-jsonschema is not installed";
  EXPECT_EQ(Query(run.Output,
                  "[f['detail'] == 'desc = k\\x9b\\x1b\\x80|\\xa0' for f in doc['findings']]"),
            "[True]\n");
}

// A run ended by a syntax error still writes a whole document, with that
// error last, and ends with code 1.
TEST(Formats, ARunEndedByASyntaxErrorWritesAWholeDocument) {
  TempDir dir;
  WriteSyntaxErrorMod(dir.Path());
  RunResult gcc = RunProgramWith(dir.Path(), {"-f", "gcc", "--lang=en"});
  EXPECT_EQ(gcc.ExitCode, 1);
  EXPECT_EQ(gcc.Output,
            "Events/b.txt:3:10: error: A quoted string is not closed on its line. [EVC201]\n");
  if (!HaveValidator()) GTEST_SKIP() << "python3-jsonschema is not installed";
  RunResult json = RunProgramWith(dir.Path(), {"-f", "json"});
  EXPECT_EQ(json.ExitCode, 1);
  EXPECT_EQ(Validate(json.Output, kSource / "docs" / "evcheck.schema.json"), "");
  EXPECT_EQ(Query(json.Output,
                  "doc['completed'], [(f['id'], f['severity'], f['file'], f['line'], "
                  "f['column'], f['end_line'], f['end_column']) "
                  "for f in doc['findings']], doc['counts']['events']"),
            "False [('EVC201', 'error', 'Events/b.txt', 3, 10, 3, 11)] 0\n");
  if (!fs::exists(kSarifSchema)) GTEST_SKIP() << "no SARIF schema at " << kSarifSchema;
  RunResult sarif = RunProgramWith(dir.Path(), {"-f", "sarif"});
  EXPECT_EQ(sarif.ExitCode, 1);
  EXPECT_EQ(Validate(sarif.Output, kSarifSchema), "");
  EXPECT_EQ(Query(sarif.Output,
                  "doc['runs'][0]['invocations'][0]['executionSuccessful'], "
                  "[(r['ruleId'], r['locations'][0]['physicalLocation']['region']) "
                  "for r in doc['runs'][0]['results']]"),
            "False [('EVC201', {'startLine': 3, 'startColumn': 10, 'endLine': 3, "
            "'endColumn': 11})]\n");
}

// With --keep-going the file with the syntax error keeps the events before
// it, its error is a finding, and the run goes on with the next file and the
// sections: complete, but not clean.
TEST(Formats, KeepGoingPassesAFileWithASyntaxError) {
  TempDir dir;
  WriteSyntaxErrorMod(dir.Path());
  WriteBytes(dir.Path() / "Events" / "b.txt",
             "event = {\r\n  id = 2\r\n}\r\nevent = {\r\n  id = 3\r\n  name = \"EVT\r\n}\r\n");
  WriteBytes(dir.Path() / "Events" / "c.txt", "event = {\r\n  id = 4\r\n}\r\n");
  RunResult gcc = RunProgramWith(dir.Path(), {"-f", "gcc", "--lang=en", "--keep-going"});
  EXPECT_EQ(gcc.ExitCode, 1);
  EXPECT_TRUE(gcc.Output.starts_with(
      "Events/b.txt:6:10: error: A quoted string is not closed on its line. [EVC201]\n"))
      << gcc.Output;
  // The sections ran: events 2 and 4 can never happen.
  EXPECT_NE(gcc.Output.find("Events/c.txt:1:1: warning:"), std::string::npos) << gcc.Output;
  if (!HaveValidator()) GTEST_SKIP() << "python3-jsonschema is not installed";
  RunResult json = RunProgramWith(dir.Path(), {"-f", "json", "--keep-going"});
  EXPECT_EQ(json.ExitCode, 1);
  EXPECT_EQ(Validate(json.Output, kSource / "docs" / "evcheck.schema.json"), "");
  EXPECT_EQ(Query(json.Output,
                  "doc['completed'], doc['findings'][0]['id'], doc['counts']['events'], "
                  "doc['counts']['filesCutShort'], doc['counts']['filesSkipped']"),
            "True EVC201 3 1 0\n");
  if (!fs::exists(kSarifSchema)) GTEST_SKIP() << "no SARIF schema at " << kSarifSchema;
  RunResult sarif = RunProgramWith(dir.Path(), {"-f", "sarif", "--keep-going"});
  EXPECT_EQ(sarif.ExitCode, 1);
  EXPECT_EQ(Validate(sarif.Output, kSarifSchema), "");
  EXPECT_EQ(Query(sarif.Output, "doc['runs'][0]['invocations'][0]['executionSuccessful']"),
            "True\n");
}

// A reference file that is missing ends the run; the finding names it from
// the mod folder, as every finding does, and has no line.
TEST(Formats, AMissingReferenceFileIsNamedFromTheModFolder) {
  TempDir dir;
  RunResult run = RunProgramWith(dir.Path(), {"-f", "gcc", "--lang=en"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Output,
            "country.csv: error: The file \"country.csv\" cannot be opened: is it there? "
            "[EVC402]\n");
}
