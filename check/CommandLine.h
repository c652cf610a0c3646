#pragma once
// The command line: evcheck [OPTION]... [FOLDER].

#include <span>
#include <string>
#include <string_view>

#include "check/TextRendering.h"

enum class tOutputFormat { Report, Text, Gcc, Json, Sarif };

struct tOptions {
  tOutputFormat Format = tOutputFormat::Report;
  std::string Folder;  // the mod to check; empty for the current folder
  std::string Output;  // the file to write the format to; empty for standard output
  tLanguage Language = tLanguage::Ru;
  tScriptEncoding Encoding = tScriptEncoding::Cp1252;
  std::string Graph;  // the event graph's file, ".dot" or ".svg"; empty for none
  bool Help = false;
  bool Version = false;
};

struct tCommandLine {
  tOptions Options;
  std::string Problem;  // what is wrong with the command line; empty when nothing is
};

// The arguments after the program's name. Checks the form of every value,
// not whether FOLDER exists.
tCommandLine ParseCommandLine(std::span<const std::string_view> args);

// The text of --help.
std::string_view HelpText();
