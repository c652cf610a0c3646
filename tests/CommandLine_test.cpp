// The command line of the built program: bad usage, help and version, the
// folder to check, the output file and the text format.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "library/Cp866.h"
#include "tests/ProgramRun.h"

namespace fs = std::filesystem;
using program_run::CopyExampleMod;
using program_run::ReadBytes;
using program_run::RunProgram;
using program_run::RunProgramWith;
using program_run::RunResult;
using program_run::TempDir;
using program_run::WriteBytes;
using program_run::WriteMod;

namespace {

// Lists folders as well as files, by path relative to dir. Directory iteration has no fixed order,
// so the names are sorted; two listings can then be compared as plain vectors. Contents are not
// looked at.
std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir))
    names.push_back(fs::relative(entry.path(), dir).string());
  std::sort(names.begin(), names.end());
  return names;
}

// Resumes the search behind the inserted text, so a replacement that itself contains from is not
// replaced again. With "\r\n" to "\n", "a\r\nb" matches at 1, becomes "a\nb" and the search goes
// on at 2. from must not be empty: an empty string is found at every position and the loop would
// never end.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

TEST(CommandLine, BadUsageNamesTheProblemAndEndsWithCode2) {
  struct Case {
    std::vector<std::string> args;
    // The text between the "evcheck: " prefix and the closing hint, without a line end.
    std::string problem;
  };
  // Several rows pin down which complaint wins. In -hx the unknown letter is reported although -h
  // stands before it, and --keep-going=1 is refused for its argument even with a machine format.
  // The node counts 0 and 100000001 lie just outside the accepted range at either end.
  const Case cases[] = {
      {{"--bogus"}, "unrecognized option '--bogus'"},
      {{"--bogus=1"}, "unrecognized option '--bogus=1'"},
      {{"-x"}, "invalid option -- 'x'"},
      {{"-hx"}, "invalid option -- 'x'"},
      {{"--format"}, "option '--format' requires an argument"},
      {{"-f"}, "option '-f' requires an argument"},
      {{"--format=xml"}, "invalid format 'xml' (choose report, text, gcc, json, sarif or html)"},
      {{"-f", "XML"}, "invalid format 'XML' (choose report, text, gcc, json, sarif or html)"},
      {{"--lang=de"}, "invalid language 'de' (choose ru or en)"},
      {{"--encoding", "866"}, "invalid encoding '866' (choose 1252, 1251 or utf-8)"},
      {{"--output="}, "option --output needs a file name"},
      {{"--help=yes"}, "option '--help' doesn't allow an argument"},
      {{"--keep-going=1", "-f", "gcc"}, "option '--keep-going' doesn't allow an argument"},
      {{"--keep-going"}, "option '--keep-going' needs a machine format (gcc, json, sarif or html)"},
      {{"-f", "text", "--keep-going"},
       "option '--keep-going' needs a machine format (gcc, json, sarif or html)"},
      {{"--lsp=1"}, "option '--lsp' doesn't allow an argument"},
      {{"--lsp", "-f", "json"},
       "option '--lsp' takes no --format, --output, --graph or --keep-going"},
      {{"--lsp", "--graph=g.dot"},
       "option '--lsp' takes no --format, --output, --graph or --keep-going"},
      {{"--graph=events.png"}, "the graph file 'events.png' must end in .dot or .svg"},
      {{"--graph-max-nodes=0"}, "invalid node count '0' (from 1 to 100000000)"},
      {{"--graph-max-nodes", "1e3"}, "invalid node count '1e3' (from 1 to 100000000)"},
      {{"--graph-max-nodes=-5"}, "invalid node count '-5' (from 1 to 100000000)"},
      {{"--graph-max-nodes=100000001"}, "invalid node count '100000001' (from 1 to 100000000)"},
      {{"--graph-timeout="}, "invalid time '' (seconds, from 1 to 86400)"},
      {{"--graph-timeout=1.5"}, "invalid time '1.5' (seconds, from 1 to 86400)"},
      {{"--graph-timeout=99999999999999"},
       "invalid time '99999999999999' (seconds, from 1 to 86400)"},
      {{"mod", "other"}, "more than one folder: 'mod' and 'other'"},
      {{"missing"}, "'missing' is not a folder"},
      {{"mod/country.csv"}, "'mod/country.csv' is not a folder"},
      // A bad option is reported even after --help.
      {{"--help", "--bogus"}, "unrecognized option '--bogus'"},
  };
  TempDir dir;
  // The row for mod/country.csv needs a file that exists, to be told apart from the row for a path
  // that does not.
  WriteMod(dir.Path() / "mod");
  // Taken once the mod is in place, so that whatever a run adds, in the mod or beside it, makes
  // the later listing differ.
  const std::vector<std::string> before = Entries(dir.Path());
  for (const Case& c : cases) {
    RunResult run = RunProgramWith(dir.Path(), c.args);
    EXPECT_EQ(run.ExitCode, 2) << c.problem;
    // Compares the whole stream, so a second complaint or a missing hint fails as well.
    EXPECT_EQ(run.Errors, "evcheck: " + c.problem + "\nTry 'evcheck --help'.\n");
    EXPECT_EQ(run.Output, "") << c.problem;
    // Nothing read, no run log written.
    EXPECT_EQ(Entries(dir.Path()), before) << c.problem;
  }
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
  TempDir dir;
  for (const char* help : {"-h", "--help"}) {
    RunResult run = RunProgramWith(dir.Path(), {help});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(run.Output.starts_with("Usage: evcheck [OPTION]... [FOLDER]\n")) << run.Output;
    EXPECT_NE(run.Output.find("--format=FORMAT"), std::string::npos);
    EXPECT_EQ(run.Errors, "");
  }
  // The version is the build's, also for a program file that carries no
  // version information (or cannot be read).
  for (const char* program : {EVCHECK_BINARY, EVCHECK_UNVERSIONED_BINARY})
    for (const char* version : {"-V", "--version"}) {
      // The third argument picks the program file to run; both must print the same version.
      RunResult run = RunProgramWith(dir.Path(), {version}, program);
      EXPECT_EQ(run.ExitCode, 0);
      // The expected line is joined from adjacent literals at compile time, so EVCHECK_VERSION has
      // to be defined as a string literal.
      EXPECT_EQ(run.Output, "evcheck " EVCHECK_VERSION "\n") << program;
    }
  // Checked after all the help and version runs, so a run log left by one of them would show here.
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

// The run in a folder given on the command line is the run started there:
// the same output, and its run log in that folder.
TEST(CommandLine, AFolderIsCheckedAsIfTheRunStartedThere) {
  TempDir inside, outside;
  WriteMod(inside.Path());
  WriteMod(outside.Path() / "my mod");
  RunResult there = RunProgram(inside.Path());
  // The blank in the folder name also checks that the name arrives as one argument.
  RunResult here = RunProgramWith(outside.Path(), {"my mod"});
  EXPECT_EQ(here.ExitCode, there.ExitCode);
  EXPECT_EQ(here.Output, there.Output);
  EXPECT_TRUE(fs::exists(outside.Path() / "my mod" / "evcheck.log"));
  EXPECT_FALSE(fs::exists(outside.Path() / "evcheck.log"));
  // This run finds the run log of the previous one already in the folder, and its output must
  // still be the same.
  RunResult afterDashes = RunProgramWith(outside.Path(), {"--", "my mod"});
  EXPECT_EQ(afterDashes.Output, there.Output);
}

TEST(CommandLine, TheOutputFileGetsTheWholeDocumentAndReplacesAnEarlierOne) {
  TempDir dir;
  WriteMod(dir.Path() / "mod");
  const std::string report = RunProgramWith(dir.Path(), {"mod"}).Output;
  // Puts the out folder in place too; the next test expects a run to fail when the folder of its
  // output file is missing.
  WriteBytes(dir.Path() / "out" / "report.txt", "an earlier report");
  // The same option in its three spellings: a separate argument, the long form with an equals
  // sign, and the short form with the name attached.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"-o", "out/report.txt", "mod"},
                                             {"--output=out/report.txt", "mod"},
                                             {"-oout/report.txt", "mod"}}) {
    RunResult run = RunProgramWith(dir.Path(), args);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output, "");
    EXPECT_EQ(run.Errors, "");
    EXPECT_EQ(ReadBytes(dir.Path() / "out" / "report.txt"), report);
    // Nothing is left beside it.
    EXPECT_EQ(Entries(dir.Path() / "out"), std::vector<std::string>{"report.txt"});
  }
}

TEST(CommandLine, AnOutputFileThatCannotBeWrittenEndsTheRunWithCode1) {
  TempDir dir;
  WriteMod(dir.Path() / "mod");
  RunResult run = RunProgramWith(dir.Path(), {"-o", "no such folder/report.txt", "mod"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Output, "");
  // The message is expected in code page 866, while the literal here is UTF-8, hence the
  // conversion. Only its start and its end are compared.
  EXPECT_TRUE(run.Errors.starts_with(Utf8ToCp866("Не удалось создать временный файл в ")))
      << run.Errors;
  // Unlike the usage errors above, which end in a bare LF, this message ends in CR LF.
  EXPECT_TRUE(run.Errors.ends_with("\r\n")) << run.Errors;
  EXPECT_FALSE(fs::exists(dir.Path() / "no such folder"));
}

// With script text in ASCII, the text format is the report in UTF-8 with LF,
// line by line, its error descriptions included.
TEST(CommandLine, TheTextFormatIsTheReportInUtf8) {
  TempDir dir;
  CopyExampleMod(dir.Path());
  RunResult report = RunProgram(dir.Path());
  RunResult text = RunProgramWith(dir.Path(), {"--format=text"});
  EXPECT_EQ(text.ExitCode, report.ExitCode);
  EXPECT_EQ(text.Output, Replaced(Cp866ToUtf8(report.Output), "\r\n", "\n"));
  // Equal output here means that Russian is the default language and that the encoding makes no
  // difference to this mod.
  EXPECT_EQ(RunProgramWith(dir.Path(), {"-f", "text", "--lang=ru", "--encoding=1251"}).Output,
            text.Output);
}

// Script text is decoded as asked: a tag in code page 1251 shows its
// Cyrillic through --encoding=1251, its Latin-1 letters through the default
// 1252, and U+FFFD for what does not decode as UTF-8; so do text keys.
TEST(CommandLine, TheTextFormatDecodesScriptTextAsAsked) {
  TempDir dir;
  WriteBytes(dir.Path() / "country.csv", "SWE;\r\n");
  WriteBytes(dir.Path() / "text.csv", "SWE;Sweden;\r\n");
  // The tag and the key are missing from the two tables above, so the report has to quote them. A
  // hex escape takes in every hex digit after it, so a letter such as a or e placed directly
  // behind one would change the byte.
  WriteBytes(dir.Path() / "Events" / "a.txt",
             "event = {\r\n  id = 1\r\n  random = yes\r\n  country = \xcf\xd0\xc8\r\n"
             "  name = \xcf\xf0\xe8\r\n  desc = \xcf\xf0\xe8\r\n}\r\n");
  struct Case {
    const char* encoding;
    const char* tag;
    const char* key;
  };
  // The bytes CF D0 C8 are ПРИ in 1251 and ÏÐÈ in 1252. In UTF-8 each of them opens a longer
  // sequence that the next byte does not continue, which gives three U+FFFD, one for each byte.
  const Case cases[] = {{"--encoding=1251", "ПРИ", "При"},
                        {"--encoding=1252", "ÏÐÈ", "Ïðè"},
                        {"--encoding=utf-8", "\uFFFD\uFFFD\uFFFD", "\uFFFD\uFFFD\uFFFD"}};
  for (const Case& c : cases) {
    const std::string text = RunProgramWith(dir.Path(), {"-f", "text", c.encoding}).Output;
    const std::string key(c.key);
    EXPECT_NE(text.find("\n1 (" + std::string(c.tag) + "),\n"), std::string::npos) << text;
    // The key appears twice because name and desc hold the same one. The pair also keeps this
    // search apart from the one for the tag in the utf-8 case, where tag and key look alike.
    EXPECT_NE(text.find("\n1 (" + key + ", " + key + "),\n"), std::string::npos) << text;
  }
}
