#pragma once
// The formats for editors, scripts and code-scanning tools, written from the
// findings of a whole run.

#include <string>

#include "check/FindingList.h"

// What a document says about the run besides its findings.
struct tRunFacts {
  std::string Version;  // "1.0.0.1"
  std::string Folder;   // the mod folder, absolute, UTF-8
  bool KeptGoing = false;  // faulty event files were findings, the run went on
};

// One line a finding, as compilers write them: "FILE:LINE:COLUMN: error|warning:
// MESSAGE [ID]"; "FILE:LINE:" when the column is not known, "FILE:" when
// the line is not, and "evcheck:" for a finding about no file.
std::string GccDocument(const tFindingList& list);
// One JSON object; its schema is docs/evcheck.schema.json.
std::string JsonDocument(const tFindingList& list, const tRunFacts& facts);
// A SARIF 2.1.0 log of one run.
std::string SarifDocument(const tFindingList& list, const tRunFacts& facts);
