/*
 * Turns the findings of a run into the lines of the report. Progress, counts and errors go to the
 * console as they are reported, while section hits are gathered per section and written by
 * SectionsDone. Small chained helpers write one part of a line each; words, script bytes, line
 * ends and errors pass through the style, and numbers and plain ASCII go straight to the console.
 * One scratch string is shared by these helpers and by the methods that compose whole lines, so a
 * method that is building a line in it must not call Word or Script until that line has been used.
 */
#include "check/ReportPrinter.h"

#include <algorithm>
#include <charconv>

#include "check/CheckMessages.h"
#include "check/rules/Sections.h"
#include "library/Cp866.h"
#include "library/Format.h"

namespace {

// The style has no state of its own, so one constant object can serve every printer.
class tExactStyle : public tReportStyle {
 public:
  void AppendWord(const tMessage& text, std::string& out) const override { out += text.Ru; }
  // Control characters of a mod's text must not reach the terminal.
  void AppendScript(std::string_view bytes, bool ansi, std::string& out) const override {
    // The conversion comes before the filter, so that AppendPrintable judges the bytes that will
    // really be written. Text not marked as ANSI goes to the filter with its bytes unconverted.
    AppendPrintable(out, ansi ? Cp1251ToCp866(bytes) : bytes);
  }
  std::string_view LineEnd() const override { return tConsole::LineEnd; }
  void ShowError(const ESException& error, tConsole& console) const override {
    ::ShowError(error, console);
  }
};

// Appends to a string, where Number writes to the console. The longest 64-bit number takes 20
// characters with its sign, so 24 are enough.
void AppendNumber(std::string& out, int64_t number) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

}  // namespace

// The object is created on the first call and lives until the program ends, so a printer may keep
// the reference.
const tReportStyle& ExactReportStyle() {
  static const tExactStyle style;
  return style;
}

// The console and the style are held by reference and must outlive the printer. There is one
// listing per section from the start, so a section index is valid for both Sections() and
// listings_.
tReportPrinter::tReportPrinter(tConsole& console, const tReportStyle& style)
    : console_(console), style_(style), listings_(Sections().size()) {}

// Returns the printer so that the parts of a line can be chained and are written from left to
// right.
tReportPrinter& tReportPrinter::Word(const tMessage& text) {
  scratch_.clear();
  style_.AppendWord(text, scratch_);
  console_.Write(scratch_);
  return *this;
}

// Writes the bytes as not ANSI, so the exact style doesn't convert them. Text that is in the
// game's code page goes through AppendScript with true instead, as in UnusedSuppressions.
tReportPrinter& tReportPrinter::Script(std::string_view bytes) {
  scratch_.clear();
  style_.AppendScript(bytes, false, scratch_);
  console_.Write(scratch_);
  return *this;
}

tReportPrinter& tReportPrinter::Number(int64_t number) {
  console_.Write(number);
  return *this;
}

// Bypasses the style, so it is meant for plain ASCII punctuation that needs no conversion or
// filtering.
tReportPrinter& tReportPrinter::Text(std::string_view ascii) {
  console_.Write(ascii);
  return *this;
}

void tReportPrinter::EndLine() {
  console_.Write(style_.LineEnd());
}

void tReportPrinter::ReadingTable(std::string_view fileName) {
  Word(check_messages::kReading).Script(fileName).EndLine();
}

void tReportPrinter::TagsCounted(int64_t count) {
  Word(check_messages::kTagCount).Number(count).EndLine();
}

void tReportPrinter::TextKeysCounted(int64_t count) {
  Word(check_messages::kTextKeyCount).Number(count).EndLine();
}

void tReportPrinter::CountryWithoutName(std::string_view tag, std::string_view, int32_t) {
  Word(check_messages::kNamelessCountry).Script(tag).EndLine();
}

void tReportPrinter::ReferenceLoaded() {
  EndLine();
}

void tReportPrinter::ReadingEventFile(std::string_view name, std::string_view) {
  Word(check_messages::kReading).Text("\"").Script(name).Text("\" ");
  console_.Flush();  // so that a user sees progress on a large mod
}

void tReportPrinter::EventError(const ESException& error) {
  style_.ShowError(error, console_);
}

// Shown as an error that ends a run is, though this run goes on.
void tReportPrinter::EventFileFault(const ESException& error, bool) {
  style_.ShowError(error, console_);
}

void tReportPrinter::EventFileRead(int64_t eventsAdded) {
  Text("- ").Number(eventsAdded).Word(check_messages::kEventsOfFile).EndLine();
}

// The error line appears only when there were errors; the empty line that closes this part of the
// report is written either way.
void tReportPrinter::EventsLoaded(int64_t events, int64_t errors) {
  Word(check_messages::kEventCount).Number(events).EndLine();
  if (errors > 0) Word(check_messages::kErrorCount).Number(errors).EndLine();
  EndLine();
}

// One group line: the heading and "id, " for each event; then its total.
void tReportPrinter::PrintGroup(const tMessage& heading, const std::vector<const tEvent*>& events) {
  Word(heading);
  // The separator follows every id, the last one too: ids 3 and 8 give "3, 8, ". An empty group
  // leaves just the heading on its line.
  for (const tEvent* event : events) Number(event->Id).Text(", ");
  EndLine();
  Word(check_messages::kTotal).Number(static_cast<int64_t>(events.size())).EndLine();
}

// Prints how many events can happen and, only if that is fewer than all of them, the two groups
// that cannot, each with its own total, and then their sum. With 10 events of which 7 can happen,
// and groups of 2 and 1, the totals are 2, 1 and 3.
void tReportPrinter::Summary(const tReachability& summary) {
  Word(check_messages::kCanHappen).Number(summary.CanHappen).EndLine();
  if (summary.CanHappen >= summary.Events) return;
  Word(check_messages::kCannotHappen).EndLine();
  PrintGroup(check_messages::kUntriggered, summary.Untriggered);
  PrintGroup(check_messages::kTriggeredOnly, summary.TriggeredOnly);
  auto total = static_cast<int64_t>(summary.Untriggered.size() + summary.TriggeredOnly.size());
  Word(check_messages::kTotal).Number(total).EndLine();
  EndLine();
}

// Keeps a line whole within one piece and opens a new piece when the free room is too small. With
// 500 bytes free, a line of 600 goes to a new piece and the 500 stay unused. Pieces must be tested
// for emptiness first, because back() on an empty vector is undefined.
void tReportPrinter::Listing::Append(std::string_view line) {
  if (Pieces.empty() || Pieces.back().capacity() - Pieces.back().size() < line.size()) {
    Pieces.emplace_back();
    // Reserving the full size at once is what keeps the later appends from reallocating. A line
    // longer than kPieceSize gets a piece as large as itself.
    Pieces.back().reserve(std::max(kPieceSize, line.size()));
  }
  Pieces.back() += line;
}

// Only composes and stores the line; nothing reaches the console here, so hits of different
// sections may come in any mixture. Within a section the lines keep the order of the calls. Event
// 3 with detail "1, 2" becomes "3 (1, 2),", and event -4 without detail becomes "-4,".
void tReportPrinter::SectionHit(std::size_t section, const tEvent& event, const tFound&,
                                std::string_view detail) {
  scratch_.clear();
  AppendNumber(scratch_, event.Id);
  if (!detail.empty()) {
    scratch_ += " (";
    // The section's descriptor says whether its details are in the game's ANSI code page, and so
    // whether the exact style has to convert them.
    style_.AppendScript(detail, Sections()[section]->DetailIsAnsi, scratch_);
    scratch_ += ')';
  }
  scratch_ += ',';
  scratch_ += style_.LineEnd();
  Listing& listing = listings_[section];
  listing.Append(scratch_);
  ++listing.Total;
}

// To be called once, after the last hit: the listings are not emptied, so a second call would
// print them all again. Sections without hits are printed too, with a total of 0.
void tReportPrinter::SectionsDone() {
  for (std::size_t i = 0; i < listings_.size(); ++i) {
    Word(Sections()[i]->Text).Text(":").EndLine();
    // The pieces already contain their line ends and joined in order give the section's text, so
    // nothing is written between them.
    for (const std::string& piece : listings_[i].Pieces) console_.Write(piece);
    Word(check_messages::kTotal).Number(listings_[i].Total).EndLine();
    EndLine();
  }
}

// As a section is listed: what each names that silenced nothing and where
// it is, the file named as messages name files.
void tReportPrinter::UnusedSuppressions(std::span<const tUnusedSuppression> unused) {
  Word(check_messages::kUnusedSuppression).Text(":").EndLine();
  std::string where, file;
  // The pattern for the place is the same for each entry, so it is rendered once before the loop
  // and filled in with file and line each time.
  style_.AppendWord(check_messages::kWhere, where);
  for (const tUnusedSuppression& suppression : unused) {
    scratch_.clear();
    // A suppression without words is shown with the phrase for every rule; otherwise its own words
    // from the script are shown.
    if (suppression.Words.empty())
      style_.AppendWord(check_messages::kEveryRule, scratch_);
    else
      style_.AppendScript(suppression.Words, true, scratch_);
    file.clear();
    style_.AppendScript(suppression.File, true, file);
    // Done on the rendered copy, so the suppression itself keeps its path: Events/a.txt is shown
    // as Events\a.txt.
    std::replace(file.begin(), file.end(), '/', '\\');
    scratch_ += " - " + Format(where, {file, suppression.Line});
    console_.Write(scratch_);
    EndLine();
  }
  Word(check_messages::kTotal).Number(static_cast<int64_t>(unused.size())).EndLine();
  EndLine();
}

// The console is buffered, so the end of the report is pushed out here.
void tReportPrinter::RunCompleted() {
  console_.Flush();
}

void tReportPrinter::RunEnded(const ESException& error) {
  style_.ShowError(error, console_);
}
