#pragma once
// The formats for editors, scripts and code-scanning tools, each a writer
// that writes its document to a console as the findings come. A writer
// writes what comes before the findings when it is made, and the rest once
// the findings are done; the console must outlive it.

#include <memory>
#include <string>

#include "check/FindingStream.h"
#include "library/Console.h"

// What a document says about the run besides its findings.
struct tRunFacts {
  std::string Version;     // "1.0.0.1"
  std::string Folder;      // the mod folder, absolute, UTF-8
  bool KeptGoing = false;  // faulty event files were findings, the run went on
  // Only the findings that a baseline (--baseline) does not hold are written.
  bool AgainstBaseline = false;
};

// One line a finding, as compilers write them: "FILE:LINE:COLUMN: error|warning:
// MESSAGE [ID]"; "FILE:LINE:" when the column is not known, "FILE:" when
// the line is not, and "evcheck:" for a finding about no file. After a run
// an error ended, a last "evcheck: note:" line names the event files not read.
// In colour, the place is bold and the severity coloured (Colours.h).
std::unique_ptr<tFindingWriter> GccWriter(tConsole& console, const tTextRendering& rendering,
                                          bool colour = false);
// One JSON object; its schema is docs/evcheck.schema.json. File names are
// decoded as the rendering decodes script text.
std::unique_ptr<tFindingWriter> JsonWriter(tConsole& console, const tRunFacts& facts,
                                           const tTextRendering& rendering);
// A SARIF 2.1.0 log of one run. Each result carries its fingerprint as
// partialFingerprints "evcheck/v1"; against a baseline every result is
// "new" (the findings the baseline holds are not written, so none is
// "unchanged", and none "absent").
std::unique_ptr<tFindingWriter> SarifWriter(tConsole& console, const tRunFacts& facts);
