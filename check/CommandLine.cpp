#include "check/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace {

using namespace std::string_view_literals;

template <class Value>
struct tChoice {
  std::string_view Word;
  Value Meaning;
};

constexpr tChoice<tOutputFormat> kFormats[] = {
    {"report"sv, tOutputFormat::Report}, {"text"sv, tOutputFormat::Text},
    {"gcc"sv, tOutputFormat::Gcc},       {"json"sv, tOutputFormat::Json},
    {"sarif"sv, tOutputFormat::Sarif},   {"html"sv, tOutputFormat::Html}};
constexpr tChoice<tLanguage> kLanguages[] = {{"ru"sv, tLanguage::Ru}, {"en"sv, tLanguage::En}};
constexpr tChoice<tScriptEncoding> kEncodings[] = {{"1252"sv, tScriptEncoding::Cp1252},
                                                   {"1251"sv, tScriptEncoding::Cp1251},
                                                   {"utf-8"sv, tScriptEncoding::Utf8}};
constexpr tChoice<tColourMode> kColourModes[] = {{"auto"sv, tColourMode::Auto},
                                                 {"always"sv, tColourMode::Always},
                                                 {"never"sv, tColourMode::Never}};
constexpr tChoice<tFailOn> kFailOns[] = {
    {"error"sv, tFailOn::Error}, {"warning"sv, tFailOn::Warning}, {"never"sv, tFailOn::Never}};

template <class Value, std::size_t N>
std::optional<Value> Pick(const tChoice<Value> (&choices)[N], std::string_view word) {
  for (const tChoice<Value>& choice : choices)
    if (choice.Word == word) return choice.Meaning;
  return std::nullopt;
}

template <class Value, std::size_t N>
std::string Listed(const tChoice<Value> (&choices)[N]) {
  std::string text;
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) text += i + 1 == N ? " or " : ", ";
    text += choices[i].Word;
  }
  return text;
}

// The graph never has more nodes than the event set holds events, each
// with its tests and triggers; a day is the longest wait that is not a typo.
constexpr int64_t kMaxGraphNodes = 100'000'000, kMaxGraphTimeout = 86'400;
// More parts than a person opens, or a neighbourhood wider than any mod's
// longest chain, draw nothing more.
constexpr int64_t kMaxGraphComponents = 10'000, kMaxGraphDepth = 1'000;

// Decimal digits alone, for a number from 1 to max.
std::optional<int64_t> PositiveNumber(std::string_view text, int64_t max) {
  if (text.empty() || text.size() > 12) return std::nullopt;
  int64_t number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number < 1 || number > max) return std::nullopt;
  return number;
}

// A number from 0 to max.
std::optional<int64_t> Count(std::string_view text, int64_t max) {
  if (text == "0") return 0;
  return PositiveNumber(text, max);
}

// Event ids separated by commas, each a signed 32-bit number.
std::optional<std::vector<int32_t>> EventIds(std::string_view text) {
  std::vector<int32_t> ids;
  for (;;) {
    const std::size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    const bool negative = item.starts_with('-');
    if (negative) item.remove_prefix(1);
    const std::optional<int64_t> number = Count(item, int64_t{1} << 31);
    if (!number || (!negative && *number > INT32_MAX)) return std::nullopt;
    ids.push_back(static_cast<int32_t>(negative ? -*number : *number));
    if (comma == std::string_view::npos) return ids;
    text.remove_prefix(comma + 1);
  }
}

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted += text;
  return quoted += "'";
}

// CLI11 reads "--name=" as "--name" alone and would take the next argument
// for its value. Every value written after "=" is therefore marked with a
// NUL, which no argument holds (each comes from a C string), so that an empty
// one stays a value and a flag can tell it was given one.
constexpr std::string_view kAttachedMark("\0", 1);

std::string Marked(std::string_view arg) {
  std::string marked(arg);
  const std::size_t equals = marked.find('=');
  if (marked.starts_with("--") && equals != std::string::npos)
    marked.insert(equals + 1, kAttachedMark);
  return marked;
}

// The argument as given; whether a value was attached.
bool Unmark(std::string& text) {
  const std::size_t mark = text.find(kAttachedMark);
  if (mark == std::string::npos) return false;
  text.erase(mark, 1);
  return true;
}

// A problem with the command line; it ends the reading of the arguments.
struct EUsage {
  std::string Problem;
};

// What an option does with its value: the problem with it, or nothing.
using tTake = std::function<std::string(std::string_view)>;

// Each option is one registration with CLI11, whose callback runs as soon as
// the option is read, so that the first problem found is the first one on
// the command line. What CLI11 does not know (an unknown option, the
// folder) it keeps in order for Leftovers; the value checks are ours.
class tParser {
 public:
  // The callbacks hold references into result_: a parser stays where it is.
  tParser(const tParser&) = delete;
  tParser& operator=(const tParser&) = delete;
  tParser() {
    app_.set_help_flag();
    app_.allow_extras();
    app_.allow_windows_style_options(false);
    tOptions& o = result_.Options;
    Switch("-h,--help", o.Help);
    Switch("-V,--version", o.Version);
    Switch("--keep-going", o.KeepGoing);
    Switch("--lsp", o.Lsp);
    Switch("--list-rules", o.ListRules);
    Switch("--report-unused-suppressions", o.ReportUnused);
    Valued("-f,--format", Choose(kFormats, "format", o.Format));
    Valued("--lang", Choose(kLanguages, "language", o.Language));
    Valued("--encoding",
           [&o, take = Choose(kEncodings, "encoding", o.Encoding)](std::string_view value) {
             std::string problem = take(value);
             o.EncodingGiven = problem.empty();
             return problem;
           });
    Valued("--fail-on", Choose(kFailOns, "severity", o.FailOn));
    Valued("--color", Choose(kColourModes, "colour mode", o.Colour));
    Valued("--select", RuleWords("select", o.Select));
    Valued("--ignore", RuleWords("ignore", o.Ignore));
    Valued("--explain", [&o](std::string_view value) {
      o.Explain = FindRule(value);
      return o.Explain == nullptr ? UnknownRule(value) : std::string();
    });
    Valued("-o,--output", FileName("output", o.Output));
    Valued("--baseline", FileName("baseline", o.Baseline));
    Valued("--write-baseline", FileName("write-baseline", o.WriteBaseline));
    Valued("--graph", [&o](std::string_view value) {
      if (value.empty()) return std::string("option --graph needs a file name");
      if (!value.ends_with(".dot") && !value.ends_with(".svg"))
        return "the graph file " + Quoted(value) + " must end in .dot or .svg";
      o.Graph = value;
      return std::string();
    });
    Valued("--graph-max-nodes", Number("node count", "", 1, kMaxGraphNodes, o.GraphMaxNodes));
    Valued("--graph-timeout", Number("time", "seconds, ", 1, kMaxGraphTimeout, o.GraphTimeout));
    Valued("--graph-depth", Number("depth", "", 0, kMaxGraphDepth, o.GraphDepth));
    Valued("--graph-focus", [&o](std::string_view value) {
      std::optional<std::vector<int32_t>> ids = EventIds(value);
      if (!ids) return "invalid event ids " + Quoted(value) + " (ids separated by commas)";
      o.GraphFocus.insert(o.GraphFocus.end(), ids->begin(), ids->end());
      return std::string();
    });
    // Alone, it draws the default count of parts: it takes no next argument.
    Flagged("--graph-components",
            Number("count of parts", "", 1, kMaxGraphComponents, o.GraphComponents),
            [&o] { o.GraphComponents = kDefaultGraphComponents; });
  }

  tCommandLine Parse(std::span<const std::string_view> args) {
    // CLI11 reads the arguments from the back.
    std::vector<std::string> rest;
    for (auto arg = args.rbegin(); arg != args.rend(); ++arg) rest.push_back(Marked(*arg));
    try {
      app_.parse(rest);
    } catch (const EUsage& usage) {
      result_.Problem = usage.Problem;
    } catch (const CLI::ArgumentMismatch&) {
      // A value was due after the last argument.
      result_.Problem =
          "option " + Quoted(ShownMissingValue(args.back())) + " requires an argument";
    } catch (const CLI::Error& error) {
      // Not expected with these options; CLI11's own words then.
      result_.Problem = error.what();
    }
    // The arguments read before the problem come first.
    if (std::string problem = Leftovers(); !problem.empty()) result_.Problem = std::move(problem);
    return std::move(result_);
  }

 private:
  // A flag: "--name=VALUE" is a problem.
  void Switch(std::string names, bool& flag) {
    std::string shown = LongName(names);
    Flagged(
        std::move(names),
        [shown](std::string_view) {
          return "option " + Quoted(shown) + " doesn't allow an argument";
        },
        [&flag] { flag = true; });
  }

  // An option whose value, if any, is written after "=".
  void Flagged(std::string names, tTake takeAttached, std::function<void()> alone) {
    app_.add_option(std::move(names),
                    [takeAttached = std::move(takeAttached),
                     alone = std::move(alone)](const CLI::results_t& results) {
                      std::string value = results.back();
                      if (Unmark(value))
                        Check(takeAttached(value));
                      else
                        alone();
                      return true;
                    })
        ->expected(0)
        ->trigger_on_parse();
  }

  // An option with a value: after "=" or, when there is none, the next
  // argument whatever it holds.
  void Valued(std::string names, tTake take) {
    app_.add_option(std::move(names),
                    [take = std::move(take)](const CLI::results_t& results) {
                      std::string value = results.back();
                      Unmark(value);
                      Check(take(value));
                      return true;
                    })
        ->trigger_on_parse();
  }

  static void Check(std::string problem) {
    if (!problem.empty()) throw EUsage{std::move(problem)};
  }

  static std::string LongName(std::string_view names) {
    return std::string(names.substr(names.find("--")));
  }

  // The option that the last argument ends with, as it was written: "--format",
  // or the letter of "-f" or "-hf".
  static std::string ShownMissingValue(std::string_view last) {
    if (last.starts_with("--")) return std::string(last);
    return std::string("-") + last.back();
  }

  template <class Value, std::size_t N>
  static tTake Choose(const tChoice<Value> (&choices)[N], std::string what, Value& into) {
    return [&choices, what = std::move(what), &into](std::string_view value) {
      std::optional<Value> meaning = Pick(choices, value);
      if (!meaning)
        return "invalid " + what + " " + Quoted(value) + " (choose " + Listed(choices) + ")";
      into = *meaning;
      return std::string();
    };
  }

  // A count from min (0 or 1) to max; the message gives the unit, then the range.
  template <class Integer>
  static tTake Number(std::string what, std::string unit, int64_t min, int64_t max, Integer& into) {
    return
        [what = std::move(what), unit = std::move(unit), min, max, &into](std::string_view value) {
          std::optional<int64_t> number = min == 0 ? Count(value, max) : PositiveNumber(value, max);
          if (!number)
            return "invalid " + what + " " + Quoted(value) + " (" + unit + "from " +
                   std::to_string(min) + " to " + std::to_string(max) + ")";
          into = static_cast<Integer>(*number);
          return std::string();
        };
  }

  static tTake FileName(std::string name, std::string& into) {
    return [name = std::move(name), &into](std::string_view value) {
      if (value.empty()) return "option --" + name + " needs a file name";
      into = value;
      return std::string();
    };
  }

  static std::string UnknownRule(std::string_view word) {
    return "unknown rule " + Quoted(word) + " (see --list-rules)";
  }

  // Each word of a comma-separated list names a rule; the option may be
  // given again to add more.
  static tTake RuleWords(std::string name, std::vector<std::string>& words) {
    return [name = std::move(name), &words](std::string_view value) {
      std::vector<std::string> listed = ListWords(value);
      if (listed.empty()) return "option --" + name + " needs rule ids or names";
      for (std::string& word : listed) {
        if (FindRule(word) == nullptr) return UnknownRule(word);
        words.push_back(std::move(word));
      }
      return std::string();
    };
  }

  // What CLI11 left, in order: options it does not know, the "--" that ends
  // the options, and the folder.
  std::string Leftovers() {
    bool optionsEnd = false;
    for (std::string arg : app_.remaining()) {
      Unmark(arg);
      if (!optionsEnd && arg == "--") {
        optionsEnd = true;
      } else if (!optionsEnd && arg.starts_with("--")) {
        return "unrecognized option " + Quoted(arg);
      } else if (!optionsEnd && arg.size() > 1 && arg.starts_with('-')) {
        // What CLI11 reads as a number, or the letters after a known one.
        return "invalid option -- " + Quoted(arg.substr(1, 1));
      } else if (!result_.Options.Folder.empty()) {
        return "more than one folder: " + Quoted(result_.Options.Folder) + " and " + Quoted(arg);
      } else if (arg.empty()) {
        return "the folder name is empty";
      } else {
        result_.Options.Folder = arg;
      }
    }
    return {};
  }

  CLI::App app_{"", "evcheck"};
  tCommandLine result_;
};

}  // namespace

std::optional<tScriptEncoding> ScriptEncodingNamed(std::string_view word) {
  return Pick(kEncodings, word);
}

std::string ScriptEncodingNames() {
  return Listed(kEncodings);
}

tCommandLine ParseCommandLine(std::span<const std::string_view> args) {
  tCommandLine line = tParser().Parse(args);
  const tOutputFormat format = line.Options.Format;
  // The report shows a run as the console run always was: a faulty file ends it.
  if (line.Problem.empty() && line.Options.KeepGoing &&
      (format == tOutputFormat::Report || format == tOutputFormat::Text))
    line.Problem = "option '--keep-going' needs a machine format (gcc, json, sarif or html)";
  // The server writes nothing but its protocol.
  if (line.Problem.empty() && line.Options.Lsp &&
      (format != tOutputFormat::Report || !line.Options.Output.empty() ||
       !line.Options.Graph.empty() || line.Options.KeepGoing))
    line.Problem = "option '--lsp' takes no --format, --output, --graph or --keep-going";
  // The report is the checker's exact report, whatever the policy.
  if (line.Problem.empty() && format == tOutputFormat::Report &&
      (!line.Options.Select.empty() || !line.Options.Ignore.empty()))
    line.Problem =
        "options '--select' and '--ignore' need --format text, gcc, json, sarif or html "
        "(the report lists every finding)";
  if (line.Problem.empty() && format == tOutputFormat::Report && line.Options.ReportUnused)
    line.Problem =
        "option '--report-unused-suppressions' needs --format text, gcc, json, sarif or html "
        "(the report reads no suppressions)";
  if (line.Problem.empty() && line.Options.Lsp &&
      (!line.Options.Baseline.empty() || !line.Options.WriteBaseline.empty()))
    line.Problem = "option '--lsp' takes no --baseline or --write-baseline";
  if (line.Problem.empty() && format == tOutputFormat::Report &&
      (!line.Options.Baseline.empty() || !line.Options.WriteBaseline.empty()))
    line.Problem =
        "options '--baseline' and '--write-baseline' need --format text, gcc, json, sarif or html "
        "(the report lists every finding)";
  const tOptions& options = line.Options;
  const bool part = !options.GraphFocus.empty() || options.GraphComponents > 0;
  if (line.Problem.empty() && part && options.Graph.empty())
    line.Problem = "options '--graph-focus' and '--graph-components' need '--graph'";
  if (line.Problem.empty() && !options.GraphFocus.empty() && options.GraphComponents > 0)
    line.Problem = "options '--graph-focus' and '--graph-components' exclude each other";
  return line;
}

std::string_view HelpText() {
  return R"(Usage: evcheck [OPTION]... [FOLDER]
Check the event scripts of a mod: FOLDER (default: the current folder) holds
country.csv, text.csv and the Events folder. The run behaves as if started in
FOLDER; its run log, evcheck.log, is kept there.

  -f, --format=FORMAT    what to write:
                           report  the report, Russian, code page 866, CR LF (default)
                           text    the same report as UTF-8 with LF line ends
                           gcc     one finding a line: FILE:LINE: error|warning: MESSAGE [ID]
                           json    one JSON document (see docs/evcheck.schema.json)
                           sarif   SARIF 2.1.0, for code scanning
                           html    one page to open in a browser (with -o
                                   report.html): summary, charts, a table that
                                   sorts and filters, source lines, rule help
                                   and the neighbourhood of an event
  -o, --output=FILE      write to FILE instead of standard output ("-" for it);
                           a file is replaced only once the whole document is
                           written, links followed; a device or pipe is written
                           in place; an input of the run or its log is refused
      --lang=LANG        ru (default) or en: the language of text, gcc, json,
                           sarif and html; the report is always Russian
      --encoding=CODE    1252 (default), 1251 or utf-8: how script text quoted
                           in text, gcc, json, sarif and html is decoded
      --graph=FILE       also write the event graph: FILE.dot (Graphviz), or
                           FILE.svg (drawn by Graphviz's dot, which must be in
                           an absolute folder of the PATH)
      --graph-focus=ID[,ID]...
                         draw only the events within --graph-depth edges of
                           these, whichever way the edges point
      --graph-depth=N    how far the focus reaches (default 2)
      --graph-components[=N]
                         draw the N largest connected parts (default 20;
                           events on their own are left out), largest first,
                           as FILE-1.svg, FILE-2.svg... (or .dot)
      --graph-max-nodes=N
                         draw a graph of at most N nodes (default 1500); a
                           larger one is written as FILE.dot beside FILE.svg
      --graph-timeout=SECONDS
                         give dot that many seconds to draw (default 60);
                           then the graph is written as FILE.dot instead
      --keep-going       with gcc, json, sarif or html: an event file that
                           cannot be read is a finding and skipped, one with a
                           syntax error keeps the events before the error; the
                           run goes on
      --select=IDS       report only the findings of these rules (ids or names,
                           comma-separated; text, gcc, json, sarif and html)
      --ignore=IDS       report none of the findings of these rules (as above)
      --report-unused-suppressions
                         also report each suppression comment and ignore entry
                           of evcheck.toml that silenced nothing (EVC051)
      --baseline=FILE    report only the findings that the baseline FILE does
                           not hold (text, gcc, json, sarif and html)
      --write-baseline=FILE
                         also write the findings reported, before --baseline,
                           to FILE as a baseline (docs/baseline.schema.json);
                           only a complete run writes it
      --fail-on=SEVERITY error, warning or never (default): a complete run that
                           reports a finding that grave or graver exits 3
      --color=WHEN       auto (default), always or never: colour text and gcc
                           on standard output; auto when it is a terminal and
                           NO_COLOR is not set; never in a file
      --list-rules       list every rule: id, name, severity and title (--lang)
      --explain=ID       show what a rule finds and what to do about it
      --lsp              serve the Language Server Protocol on standard input
                           and output: an editor's diagnostics for the whole mod
                           (its workspace folder, else FOLDER) as you type
  -h, --help             show this help and exit
  -V, --version          show the version and exit

Exit status: 0 the run is complete, 1 an error ended it (a syntax error, a
missing or malformed reference file, a file that cannot be read or written)
or --keep-going went past a faulty event file, 2 the command line (or the
mod's evcheck.toml) is wrong, 3 with --fail-on: the run is complete and
reported a finding that grave.
Text, gcc, json, sarif and html follow the mod's evcheck.toml (rules,
overrides, encoding; see docs/config.md) and its "# evcheck: ignore ID"
comments, which silence the findings on their line and the next.
The report (the default format) is the checker's exact report: it lists every
finding and reads no --select, --ignore, --baseline or --write-baseline, no
evcheck.toml and no comments.
Finding ids and what to do about each: docs/rules.md.
)";
}
