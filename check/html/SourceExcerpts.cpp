/*
 * Gathers line ranges per file and later reads just those lines into JSON. Want stores widened
 * spans in the order they come; Read merges the spans of each file and gives them to LinesOf,
 * which walks the file and its spans side by side. Read covers what Want was told before it.
 */
#include "check/html/SourceExcerpts.h"

#include <algorithm>

#include "library/Errors.h"
#include "library/LogPrint.h"
#include "library/Platform.h"

void tSourceExcerpts::Want(const std::string& file, int32_t line, int32_t endLine) {
  const int32_t last = std::clamp(endLine, line, line + kRangeLines - 1);
  wanted_[file].push_back({std::max(1, line - kContext), last + kContext});
}

std::vector<tSourceExcerpts::tSpan> tSourceExcerpts::Merged(std::vector<tSpan> spans) {
  std::sort(spans.begin(), spans.end(), [](tSpan a, tSpan b) { return a.From < b.From; });
  std::vector<tSpan> merged;
  for (const tSpan& span : spans)
    if (!merged.empty() && span.From <= merged.back().To + 1)
      merged.back().To = std::max(merged.back().To, span.To);
    else
      merged.push_back(span);
  return merged;
}

tJson tSourceExcerpts::LinesOf(const tModSource& source, const std::string& file,
                               const std::vector<tSpan>& spans, const tTextRendering& rendering) {
  tJson lines = tJson::object();
  const std::unique_ptr<tStream> stream = source.Open(file);
  std::string text;
  auto span = spans.begin();
  // Needs the spans sorted and free of overlap, as Merged leaves them, since the iterator moves
  // forward only. Reading stops after the last span or at the file's end.
  for (int32_t number = 1; span != spans.end() && stream->GetPos() < stream->GetSize(); ++number) {
    stream->ReadLine(text);
    if (number < span->From) continue;
    if (text.size() > kLineBytes) text.resize(kLineBytes);
    lines[std::to_string(number)] = rendering.Script(text);
    if (number == span->To) ++span;
  }
  return lines;
}

tJson tSourceExcerpts::Read(const tModSource& source, const tTextRendering& rendering) const {
  // The run is over: a file that fails now leaves no trace in its log nor as
  // its last failed system call.
  const int32_t osError = platform::LastOsError();
  tHeldLogRecords dropped;
  tLogRecordHold hold(dropped);
  tJson files = tJson::object();
  for (const auto& [file, spans] : wanted_) {
    try {
      // The right side is evaluated first, so a throw in LinesOf leaves no empty entry for the
      // file.
      files[rendering.Script(file)] = LinesOf(source, file, Merged(spans), rendering);
    } catch (const ESException&) {
      // Gone or unreadable since the run read it: its findings show no lines.
    }
  }
  platform::RecordOsError(osError);
  return files;
}
