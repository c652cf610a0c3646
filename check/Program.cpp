#include "check/Program.h"

#include <cstdio>
#include <memory>
#include <string>

#include "check/OutputFile.h"
#include "check/ReportPrinter.h"
#include "check/Run.h"
#include "check/TextReport.h"
#include "library/FileInfo.h"
#include "library/Platform.h"

namespace {

void Complain(const std::string& problem) {
  std::fputs(("evcheck: " + problem + "\n").c_str(), stderr);
}

// The run with the findings told to a report in the style asked for.
int RunReport(const tOptions& options, Console& console) {
  const tTextRendering rendering(options.Language, options.Encoding);
  const tTextReportStyle textStyle(rendering);
  const tReportStyle& style =
      options.Format == tOutputFormat::Report ? ExactReportStyle() : textStyle;
  tReportPrinter report(console, style);
  return RunChecker(report);
}

}  // namespace

std::string VersionText() {
  const std::string program = platform::ModuleFileName();
  TFileVersionInfo info =
      ParseVersionInfo(platform::ReadFileSection(program, VersionSection), program);
  return "evcheck " + std::to_string(info.Major) + "." + std::to_string(info.Minor) + "." +
         std::to_string(info.Release) + "." + std::to_string(info.Build);
}

int RunAsAsked(const tOptions& options, Console& standardOutput) {
  if (options.Output.empty()) return RunReport(options, standardOutput);
  std::string document;
  int code;
  {
    Console console(document);
    code = RunReport(options, console);
    console.Flush();
  }
  std::string problem = WriteFileWhole(options.Output, document);
  if (problem.empty()) return code;
  Complain(problem);
  return 1;
}
