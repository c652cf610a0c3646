/*
 * Passes the findings of a run to a writer as they come, after Write has given them their
 * fingerprint; section hits alone wait. SectionHit packs them as bytes into the pending_ entry of
 * their section, and SectionsDone unpacks and writes them section by section, whatever order they
 * came in. The packed records hold the address of their event, so the events must live until
 * SectionsDone returns. ReadingEventFile has to come before the findings of its file, whose path
 * PathOf looks up, and before EventFilesListed, which uses the count of files read.
 */
#include "check/FindingStream.h"

#include <algorithm>
#include <cstring>

#include "check/MachineDetails.h"
#include "check/WordHints.h"
#include "check/rules/Sections.h"
#include "library/Format.h"

tFindingStream::tFindingStream(const tTextRendering& rendering, tFindingWriter& writer)
    : rendering_(rendering), writer_(writer), pending_(Sections().size()) {}

void tFindingStream::CountryWithoutName(std::string_view tag, std::string_view countryFile,
                                        int32_t line) {
  tFinding finding{.Rule = RuleOf(check_messages::kCountryWithoutName),
                   .File = RelativePath(countryFile, rendering_.ModFolder()),
                   .Line = line,
                   .Event = std::nullopt,
                   .Detail = rendering_.Script(tag),
                   .Message = rendering_.Filled(check_messages::kCountryWithoutName, {tag}),
                   .Related = {}};
  Write(finding, tag);
}

// Findings about no one event are ranked in the order they pass here: a second one with the same
// rule, file and key gets another fingerprint. Rule must be set, as its id is part of the
// fingerprint.
void tFindingStream::Write(tFinding& finding, std::string_view key) {
  finding.Fingerprint = identities_.Next(finding.Rule->Text->Id, finding.File, finding.Event, key);
  writer_.Finding(finding);
}

tFinding UnusedSuppressionFinding(const tUnusedSuppression& unused,
                                  const tTextRendering& rendering) {
  const tMessage& text = check_messages::kUnusedSuppression;
  std::string detail = unused.Words.empty() ? rendering.Word(check_messages::kEveryRule)
                                            : rendering.Script(unused.Words);
  std::string message = rendering.Word(text) + " (" + detail + ")";
  return {.Rule = RuleOf(text),
          .File = unused.File,
          .Line = unused.Line,
          .Event = std::nullopt,
          .Detail = std::move(detail),
          .Message = std::move(message),
          .Related = {}};
}

void tFindingStream::ReadingEventFile(std::string_view name, std::string_view path) {
  ++counts_.FilesRead;
  paths_.emplace("Events\\" + std::string(name), std::string(path));
}

std::string tFindingStream::PathOf(std::string_view fileName) const {
  // The findings of one event, and of events that follow in id order, are
  // mostly in one file: the last file found is compared first.
  if (lastPath_ && lastPath_->first == fileName) return lastPath_->second;
  auto known = paths_.find(fileName);
  if (known == paths_.end()) return RelativePath(fileName, rendering_.ModFolder());
  lastPath_ = &*known;
  return known->second;
}

namespace {

// Sets the place of a finding: the range when it has columns, else the line.
void Place(tFinding& finding, const tTextRange& range, int32_t line) {
  if (!range.HasColumns()) {
    finding.Line = line;
    return;
  }
  finding.Line = range.Line;
  finding.Column = range.Column;
  finding.EndLine = range.EndLine;
  finding.EndColumn = range.EndColumn;
}

}  // namespace

void tFindingStream::WriteError(const ESException& error) {
  tFinding finding{
      .Rule = RuleOf(tTextRendering::ErrorKind(error)),
      .File = error.File.empty() ? std::string() : PathOf(error.File),
      .Event = std::nullopt,
      .Detail = {},
      .Message = rendering_.ErrorMessage(error) + WordHint(error, rendering_.Language()),
      .Related = {}};
  Place(finding, error.File.empty() ? tTextRange{} : error.Range, error.Line);
  // The key comes from the arguments of the error, so neither the word hint nor the language of
  // the message changes the fingerprint.
  Write(finding, ErrorKey(error));
}

void tFindingStream::EventError(const ESException& error) {
  WriteError(error);
}

void tFindingStream::EventFileFault(const ESException& error, bool cutShort) {
  WriteError(error);
  ++(cutShort ? counts_.FilesCutShort : counts_.FilesSkipped);
}

void tFindingStream::EventsLoaded(int64_t events, int64_t errors) {
  counts_.Events = events;
  counts_.EventErrors = errors;
}

void tFindingStream::WriteEventFinding(const tMessage& text, const tEvent& event,
                                       const tTextRange& range, std::string_view key,
                                       std::string detail, std::string message,
                                       tFinding::tRelated related) {
  tFinding finding{.Rule = RuleOf(text),
                   .File = PathOf(event.File),
                   .Event = event.Id,
                   .Detail = std::move(detail),
                   .Message = std::move(message),
                   .Related = std::move(related)};
  Place(finding, range, range.Line > 0 ? range.Line : event.Line);
  Write(finding, key);
}

// The key stays empty, as the rule and the event are enough to tell these findings apart.
void tFindingStream::Summary(const tReachability& summary) {
  counts_.CanHappen = summary.CanHappen;
  for (const tEvent* event : summary.Untriggered)
    WriteEventFinding(check_messages::kNeverTriggered, *event, event->Columns.On(event->Line), {},
                      {}, rendering_.Word(check_messages::kNeverTriggered));
  for (const tEvent* event : summary.TriggeredOnly)
    WriteEventFinding(check_messages::kTriggeredOnlyByImpossible, *event,
                      event->Columns.On(event->Line), {}, {},
                      rendering_.Word(check_messages::kTriggeredOnlyByImpossible));
}

namespace {

// Seven bits go in a byte, low ones first, with the high bit set while more follow: 300 becomes AC
// 02 hexadecimal, and numbers below 128 take one byte.
void AppendNumber(std::string& out, uint64_t number) {
  for (; number >= 0x80; number >>= 7) out += static_cast<char>(number | 0x80);
  out += static_cast<char>(number);
}

// Reads what AppendNumber wrote and moves at past it: AC 02 gives 44 + (2 << 7) = 300. The end of
// the piece is not checked, so at must stand at the start of a whole number.
uint64_t ReadNumber(const char*& at) {
  uint64_t number = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(*at++);
    number |= static_cast<uint64_t>(byte & 0x7F) << shift;
    if (byte < 0x80) return number;
  }
}

int32_t ReadInt32(const char*& at) {
  return static_cast<int32_t>(static_cast<uint32_t>(ReadNumber(at)));
}

}  // namespace

// Packs a hit as the address of the event, the four numbers of the range, the length of the detail
// and its bytes. SectionsDone reads them in this order, so a change here needs the same change
// there.
void tFindingStream::tPending::Append(const tEvent& event, const tTextRange& range,
                                      std::string_view detail) {
  Record.clear();
  const tEvent* address = &event;
  Record.append(reinterpret_cast<const char*>(&address), sizeof address);
  for (int32_t number : {range.Line, range.Column, range.EndLine, range.EndColumn})
    AppendNumber(Record, static_cast<uint32_t>(number));
  AppendNumber(Record, detail.size());
  Record += detail;
  // A record goes whole into one piece, and a piece is not filled past its capacity, so the string
  // never has to grow and copy its bytes. A record larger than kPieceSize gets a piece reserved
  // for its own size.
  if (Pieces.empty() || Pieces.back().capacity() - Pieces.back().size() < Record.size()) {
    Pieces.emplace_back();
    Pieces.back().reserve(std::max(kPieceSize, Record.size()));
  }
  Pieces.back() += Record;
}

void tFindingStream::SectionHit(std::size_t section, const tEvent& event, const tFound& found,
                                std::string_view detail) {
  pending_[section].Append(event, RangeOf(found), detail);
}

void tFindingStream::SectionsDone() {
  for (std::size_t section = 0; section < pending_.size(); ++section) {
    const tSection& of = *Sections()[section];
    for (const std::string& piece : pending_[section].Pieces) {
      for (const char* at = piece.data(); at != piece.data() + piece.size();) {
        const tEvent* event;
        // The address may lie at any offset in the piece, so it is copied out, not read through a
        // cast pointer.
        std::memcpy(&event, at, sizeof event);
        at += sizeof event;
        tTextRange range;
        range.Line = ReadInt32(at);
        range.Column = ReadInt32(at);
        range.EndLine = ReadInt32(at);
        range.EndColumn = ReadInt32(at);
        const std::size_t size = ReadNumber(at);
        const std::string_view detail(at, size);
        at += size;
        WriteSectionHit(of, *event, range, detail);
      }
    }
    // The bytes of a section are dropped before the next one is written, but not sooner: detail
    // points into them.
    pending_[section] = {};
  }
}

void tFindingStream::WriteSectionHit(const tSection& section, const tEvent& event,
                                     const tTextRange& range, std::string_view detail) {
  // With no events set aside the split is skipped. Otherwise WriteReferenceHit tells whether it
  // wrote the hit; on false the plain finding below is written.
  if (!setAside_.empty())
    if (const tMessage* setAsideText = SetAsideTextOf(section))
      if (WriteReferenceHit(section, *setAsideText, event, detail)) return;
  std::string shown = MachineDetail(section, event, detail, rendering_);
  std::string message = rendering_.Word(section.Text);
  if (!shown.empty()) message += " (" + shown + ")";
  WriteEventFinding(section.Text, event, range, detail, std::move(shown), std::move(message));
}

bool tFindingStream::WriteReferenceHit(const tSection& section, const tMessage& setAsideText,
                                       const tEvent& event, std::string_view detail) {
  const tReferenceSplit split = SplitReferences(section, event, detail, setAside_);
  if (split.SetAside.empty()) return false;
  for (const tReferenceSplit::tSetAsideReference& reference : split.SetAside) {
    tFinding::tRelated related = SetAsidePlace(*reference.Event);
    // This has to come before the next step, which puts another text in related.Message.
    std::string message = Format(rendering_.Word(setAsideText),
                                 {reference.Id, related.File, related.Range.Line, related.Message});
    related.Message =
        Format(rendering_.Word(check_messages::kRejectedHere), {reference.Id, related.Message});
    const std::string digits = std::to_string(reference.Id);
    // The id serves as the key: findings about an event get no rank, so two references from the
    // same event would share a fingerprint without it.
    WriteEventFinding(setAsideText, event, reference.At, digits, digits, std::move(message),
                      std::move(related));
  }
  // A hit with both kinds gives one finding for each reference set aside and one more for what is
  // missing.
  if (split.Missing.empty()) return true;
  std::string message = rendering_.Word(section.Text) + " (" + split.Missing + ")";
  WriteEventFinding(section.Text, event, split.MissingAt, split.Missing, split.Missing,
                    std::move(message));
  return true;
}

tFinding::tRelated tFindingStream::SetAsidePlace(const tSetAsideEvent& event) const {
  tFinding::tRelated related{.File = PathOf(event.File), .Range = event.Key.Range(), .Message = {}};
  if (!related.Range.HasColumns()) related.Range.Line = event.Key.Line;
  related.Message = WhyRejected(event, rendering_);
  return related;
}

void tFindingStream::EventFilesListed(std::span<const std::string> paths) {
  // This takes the files to be read in the order listed: with 5 listed and 3 read, the last 2 are
  // noted. The min keeps the start within the list if the count is larger.
  const std::size_t read = std::min(paths.size(), static_cast<std::size_t>(counts_.FilesRead));
  counts_.NotRead.assign(paths.begin() + static_cast<std::ptrdiff_t>(read), paths.end());
}

void tFindingStream::RunEnded(const ESException& error) {
  // The error must be the last finding before End: when a run did not complete, tFindingFilter
  // still passes on the last finding if it had dropped it. Hits still pending are not written
  // here.
  WriteError(error);
  writer_.End(counts_, false);
}
