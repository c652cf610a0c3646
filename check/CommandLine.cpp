#include "check/CommandLine.h"

#include <cstdint>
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

class tParser {
 public:
  explicit tParser(std::span<const std::string_view> args) : args_(args) {}

  tCommandLine Parse() {
    bool optionsEnd = false;
    for (next_ = 0; next_ < args_.size() && result_.Problem.empty();) {
      std::string_view arg = args_[next_++];
      if (optionsEnd || arg == "-" || !arg.starts_with('-'))
        Folder(arg);
      else if (arg == "--")
        optionsEnd = true;
      else if (arg.starts_with("--"))
        LongOption(arg.substr(2));
      else
        ShortOptions(arg.substr(1));
    }
    return result_;
  }

 private:
  void Fail(std::string problem) {
    if (result_.Problem.empty()) result_.Problem = std::move(problem);
  }

  void Folder(std::string_view arg) {
    if (!result_.Options.Folder.empty())
      Fail("more than one folder: " + Quoted(result_.Options.Folder) + " and " + Quoted(arg));
    else if (arg.empty())
      Fail("the folder name is empty");
    else
      result_.Options.Folder = arg;
  }

  // The value of an option: after "=" or, when there is none, the next argument.
  std::optional<std::string_view> Value(std::string_view shown,
                                        std::optional<std::string_view> attached) {
    if (attached) return attached;
    if (next_ < args_.size()) return args_[next_++];
    Fail("option " + Quoted(shown) + " requires an argument");
    return std::nullopt;
  }

  void LongOption(std::string_view body) {
    std::size_t equals = body.find('=');
    std::string_view name = body.substr(0, equals);
    std::optional<std::string_view> attached;
    if (equals != std::string_view::npos) attached = body.substr(equals + 1);
    std::string shown = "--" + std::string(name);
    if (name == "help" || name == "version" || name == "keep-going" || name == "lsp" ||
        name == "list-rules") {
      if (attached) return Fail("option " + Quoted(shown) + " doesn't allow an argument");
      (name == "help"         ? result_.Options.Help
       : name == "version"    ? result_.Options.Version
       : name == "keep-going" ? result_.Options.KeepGoing
       : name == "list-rules" ? result_.Options.ListRules
                              : result_.Options.Lsp) = true;
      return;
    }
    // Alone, it draws the default count of parts: it takes no next argument.
    if (name == "graph-components" && !attached) {
      result_.Options.GraphComponents = kDefaultGraphComponents;
      return;
    }
    if (name != "format" && name != "output" && name != "lang" && name != "encoding" &&
        name != "graph" && name != "graph-max-nodes" && name != "graph-timeout" &&
        name != "select" && name != "ignore" && name != "explain" && name != "fail-on" &&
        name != "color" && name != "graph-focus" && name != "graph-depth" &&
        name != "graph-components" && name != "baseline" && name != "write-baseline")
      return Fail("unrecognized option " + Quoted("--" + std::string(body)));
    if (std::optional<std::string_view> value = Value(shown, attached)) Take(name, *value);
  }

  void ShortOptions(std::string_view letters) {
    for (std::size_t i = 0; i < letters.size(); ++i) {
      char letter = letters[i];
      if (letter == 'h' || letter == 'V') {
        (letter == 'h' ? result_.Options.Help : result_.Options.Version) = true;
        continue;
      }
      if (letter != 'f' && letter != 'o')
        return Fail("invalid option -- " + Quoted(std::string_view(&letters[i], 1)));
      // The rest of the argument, or the next one, is the value.
      std::optional<std::string_view> attached;
      if (i + 1 < letters.size()) attached = letters.substr(i + 1);
      std::string shown = std::string("-") + letter;
      if (std::optional<std::string_view> value = Value(shown, attached))
        Take(letter == 'f' ? "format" : "output", *value);
      return;
    }
  }

  void Take(std::string_view name, std::string_view value) {
    tOptions& options = result_.Options;
    if (name == "format") {
      if (auto format = Pick(kFormats, value))
        options.Format = *format;
      else
        Fail("invalid format " + Quoted(value) + " (choose " + Listed(kFormats) + ")");
    } else if (name == "lang") {
      if (auto language = Pick(kLanguages, value))
        options.Language = *language;
      else
        Fail("invalid language " + Quoted(value) + " (choose " + Listed(kLanguages) + ")");
    } else if (name == "encoding") {
      if (auto encoding = Pick(kEncodings, value)) {
        options.Encoding = *encoding;
        options.EncodingGiven = true;
      } else
        Fail("invalid encoding " + Quoted(value) + " (choose " + Listed(kEncodings) + ")");
    } else if (name == "fail-on") {
      if (auto failOn = Pick(kFailOns, value))
        options.FailOn = *failOn;
      else
        Fail("invalid severity " + Quoted(value) + " (choose " + Listed(kFailOns) + ")");
    } else if (name == "color") {
      if (auto mode = Pick(kColourModes, value))
        options.Colour = *mode;
      else
        Fail("invalid colour mode " + Quoted(value) + " (choose " + Listed(kColourModes) + ")");
    } else if (name == "select" || name == "ignore") {
      RuleWords(name, value, name == "select" ? options.Select : options.Ignore);
    } else if (name == "explain") {
      options.Explain = FindRule(value);
      if (options.Explain == nullptr) Fail(UnknownRule(value));
    } else if (name == "graph-max-nodes") {
      if (auto count = PositiveNumber(value, kMaxGraphNodes))
        options.GraphMaxNodes = *count;
      else
        Fail("invalid node count " + Quoted(value) + " (from 1 to " +
             std::to_string(kMaxGraphNodes) + ")");
    } else if (name == "graph-timeout") {
      if (auto seconds = PositiveNumber(value, kMaxGraphTimeout))
        options.GraphTimeout = static_cast<int>(*seconds);
      else
        Fail("invalid time " + Quoted(value) + " (seconds, from 1 to " +
             std::to_string(kMaxGraphTimeout) + ")");
    } else if (name == "graph-components") {
      if (auto count = PositiveNumber(value, kMaxGraphComponents))
        options.GraphComponents = static_cast<int>(*count);
      else
        Fail("invalid count of parts " + Quoted(value) + " (from 1 to " +
             std::to_string(kMaxGraphComponents) + ")");
    } else if (name == "graph-depth") {
      if (auto depth = Count(value, kMaxGraphDepth))
        options.GraphDepth = static_cast<int>(*depth);
      else
        Fail("invalid depth " + Quoted(value) + " (from 0 to " + std::to_string(kMaxGraphDepth) +
             ")");
    } else if (name == "graph-focus") {
      if (auto ids = EventIds(value))
        options.GraphFocus.insert(options.GraphFocus.end(), ids->begin(), ids->end());
      else
        Fail("invalid event ids " + Quoted(value) + " (ids separated by commas)");
    } else if (value.empty()) {
      Fail("option --" + std::string(name) + " needs a file name");
    } else if (name == "output") {
      options.Output = value;
    } else if (name == "baseline" || name == "write-baseline") {
      (name == "baseline" ? options.Baseline : options.WriteBaseline) = value;
    } else if (value.ends_with(".dot") || value.ends_with(".svg")) {
      options.Graph = value;
    } else {
      Fail("the graph file " + Quoted(value) + " must end in .dot or .svg");
    }
  }

  static std::string UnknownRule(std::string_view word) {
    return "unknown rule " + Quoted(word) + " (see --list-rules)";
  }

  // Each word of a comma-separated list names a rule; the option may be
  // given again to add more.
  void RuleWords(std::string_view name, std::string_view value, std::vector<std::string>& words) {
    std::vector<std::string> listed = ListWords(value);
    if (listed.empty()) return Fail("option --" + std::string(name) + " needs rule ids or names");
    for (std::string& word : listed) {
      if (FindRule(word) == nullptr) return Fail(UnknownRule(word));
      words.push_back(std::move(word));
    }
  }

  std::span<const std::string_view> args_;
  std::size_t next_ = 0;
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
  tCommandLine line = tParser(args).Parse();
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
or --keep-going went past a faulty event file, 2 the command line is wrong,
3 with --fail-on: the run is complete and reported a finding that grave.
The report (the default format) is the checker's exact report: it lists every
finding and reads no --select, --ignore, --baseline or --write-baseline.
Finding ids and what to do about each: docs/rules.md.
)";
}
