/*
 * Finds evcheck.toml in the mod folder, reads it and turns its TOML into a tModConfig, stopping at
 * the first problem. ReadModConfig locates and loads the text, then hands it to Parsed, which
 * ParseModConfig uses too. Parsed has ConfigOf walk the tables and DeclaredVocabulary check the
 * words collected from them. The helpers below ConfigOf report a problem by throwing tConfigFault;
 * Parsed alone catches it and makes it a reading, so they have to run inside its try block.
 */
#include "check/config/ModConfig.h"

#include <toml++/toml.h>

#include "check/CommandLine.h"
#include "check/RulePolicy.h"
#include "check/config/DeclaredVocabulary.h"
#include "library/Errors.h"
#include "reference/ModFiles.h"

namespace {

// More than any mod's settings take; a larger file is no settings file.
constexpr int64_t kMaxConfigBytes = 4 * 1024 * 1024;

// A problem of the file, where it is, raised to the top of the reading.
struct tConfigFault {
  // Counted from 1, as toml++ counts lines.
  int32_t Line;
  std::string What;
};

// Never returns, so the callers can use a pointer or a cast right after the check that would have
// led here. The line is that of the node passed, which is why callers pass the innermost node at
// fault.
[[noreturn]] void Fault(const toml::node& at, std::string what) {
  throw tConfigFault{static_cast<int32_t>(at.source().begin.line), std::move(what)};
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// The key as the file says it, within its table (override.paths).
std::string KeyName(std::string_view table, std::string_view key) {
  return table.empty() ? std::string(key) : std::string(table) + "." + std::string(key);
}

// Every key of the table is one of the known ones.
void OnlyKeys(const toml::table& table, std::string_view tableName,
              std::initializer_list<std::string_view> known) {
  for (auto&& [key, node] : table) {
    bool listed = false;
    std::string choices;
    for (std::string_view name : known) {
      listed = listed || key.str() == name;
      choices += (choices.empty() ? "" : ", ") + std::string(name);
    }
    if (!listed)
      Fault(node,
            "unknown key " + Quoted(KeyName(tableName, key.str())) + " (keys: " + choices + ")");
  }
}

std::string StringOf(const toml::node& node, const std::string& key) {
  if (!node.is_string()) Fault(node, "key " + Quoted(key) + " must be a string");
  return std::string(node.as_string()->get());
}

// The optional string of a key of the table; empty when left out.
std::string OptionalString(const toml::table& table, std::string_view tableName,
                           std::string_view key) {
  // Null stands for a key left out; a key that is there with another type is still a fault. An
  // empty string in the file gives the same result as no key.
  const toml::node* node = table.get(key);
  return node == nullptr ? std::string() : StringOf(*node, KeyName(tableName, key));
}

std::string RequiredString(const toml::table& table, std::string_view tableName,
                           std::string_view key) {
  const toml::node* node = table.get(key);
  // A missing key has no node of its own, so the fault is put at the table's line; an empty value,
  // below, is put at its own.
  if (node == nullptr) Fault(table, "key " + Quoted(KeyName(tableName, key)) + " is missing");
  std::string value = StringOf(*node, KeyName(tableName, key));
  if (value.empty()) Fault(*node, "key " + Quoted(KeyName(tableName, key)) + " is empty");
  return value;
}

const toml::array& ArrayOf(const toml::node& node, const std::string& key, const char* ofWhat) {
  if (!node.is_array()) Fault(node, "key " + Quoted(key) + " must be an array of " + ofWhat);
  return *node.as_array();
}

std::vector<tConfiguredRule> RulesOf(const toml::node& node, const std::string& key) {
  std::vector<tConfiguredRule> rules;
  for (const toml::node& item : ArrayOf(node, key, "rule ids or names")) {
    if (!item.is_string())
      Fault(item, "key " + Quoted(key) + " must be an array of rule ids or names");
    const std::string_view word = item.as_string()->get();
    const tRule* rule = FindRule(word);
    if (rule == nullptr)
      Fault(item, "key " + Quoted(key) + ": unknown rule " + Quoted(word) + " (see --list-rules)");
    // The line of the entry, not of the key, so that in a list spread over several lines each rule
    // can be pointed at by itself.
    rules.push_back({rule, static_cast<int32_t>(item.source().begin.line)});
  }
  return rules;
}

std::vector<std::string> GlobsOf(const toml::node& node, const std::string& key) {
  std::vector<std::string> globs;
  for (const toml::node& item : ArrayOf(node, key, "globs")) {
    if (!item.is_string()) Fault(item, "key " + Quoted(key) + " must be an array of globs");
    std::string glob(item.as_string()->get());
    if (glob.empty()) Fault(item, "key " + Quoted(key) + ": a glob is empty");
    // A backslash is refused, not converted, so the globs that get into the config have only "/"
    // between folders.
    if (glob.find('\\') != std::string::npos)
      Fault(item,
            "key " + Quoted(key) + ": the glob " + Quoted(glob) + " must have '/' between folders");
    globs.push_back(std::move(glob));
  }
  return globs;
}

tScriptEncoding EncodingOf(const toml::node& node) {
  std::string word;
  // An integer becomes its decimal text, so that encoding = 1251 and encoding = "1251" go through
  // the same lookup.
  if (node.is_integer())
    word = std::to_string(node.as_integer()->get());
  else if (node.is_string())
    word = node.as_string()->get();
  const std::optional<tScriptEncoding> encoding = ScriptEncodingNamed(word);
  if (!encoding) Fault(node, "key 'encoding' must be " + ScriptEncodingNames());
  return *encoding;
}

// Each element of an array of tables, which key names.
template <class Read>
void ForEachTable(const toml::node& node, std::string_view key, Read read) {
  // A single [command] header makes a plain table and is refused here, while an inline array of
  // tables passes. The check also ensures that as_table below is not null for any element.
  if (!node.is_array_of_tables())
    Fault(node, "key " + Quoted(key) + " must be tables ([[" + std::string(key) + "]])");
  for (const toml::node& item : *node.as_array()) read(*item.as_table());
}

tConfigOverride OverrideOf(const toml::table& table) {
  OnlyKeys(table, "override", {"paths", "ignore"});
  tConfigOverride override;
  override.Line = static_cast<int32_t>(table.source().begin.line);
  const toml::node* paths = table.get("paths");
  if (paths == nullptr) Fault(table, "key 'override.paths' is missing");
  override.Paths = GlobsOf(*paths, "override.paths");
  // An override must name at least one glob, while an empty ignore list is accepted.
  if (override.Paths.empty()) Fault(*paths, "key 'override.paths' names no glob");
  const toml::node* ignore = table.get("ignore");
  if (ignore == nullptr) Fault(table, "key 'override.ignore' is missing");
  override.Ignore = RulesOf(*ignore, "override.ignore");
  return override;
}

// Fills in what the file says and nothing more: Vocabulary, File and ShownName are left for
// Parsed. Unknown keys are looked for first, so a misspelt one is reported ahead of a bad value
// elsewhere at the top level.
tModConfig ConfigOf(const toml::table& top) {
  OnlyKeys(top, "", {"select", "ignore", "encoding", "override", "command", "condition"});
  tModConfig config;
  if (const toml::node* select = top.get("select")) config.Select = RulesOf(*select, "select");
  if (const toml::node* ignore = top.get("ignore")) config.Ignore = RulesOf(*ignore, "ignore");
  if (const toml::node* encoding = top.get("encoding")) config.Encoding = EncodingOf(*encoding);
  if (const toml::node* overrides = top.get("override"))
    ForEachTable(*overrides, "override",
                 [&](const toml::table& table) { config.Overrides.push_back(OverrideOf(table)); });
  if (const toml::node* commands = top.get("command"))
    ForEachTable(*commands, "command", [&](const toml::table& table) {
      OnlyKeys(table, "command", {"type", "which", "value"});
      // The elements of a braced list are evaluated from left to right, so a bad type is reported
      // before a bad which, and that before a bad value.
      config.Commands.push_back({RequiredString(table, "command", "type"),
                                 OptionalString(table, "command", "which"),
                                 OptionalString(table, "command", "value"),
                                 static_cast<int32_t>(table.source().begin.line)});
    });
  if (const toml::node* conditions = top.get("condition"))
    ForEachTable(*conditions, "condition", [&](const toml::table& table) {
      OnlyKeys(table, "condition", {"name", "value"});
      config.Conditions.push_back({RequiredString(table, "condition", "name"),
                                   OptionalString(table, "condition", "value"),
                                   static_cast<int32_t>(table.source().begin.line)});
    });
  return config;
}

std::string ProblemText(std::string_view shownName, int32_t line, std::string_view what) {
  std::string text(shownName);
  if (line > 0) text += ":" + std::to_string(line);
  return text += ": " + std::string(what);
}

// Starts from a new reading, so that Config is empty whenever there is a problem, however far the
// parsing had got. path goes into ProblemFile, while the text shows shownName.
tConfigReading Problem(const std::string& path, const std::string& shownName, int32_t line,
                       const std::string& what) {
  tConfigReading reading;
  reading.Problem = ProblemText(shownName, line, what);
  reading.ProblemFile = path;
  reading.ProblemLine = line;
  reading.ProblemWhat = what;
  return reading;
}

// A problem worded as "FILE:LINE: what" already, taken apart.
tConfigReading Worded(const std::string& path, const std::string& shownName,
                      const std::string& problem) {
  std::string_view rest = problem;
  int32_t line = 0;
  if (rest.starts_with(shownName + ":")) {
    rest.remove_prefix(shownName.size() + 1);
    for (; !rest.empty() && rest.front() >= '0' && rest.front() <= '9'; rest.remove_prefix(1))
      line = line * 10 + (rest.front() - '0');
    if (rest.starts_with(": ")) rest.remove_prefix(2);
  }
  tConfigReading reading = Problem(path, shownName, line, std::string(rest));
  reading.Problem = problem;
  return reading;
}

tConfigReading Parsed(std::string_view text, const std::string& path,
                      const std::string& shownName) {
  try {
    tConfigReading reading;
    // The parsed table is a temporary that is gone after this statement. That is fine for the
    // config, which holds copies of the strings and pointers to rules, none into the table.
    reading.Config = ConfigOf(toml::parse(text, shownName));
    tVocabularyReading words =
        DeclaredVocabulary(reading.Config.Commands, reading.Config.Conditions, shownName);
    // The words are checked once all the tables have been read, so a wrong key anywhere in the
    // file is reported before a clashing word, even one on an earlier line.
    if (!words.Problem.empty()) return Worded(path, shownName, words.Problem);
    reading.Config.Vocabulary = std::move(words.Vocabulary);
    // Set only on success; after a problem the path is in ProblemFile instead.
    reading.Config.File = path;
    reading.Config.ShownName = shownName;
    return reading;
  } catch (const toml::parse_error& error) {
    return Problem(path, shownName, static_cast<int32_t>(error.source().begin.line),
                   "not valid TOML: " + std::string(error.description()));
  } catch (const tConfigFault& fault) {
    return Problem(path, shownName, fault.Line, fault.What);
  }
}

}  // namespace

// The exact spelling wins wherever it stands in the listing; otherwise the first entry that
// differs only in letter case is taken. With both EVCHECK.TOML and evcheck.toml in the folder, the
// latter is returned. A folder of that name is passed over.
std::string ModConfigPath(const tModSource& source) {
  const std::optional<std::vector<platform::tDirEntry>> entries = ListDirectorySorted(source, "");
  if (!entries) return {};
  std::string found;
  for (const platform::tDirEntry& entry : *entries) {
    if (entry.IsDirectory || !EqualIgnoringAsciiCase(entry.Name, kModConfigName)) continue;
    if (entry.Name == kModConfigName) return entry.Name;
    if (found.empty()) found = entry.Name;
  }
  return found;
}

std::string ConfigProblem(const tModConfig& config, int32_t line, std::string_view what) {
  return ProblemText(config.ShownName, line, what);
}

// There is no folder to show here, so the path in the mod serves as the shown name too.
tConfigReading ParseModConfig(std::string_view text, const std::string& path) {
  return Parsed(text, path, path);
}

tConfigReading ReadModConfig(const tModSource& source) {
  const std::string path = ModConfigPath(source);
  // Having no settings file is not a problem: the reading has default settings and an empty
  // Problem.
  if (path.empty()) return {};
  const std::string folder = source.Folder();
  const std::string shownName = folder.empty() ? path : folder + platform::PathSeparator() + path;
  std::string text;
  try {
    std::unique_ptr<tStream> stream = source.Open(path);
    // Checked before the text is loaded, so that an oversized file is not read into memory. A file
    // of exactly 4194304 bytes still passes.
    if (stream->GetSize() > kMaxConfigBytes)
      return Problem(path, shownName, 0,
                     "larger than " + std::to_string(kMaxConfigBytes) + " bytes");
    stream->ReadToEnd(text);
  } catch (const ESException& error) {
    // The system's own message is added only when the error carries a code; with 0 the text ends
    // at "cannot be read".
    return Problem(path, shownName, 0,
                   "cannot be read" + (error.OSErrorCode != 0
                                           ? ": " + platform::OsErrorMessage(error.OSErrorCode)
                                           : std::string()));
  }
  return Parsed(text, path, shownName);
}
