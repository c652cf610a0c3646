/*
 * Writes the report as one HTML page, streamed to the console from top to bottom. The constructor
 * writes the head and opens a JSON object with its findings array, Finding appends to that array,
 * and End closes it, adds the remaining members and writes the visible markup and scripts. Events
 * writes nothing: it stores data that End puts out, so it has to come before End. Along the way
 * tState gathers the rules seen and the source lines wanted, which End turns into rule texts and
 * excerpts.
 */
#include "check/html/HtmlFormat.h"

#include <string_view>
#include <vector>

#include "check/JsonCounts.h"
#include "check/html/HtmlText.h"
#include "check/html/PageAssets.h"
#include "check/html/PageData.h"
#include "check/html/SourceExcerpts.h"
#include "check/rules/Sections.h"

namespace {

// The policy admits inline scripts and the style by the hash of their exact text. Even a newline
// added between a tag and that text would make the browser refuse it. The JSON block is data that
// is not run, so it needs no hash.
std::string Policy() {
  return "default-src 'none'; script-src 'sha256-" + std::string(GraphScript().Sha256) +
         "' 'sha256-" + std::string(ReportScript().Sha256) + "'; style-src 'sha256-" +
         std::string(PageStyle().Sha256) + "'; img-src data:";
}

// Unknown numbers become null, so the page can't mistake a 0 for a position.
tJson Nullable(int32_t number, bool known) {
  return known ? tJson(number) : tJson(nullptr);
}

// The figures of the summary; report.js gives them their labels.
constexpr std::string_view kSummaryCounts[] = {"events", "errors", "canHappen", "sections"};

}  // namespace

struct tHtmlWriter::tState {
  tState(tConsole& console, const tRunFacts& facts, const tTextRendering& rendering,
         const tModSource& source)
      : Console(console),
        Rendering(rendering),
        Source(source),
        Folder(facts.Folder),
        KeptGoing(facts.KeptGoing) {}

  // These three are references, so console, rendering and source must outlive the writer. What is
  // needed later from the run facts is copied.
  tConsole& Console;
  const tTextRendering& Rendering;
  const tModSource& Source;
  std::string Folder;
  bool KeptGoing;
  bool FirstFinding = true;
  // One flag for each rule, at its index in Rules().
  std::vector<bool> RuleSeen = std::vector<bool>(Rules().size());
  tSourceExcerpts Excerpts;
  tEventsData Events;
  std::string Scratch;

  // A value of the data, as script data.
  void Data(const tJson& value) {
    Scratch.clear();
    // With the replace handler, bytes that are not valid UTF-8 become replacement characters; the
    // default handler would throw in the middle of the page.
    AppendScriptData(Scratch, value.dump(-1, ' ', false, tJson::error_handler_t::replace));
    Console.Write(Scratch);
  }
  // The comma comes first, so this can't write the first member of an object; Head writes
  // "version" by hand for that reason.
  void Member(std::string_view key, const tJson& value) {
    Console.Write(",");
    Data(key);
    Console.Write(":");
    Data(value);
  }

  void Head(const tRunFacts& facts) {
    const bool ru = Rendering.Language() == tLanguage::Ru;
    Console.Write(std::string("<!DOCTYPE html>\n<html lang=\"") + (ru ? "ru" : "en") +
                  "\">\n<head>\n<meta charset=\"utf-8\">\n"
                  "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
                  Policy() +
                  "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                  "<title>evcheck: " +
                  HtmlText(Folder) + "</title>\n<style>");
    Console.Write(PageStyle().Text);
    Console.Write(
        "</style>\n</head>\n<body>\n<script type=\"application/json\" id=\"evcheck-data\">{");
    Data("version");
    Console.Write(":");
    Data(facts.Version);
    Member("folder", Folder);
    Member("lang", ru ? "ru" : "en");
    Member("encoding", EncodingName());
    Console.Write(",");
    // Written by hand because the array is left open: its elements arrive one at a time through
    // Finding.
    Data("findings");
    Console.Write(":[");
  }

  std::string_view EncodingName() const {
    switch (Rendering.Encoding()) {
      case tScriptEncoding::Cp1251:
        return "cp1251";
      case tScriptEncoding::Utf8:
        return "utf8";
      case tScriptEncoding::Cp1252:
        break;
    }
    return "cp1252";
  }

  tJson FindingData(const tFinding& finding) const {
    const bool columns = finding.Line > 0 && finding.Column > 0;
    tJson object = {
        {"rule", finding.Rule->Text->Id},
        {"severity", SeverityName(finding.Rule->Severity)},
        {"file", finding.File.empty() ? tJson(nullptr) : tJson(Rendering.Script(finding.File))},
        {"line", Nullable(finding.Line, finding.Line > 0)},
        {"column", Nullable(finding.Column, columns)},
        {"endLine", Nullable(finding.EndLine, columns)},
        {"endColumn", Nullable(finding.EndColumn, columns)}};
    // Present only for a finding that has an event, unlike the members above, which are null when
    // unknown.
    if (finding.Event) object["event"] = *finding.Event;
    object["message"] = finding.Message;
    const tFinding::tRelated& related = finding.Related;
    if (!related.File.empty())
      object["related"] = {{"file", Rendering.Script(related.File)},
                           {"line", Nullable(related.Range.Line, related.Range.Line > 0)},
                           {"message", related.Message}};
    return object;
  }

  // How many sections have a finding among those reported.
  int64_t SectionsWithFindings() const {
    int64_t count = 0;
    // Sums the leading flags, one per section, and so relies on the sections' rules standing at
    // the start of Rules(). A section with five findings counts once.
    for (std::size_t i = 0; i < Sections().size(); ++i) count += RuleSeen[i];
    return count;
  }

  std::vector<const tRule*> RulesSeen() const {
    std::vector<const tRule*> rules;
    for (std::size_t i = 0; i < RuleSeen.size(); ++i)
      if (RuleSeen[i]) rules.push_back(&Rules()[i]);
    return rules;
  }

  void Markup(const tCounts& counts) {
    // Paired by index with kSummaryCounts, so the two must keep the same order and length.
    const int64_t figures[] = {counts.Events, counts.EventErrors, counts.CanHappen,
                               SectionsWithFindings()};
    // Escaped once and used twice, in the quoted title attribute and as text.
    const std::string folder = HtmlText(Folder);
    std::string markup = "<header><h1>evcheck</h1><p id=\"folder\" title=\"" + folder + "\">" +
                         folder + "</p></header>\n<section id=\"summary\">";
    for (std::size_t i = 0; i < std::size(kSummaryCounts); ++i)
      markup += "<div class=\"count\"><span data-count=\"" + std::string(kSummaryCounts[i]) +
                "\">" + std::to_string(figures[i]) + "</span><span data-label=\"" +
                std::string(kSummaryCounts[i]) + "\"></span></div>";
    markup += "</section>\n<main id=\"app\"></main>\n<noscript>";
    markup += Rendering.Language() == tLanguage::Ru
                  ? "Чтобы показать находки, странице нужен JavaScript."
                  : "The page needs JavaScript to show the findings.";
    markup += "</noscript>\n<script>";
    Console.Write(markup);
    // An inline script runs as soon as the browser reaches it, so the data and the elements come
    // earlier in the page. Each text is written alone between its tags to keep its hash valid.
    Console.Write(GraphScript().Text);
    Console.Write("</script>\n<script>");
    Console.Write(ReportScript().Text);
    Console.Write("</script>\n</body>\n</html>\n");
  }
};

tHtmlWriter::tHtmlWriter(tConsole& console, const tRunFacts& facts, const tTextRendering& rendering,
                         const tModSource& source)
    : state_(std::make_unique<tState>(console, facts, rendering, source)) {
  state_->Head(facts);
}

// Defined here, where tState is complete, as the unique_ptr needs that to delete it.
tHtmlWriter::~tHtmlWriter() = default;

void tHtmlWriter::Events(const tEventCollection& events, std::span<const tSetAsideEvent> setAside,
                         const tNameTexts& names) {
  state_->Events = EventsData(events, setAside, names, state_->Rendering);
}

void tHtmlWriter::Finding(const tFinding& finding) {
  tState& state = *state_;
  // The comma goes before every finding but the first, as it is not known while streaming which
  // one is last.
  if (!state.FirstFinding) state.Console.Write(",");
  state.FirstFinding = false;
  state.Data(state.FindingData(finding));
  // finding.Rule must point into Rules(), or the difference is no valid index.
  state.RuleSeen[finding.Rule - Rules().data()] = true;
  // Only noted here; a finding without a file or line has no source to show.
  if (!finding.File.empty() && finding.Line > 0)
    state.Excerpts.Want(finding.File, finding.Line, finding.EndLine);
}

void tHtmlWriter::End(const tCounts& counts, bool completed) {
  tState& state = *state_;
  state.Console.Write("]");
  state.Member("completed", completed);
  tJson countsData = CountsJson(counts, state.KeptGoing, state.Rendering);
  // Added to the shared counts for this page, with the same figure that the summary shows.
  countsData["sections"] = state.SectionsWithFindings();
  state.Member("counts", countsData);
  state.Member("rules", RulesData(state.RulesSeen(), state.Rendering));
  // Read only now, when the wanted lines of all findings are known.
  state.Member("excerpts", state.Excerpts.Read(state.Source, state.Rendering));
  state.Member("events", state.Events.Events);
  state.Member("edges", state.Events.Edges);
  state.Console.Write("}</script>\n");
  state.Markup(counts);
}
