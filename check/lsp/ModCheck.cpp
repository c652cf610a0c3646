#include "check/lsp/ModCheck.h"

#include <charconv>
#include <span>
#include <string_view>
#include <utility>

#include "check/FindingStream.h"
#include "check/RulePolicy.h"
#include "check/Run.h"
#include "check/config/ModConfig.h"
#include "check/lsp/JsonText.h"

namespace {

// The findings of a run as a list.
class tFindingCollector : public tFindingWriter {
 public:
  void Finding(const tFinding& finding) override { findings_.push_back(finding); }
  void End(const tCounts&, bool) override {}
  const std::vector<tFinding>& Findings() const { return findings_; }

 private:
  std::vector<tFinding> findings_;
};

// The findings of a run, with the syntax errors that cut an event file short
// told apart.
class tRecordedFindings : public tFindingCollector, public tFindingStream {
 public:
  explicit tRecordedFindings(const tTextRendering& rendering)
      : tFindingStream(rendering, static_cast<tFindingCollector&>(*this)) {}

  void EventFileFault(const ESException& error, bool cutShort) override {
    tFindingStream::EventFileFault(error, cutShort);
    if (cutShort) syntaxErrors_.push_back(Findings().size() - 1);
  }
  // Indexes into Findings().
  const std::vector<std::size_t>& SyntaxErrors() const { return syntaxErrors_; }

 private:
  std::vector<std::size_t> syntaxErrors_;
};

// The places that trigger each event that only events which cannot happen
// trigger, by the id of that event: they are what a reader of that finding
// looks at next.
using tTriggerPlaces = std::map<int32_t, std::vector<tFinding>>;

tEventSetUse GatherTriggerPlaces(const tRecordedFindings& findings, const std::string& folder,
                                 tTriggerPlaces& places) {
  return [&findings, &places, folder](const tEventCollection& events,
                                      std::span<const tSetAsideEvent>) {
    for (const tFinding& finding : findings.Findings())
      if (finding.Event && finding.Rule == RuleOf(check_messages::kTriggeredOnlyByImpossible))
        places[*finding.Event];
    if (places.empty()) return;
    for (int16_t index = 0; index < events.Count(); ++index) {
      const tEvent& event = *events.ItemAt(index);
      for (const tAction* action : event.Actions()) {
        if (action == nullptr) continue;
        for (const tCommand& command : action->Commands) {
          auto target = places.find(command.Number);
          if (!FiresEvent(command) || target == places.end()) continue;
          target->second.push_back(EventPlace(event, RangeOf(tFound(&command)), folder));
        }
      }
    }
  };
}

// The lines of the files that findings are on, read when first asked for.
class tFileLines {
 public:
  explicit tFileLines(const tModSource& source) : source_(source) {}

  // The bytes of a 1-based line without its line end; empty past the end.
  std::string_view Line(const std::string& path, int32_t line) {
    auto [file, added] = files_.try_emplace(path);
    if (added) Read(path, file->second);
    const std::vector<std::string_view>& lines = file->second.Lines;
    return line >= 1 && static_cast<std::size_t>(line) <= lines.size() ? lines[line - 1]
                                                                       : std::string_view();
  }

 private:
  struct tFile {
    std::string Bytes;
    std::vector<std::string_view> Lines;
  };

  void Read(const std::string& path, tFile& file) {
    try {
      source_.Open(path)->ReadToEnd(file.Bytes);
    } catch (const ESException&) {
      // A file gone since the run: its findings keep their byte columns.
    }
    std::string_view rest = file.Bytes;
    while (!rest.empty()) {
      std::size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      file.Lines.push_back(line);
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
  }

  const tModSource& source_;
  std::map<std::string, tFile> files_;
};

void AppendNumber(std::string& out, int64_t number) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

// Written in place: a check writes thousands of them.
void AppendPosition(std::string& out, const tUtf16Position& position) {
  out += "{\"line\":";
  AppendNumber(out, position.Line);
  out += ",\"character\":";
  AppendNumber(out, position.Character);
  out += '}';
}

void AppendRange(std::string& out, const tUtf16Range& range) {
  out += "\"range\":{\"start\":";
  AppendPosition(out, range.Start);
  out += ",\"end\":";
  AppendPosition(out, range.End);
  out += "}";
}

// A finding's range: its columns when it has them, else its whole line.
tUtf16Range RangeOf(const tFinding& finding, tScriptEncoding encoding, tFileLines& lines) {
  if (finding.Line <= 0) return {};
  const int64_t line = finding.Line - 1;
  if (finding.Column <= 0) return {{line, 0}, {line + 1, 0}};
  auto column = [&](int32_t onLine, int32_t byteColumn) -> int64_t {
    if (encoding != tScriptEncoding::Utf8) return byteColumn - 1;
    return Utf16Column(lines.Line(finding.File, onLine), byteColumn - 1, encoding);
  };
  return {{line, column(finding.Line, finding.Column)},
          {finding.EndLine - 1, column(finding.EndLine, finding.EndColumn)}};
}

// One diagnostic object, written out at once: a mod has thousands of them
// on every check, and only those of changed files are sent. related: the
// JSON text of its relatedInformation array, or empty.
void AppendDiagnostic(std::string& out, const tUtf16Range& range, int severity,
                      std::string_view message, std::string_view code, std::string_view href,
                      std::string_view related = {}) {
  out += out.empty() ? "[{" : ",{";
  AppendRange(out, range);
  out += ",\"severity\":";
  AppendNumber(out, severity);
  out += ",\"source\":\"evcheck\",\"message\":";
  AppendJsonString(out, message);
  if (!code.empty()) {
    out += ",\"code\":";
    AppendJsonString(out, code);
    if (!href.empty()) {
      out += ",\"codeDescription\":{\"href\":";
      AppendJsonString(out, href);
      out += "}";
    }
  }
  if (!related.empty()) out += ",\"relatedInformation\":" + std::string(related);
  out += "}";
}

std::string RelatedInformation(const std::vector<tFinding>& places, const tCheckSettings& settings,
                               tFileLines& lines) {
  std::string related;
  for (const tFinding& place : places) {
    related += related.empty() ? "[{\"location\":{\"uri\":" : ",{\"location\":{\"uri\":";
    AppendJsonString(related, settings.UriOf ? settings.UriOf(place.File) : place.File);
    related += ",";
    AppendRange(related, RangeOf(place, settings.Encoding, lines));
    related += "},\"message\":";
    const std::string id = std::to_string(place.Event.value_or(0));
    AppendJsonString(related, settings.Language == tLanguage::Ru
                                  ? "Триггерит событие " + id + ", которое не может случиться"
                                  : "Triggered by event " + id + ", which cannot happen");
    related += "}";
  }
  return related.empty() ? related : related + "]";
}

// The one place that explains a finding (the event a reference names).
std::string RelatedPlace(const tFinding::tRelated& place, const tCheckSettings& settings,
                         tFileLines& lines) {
  tFinding at{.Rule = nullptr, .File = place.File, .Line = place.Range.Line};
  if (place.Range.HasColumns()) {
    at.Column = place.Range.Column;
    at.EndLine = place.Range.EndLine;
    at.EndColumn = place.Range.EndColumn;
  }
  std::string related = "[{\"location\":{\"uri\":";
  AppendJsonString(related, settings.UriOf ? settings.UriOf(place.File) : place.File);
  related += ",";
  AppendRange(related, RangeOf(at, settings.Encoding, lines));
  related += "},\"message\":";
  AppendJsonString(related, place.Message);
  return related + "}]";
}

std::string_view UnencodableMessage(tLanguage language) {
  return language == tLanguage::Ru
             ? "Этого знака нет в кодовой странице мода: в файле он будет \"?\""
             : "The mod's code page has no such character: the file would hold \"?\" instead";
}

void AddFinding(tCheckOutcome& outcome, const tFinding& finding, const tCheckSettings& settings,
                tFileLines& lines, tModPolicy& policy, const tTriggerPlaces& triggers = {}) {
  if (!policy.Reports(finding)) return;
  if (finding.File.empty()) {
    outcome.RunWide.push_back(finding.Message);
    return;
  }
  bool warning = finding.Rule && finding.Rule->Severity == tSeverity::Warning;
  std::string_view code = finding.Rule ? finding.Rule->Text->Id : std::string_view();
  auto places = finding.Event ? triggers.find(*finding.Event) : triggers.end();
  std::string related =
      places != triggers.end() && finding.Rule == RuleOf(check_messages::kTriggeredOnlyByImpossible)
          ? RelatedInformation(places->second, settings, lines)
      : !finding.Related.File.empty() ? RelatedPlace(finding.Related, settings, lines)
                                      : std::string();
  AppendDiagnostic(outcome.Diagnostics[finding.File], RangeOf(finding, settings.Encoding, lines),
                   warning ? 2 : 1, finding.Message, code, settings.RulesHref, related);
}

// The index of the events of a check of source.
std::unique_ptr<tModIndex> IndexOf(const tEventCollection& events, const tModSource& source,
                                   tScriptEncoding encoding) {
  auto index = std::make_unique<tModIndex>();
  tFileLines lines(source);
  IndexEvents(
      events, source.Folder(),
      [&](const tFinding& place) {
        return tModPlace{place.File, RangeOf(place, encoding, lines)};
      },
      *index);
  return index;
}

}  // namespace

tModCheck::tModCheck(std::string folder) : folder_(std::move(folder)), disk_(folder_) {}

void tModCheck::SetBuffer(const std::string& path, tEncodedBuffer buffer) {
  buffers_[path].Text = std::move(buffer);
}

void tModCheck::DropBuffer(const std::string& path) {
  buffers_.erase(path);
}

void tModCheck::Forget() {
  results_.Clear();
  for (auto& [path, buffer] : buffers_) buffer.HadGood = false;
}

tCheckOutcome tModCheck::Run(const tCheckSettings& settings, bool places) {
  // Finding the places of every event costs a check a good part of its
  // time: they are gathered only for the editor features, which ask for
  // them; the last index stays, stale, for those that can do with it.
  indexFresh_ = false;
  const tTextRendering rendering(settings.Language, settings.Encoding, disk_.Folder());
  tRunOptions options;
  options.FilePolicy = tFilePolicy::KeepGoing;
  options.Files = &results_;

  tMemorySource current;
  for (const auto& [path, buffer] : buffers_) current.Put(path, buffer.Text.Bytes);
  const tOverlaySource currentMod(disk_, current);
  // Read again on every check, as it may have changed; a file with a
  // problem shows it and the mod is checked as if it had none.
  const tConfigReading config = ReadModConfig(currentMod);
  options.Vocabulary = config.Config.Vocabulary;
  tRecordedFindings first(rendering);
  tTriggerPlaces firstTriggers;
  std::unique_ptr<tModIndex> firstIndex;
  options.AfterSections = [&, triggers = GatherTriggerPlaces(first, disk_.Folder(), firstTriggers)](
                              const auto& events, auto setAside) {
    triggers(events, setAside);
    if (places) firstIndex = IndexOf(events, currentMod, settings.Encoding);
  };
  RunChecker(currentMod, first, options);

  // A buffer with a syntax error shows that error; the rest of the mod is
  // checked against the last version of it that had none, so that one
  // unclosed bracket does not make every event of the file missing.
  std::map<std::string, std::vector<std::size_t>> cut;
  for (std::size_t index : first.SyntaxErrors()) {
    const std::string& path = first.Findings()[index].File;
    auto buffer = buffers_.find(path);
    if (buffer != buffers_.end() && buffer->second.HadGood &&
        buffer->second.LastGood != buffer->second.Text.Bytes)
      cut[path].push_back(index);
  }
  for (auto& [path, buffer] : buffers_) {
    bool faulty = false;
    for (std::size_t index : first.SyntaxErrors()) faulty |= first.Findings()[index].File == path;
    if (faulty) continue;
    buffer.LastGood = buffer.Text.Bytes;
    buffer.HadGood = true;
  }

  // Navigation follows the check that the other files were checked with.
  auto keep = [&](std::unique_ptr<tModIndex>& index, const tRecordedFindings& findings,
                  const tModSource& source) {
    if (!index) return;
    IndexReasons(findings.Findings(), *index);
    IndexTables(source, *index, index_.get());
    index_ = std::move(index);
    indexFresh_ = true;
  };
  if (cut.empty()) keep(firstIndex, first, currentMod);
  tCheckOutcome outcome;
  tFileLines firstLines(currentMod);
  tModPolicy firstPolicy(currentMod, config.Config);
  if (cut.empty()) {
    for (const tFinding& finding : first.Findings())
      AddFinding(outcome, finding, settings, firstLines, firstPolicy, firstTriggers);
  } else {
    tMemorySource good;
    for (const auto& [path, buffer] : buffers_)
      good.Put(path, cut.contains(path) ? buffer.LastGood : buffer.Text.Bytes);
    const tOverlaySource goodMod(disk_, good);
    tRecordedFindings second(rendering);
    tTriggerPlaces secondTriggers;
    std::unique_ptr<tModIndex> secondIndex;
    options.AfterSections = [&, triggers =
                                    GatherTriggerPlaces(second, disk_.Folder(), secondTriggers)](
                                const auto& events, auto setAside) {
      triggers(events, setAside);
      if (places) secondIndex = IndexOf(events, goodMod, settings.Encoding);
    };
    RunChecker(goodMod, second, options);
    keep(secondIndex, second, goodMod);
    tFileLines secondLines(goodMod);
    tModPolicy secondPolicy(goodMod, config.Config);
    for (const tFinding& finding : second.Findings())
      if (!cut.contains(finding.File))
        AddFinding(outcome, finding, settings, secondLines, secondPolicy, secondTriggers);
    for (const auto& [path, indexes] : cut)
      for (std::size_t index : indexes)
        AddFinding(outcome, first.Findings()[index], settings, firstLines, firstPolicy);
  }
  if (!config.Problem.empty() && config.ProblemFile.empty()) {
    outcome.RunWide.push_back(config.Problem);
  } else if (!config.Problem.empty()) {
    const int64_t line = config.ProblemLine > 0 ? config.ProblemLine - 1 : 0;
    AppendDiagnostic(outcome.Diagnostics[config.ProblemFile], {{line, 0}, {line + 1, 0}}, 1,
                     config.ProblemWhat, {}, {});
  }
  for (const auto& [path, buffer] : buffers_)
    for (const tUtf16Range& range : buffer.Text.Unencodable)
      AppendDiagnostic(outcome.Diagnostics[path], range, 1, UnencodableMessage(settings.Language),
                       {}, {});
  for (auto& [path, list] : outcome.Diagnostics) list += "]";
  return outcome;
}

std::optional<int32_t> tModCheck::EventAt(const std::string& path, tUtf16Position position,
                                          const tCheckSettings&) const {
  if (!HasPlaces()) return std::nullopt;
  auto at = [&](const tModPlace& place) {
    return place.Path == path && RangeHolds(place.Range, position);
  };
  for (const tEventUse& use : index_->Uses)
    if (at(use.Place)) return use.To;
  for (const auto& [id, event] : index_->Events)
    if (at(event.Key)) return id;
  return std::nullopt;
}

std::optional<tModPlace> tModCheck::Definition(int32_t id, const tCheckSettings&) const {
  if (!HasPlaces()) return std::nullopt;
  auto found = index_->Events.find(id);
  if (found == index_->Events.end()) return std::nullopt;
  return found->second.Key;
}

std::vector<tModPlace> tModCheck::Uses(int32_t id, const tCheckSettings&) const {
  std::vector<tModPlace> uses;
  if (!HasPlaces()) return uses;
  for (const tEventUse& use : index_->Uses)
    if (use.To == id) uses.push_back(use.Place);
  return uses;
}
