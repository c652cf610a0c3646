#pragma once
// The command line: evcheck [OPTION]... [FOLDER].

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/FindingIdentity.h"
#include "check/RulePolicy.h"
#include "check/TextRendering.h"
#include "check/config/ModConfig.h"

// The parts drawn by --graph-components without a count.
inline constexpr int kDefaultGraphComponents = 20;

enum class tOutputFormat { Report, Text, Gcc, Json, Sarif, Html };
// Colour for text and gcc on standard output: Auto when it is a terminal
// that shows it and NO_COLOR is not set.
enum class tColourMode { Auto, Always, Never };

struct tOptions {
  tOutputFormat Format = tOutputFormat::Report;
  std::string Folder;  // the mod to check; empty for the current folder
  std::string Output;  // the file to write the format to; empty for standard output
  tLanguage Language = tLanguage::Ru;
  tScriptEncoding Encoding = tScriptEncoding::Cp1252;
  bool EncodingGiven = false;       // by --encoding, which wins over the mod's evcheck.toml
  std::string Graph;                // the event graph's file, ".dot" or ".svg"; empty for none
  int64_t GraphMaxNodes = 1500;     // a larger graph is written as DOT, not drawn
  int GraphTimeout = 60;            // seconds that dot is given to draw the graph
  std::vector<int32_t> GraphFocus;  // draw the neighbourhood of these events alone
  int GraphDepth = 2;               // edges from the focus
  int GraphComponents = 0;          // draw that many largest connected parts; 0: the whole
  std::string DotProgram;           // dot's full name, found before the run for ".svg"
  // A faulty event file (a syntax error, unreadable) is a finding and the
  // run goes on; only the machine formats.
  bool KeepGoing = false;
  // Serve an editor over the Language Server Protocol instead of one run.
  bool Lsp = false;
  // The rules reported by text, gcc, json, sarif and html (ids or names, each
  // naming a rule): those of Select, all when it is empty, less Ignore.
  std::vector<std::string> Select, Ignore;
  // Suppressions that silenced nothing are findings (EVC051).
  bool ReportUnused = false;
  // The mod's evcheck.toml, read before the run (never for the report).
  tModConfig Config;
  tFailOn FailOn = tFailOn::Never;
  // Report only the findings that the baseline in this file does not hold
  // (text, gcc, json and sarif); empty for none. Its fingerprints are read
  // into KnownFindings before the run.
  std::string Baseline;
  tFingerprints KnownFindings;
  // Write the findings reported, the baseline not applied, as a baseline to this file.
  std::string WriteBaseline;
  tColourMode Colour = tColourMode::Auto;  // a complete run that reports as bad exits 3
  bool ListRules = false;
  const tRule* Explain = nullptr;  // the rule --explain shows
  bool Help = false;
  bool Version = false;
};

struct tCommandLine {
  tOptions Options;
  std::string Problem;  // what is wrong with the command line; empty when nothing is
};

// The arguments after the program's name, which hold no NUL (as those of
// argv never do). Checks the form of every value, not whether FOLDER exists.
tCommandLine ParseCommandLine(std::span<const std::string_view> args);

// The code page that --encoding names by word ("1252", "1251", "utf-8").
std::optional<tScriptEncoding> ScriptEncodingNamed(std::string_view word);
// Those words, as a list for messages: "1252, 1251 or utf-8".
std::string ScriptEncodingNames();

// The text of --help.
std::string_view HelpText();
