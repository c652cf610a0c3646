// The reading of the arguments: where a value comes from, what counts as an
// option, and which problem is told when there are several.

#include "check/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

tCommandLine Parsed(const std::vector<std::string>& words) {
  const std::vector<std::string_view> args(words.begin(), words.end());
  return ParseCommandLine(args);
}

TEST(CommandLine, ValuesComeFromAfterTheEqualsSignOrTheNextArgument) {
  struct Case {
    std::vector<std::string> args;
    std::function<bool(const tOptions&)> holds;
  };
  const Case cases[] = {
      {{"--output=out.txt"}, [](const tOptions& o) { return o.Output == "out.txt"; }},
      {{"--output", "out.txt"}, [](const tOptions& o) { return o.Output == "out.txt"; }},
      {{"-o", "out.txt"}, [](const tOptions& o) { return o.Output == "out.txt"; }},
      {{"-oout.txt"}, [](const tOptions& o) { return o.Output == "out.txt"; }},
      {{"-fgcc"}, [](const tOptions& o) { return o.Format == tOutputFormat::Gcc; }},
      {{"-hfjson"}, [](const tOptions& o) { return o.Help && o.Format == tOutputFormat::Json; }},
      // The next argument is the value whatever it looks like.
      {{"--output", "--help"}, [](const tOptions& o) { return o.Output == "--help" && !o.Help; }},
      {{"-o", "-h"}, [](const tOptions& o) { return o.Output == "-h" && !o.Help; }},
      {{"--output", "--"}, [](const tOptions& o) { return o.Output == "--" && o.Folder.empty(); }},
      {{"--output", "--lang="}, [](const tOptions& o) { return o.Output == "--lang="; }},
      {{"--output=a=b"}, [](const tOptions& o) { return o.Output == "a=b"; }},
      {{"--output", "[a,b]"}, [](const tOptions& o) { return o.Output == "[a,b]"; }},
      {{"--graph-focus", "-3", "--graph=g.dot"},
       [](const tOptions& o) { return o.GraphFocus == std::vector<int32_t>{-3}; }},
      // Given again, a value replaces the one before; lists add up.
      {{"--lang=en", "--lang=ru"}, [](const tOptions& o) { return o.Language == tLanguage::Ru; }},
      {{"-f", "gcc", "--select=EVC001", "--select", "EVC002,EVC003"},
       [](const tOptions& o) {
         return o.Select == std::vector<std::string>{"EVC001", "EVC002", "EVC003"};
       }},
      // Alone, --graph-components takes the default count and leaves the
      // next argument to be the folder.
      {{"--graph=g.svg", "--graph-components", "5"},
       [](const tOptions& o) {
         return o.GraphComponents == kDefaultGraphComponents && o.Folder == "5";
       }},
      {{"--graph=g.svg", "--graph-components=5"},
       [](const tOptions& o) { return o.GraphComponents == 5 && o.Folder.empty(); }},
      {{"--encoding=utf-8"},
       [](const tOptions& o) { return o.EncodingGiven && o.Encoding == tScriptEncoding::Utf8; }},
      {{}, [](const tOptions& o) { return !o.EncodingGiven && o.Folder.empty() && !o.Help; }},
      // The folder, before or after the options; "-" is a name, and after
      // "--" everything is.
      {{"mod", "--lang=en"}, [](const tOptions& o) { return o.Folder == "mod"; }},
      {{"-"}, [](const tOptions& o) { return o.Folder == "-"; }},
      {{"--", "-5"}, [](const tOptions& o) { return o.Folder == "-5"; }},
      {{"--", "--help"}, [](const tOptions& o) { return o.Folder == "--help" && !o.Help; }},
      {{"-h", "--", "--"}, [](const tOptions& o) { return o.Help && o.Folder == "--"; }},
  };
  for (const Case& c : cases) {
    const tCommandLine line = Parsed(c.args);
    const std::string shown = testing::PrintToString(c.args);
    EXPECT_EQ(line.Problem, "") << shown;
    EXPECT_TRUE(c.holds(line.Options)) << shown;
  }
}

TEST(CommandLine, ProblemsAreToldInTheirOrderOnTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  const Case cases[] = {
      // An empty value after "=" is a value, not a call for the next argument.
      {{"--output=", "mod"}, "option --output needs a file name"},
      {{"--format=", "gcc"}, "invalid format '' (choose report, text, gcc, json, sarif or html)"},
      {{"--graph=g.svg", "--graph-components="}, "invalid count of parts '' (from 1 to 10000)"},
      {{"-f", ""}, "invalid format '' (choose report, text, gcc, json, sarif or html)"},
      {{"-f", "gcc", "--baseline=", "b.json"}, "option --baseline needs a file name"},
      // A flag takes no value, not even an empty one or a word of CLI11's.
      {{"--help="}, "option '--help' doesn't allow an argument"},
      {{"--version=true"}, "option '--version' doesn't allow an argument"},
      {{"--list-rules={}"}, "option '--list-rules' doesn't allow an argument"},
      {{"--graph=g.svg", "--graph-components=true"},
       "invalid count of parts 'true' (from 1 to 10000)"},
      // The value due after the last argument, named as it was written.
      {{"--lang"}, "option '--lang' requires an argument"},
      {{"-hf"}, "option '-f' requires an argument"},
      {{"-o"}, "option '-o' requires an argument"},
      // What is no option here, whatever another program makes of it.
      {{"-5"}, "invalid option -- '5'"},
      {{"-h5"}, "invalid option -- '5'"},
      {{"-!"}, "invalid option -- '!'"},
      {{"---format=gcc"}, "unrecognized option '---format=gcc'"},
      {{"--form=gcc"}, "unrecognized option '--form=gcc'"},
      {{"--Format=gcc"}, "unrecognized option '--Format=gcc'"},
      {{"--="}, "unrecognized option '--='"},
      {{"/f", "gcc"}, "more than one folder: '/f' and 'gcc'"},
      {{""}, "the folder name is empty"},
      // The first problem wins, whichever kind each is.
      {{"--bogus", "--format=xml"}, "unrecognized option '--bogus'"},
      {{"--format=xml", "--bogus"},
       "invalid format 'xml' (choose report, text, gcc, json, sarif or html)"},
      {{"--bogus", "--help=1"}, "unrecognized option '--bogus'"},
      {{"--help=1", "--bogus"}, "option '--help' doesn't allow an argument"},
      {{"a", "b", "--format=xml"}, "more than one folder: 'a' and 'b'"},
      {{"a", "--format=xml", "b"},
       "invalid format 'xml' (choose report, text, gcc, json, sarif or html)"},
      {{"-x", "--lang"}, "invalid option -- 'x'"},
      {{"", "--lang=de"}, "the folder name is empty"},
      {{"--lang=de", ""}, "invalid language 'de' (choose ru or en)"},
      // Then what the options together cannot do.
      {{"--keep-going", "--lang=de"}, "invalid language 'de' (choose ru or en)"},
      {{"--graph-focus=1"}, "options '--graph-focus' and '--graph-components' need '--graph'"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Parsed(c.args).Problem, c.problem) << testing::PrintToString(c.args);
}

}  // namespace
