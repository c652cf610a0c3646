#pragma once
// The report: what a run finds, written to a console as the lines of the
// report, in their order. The exact report writes the Russian texts and the
// script bytes as they are, with CR LF; other styles render them otherwise.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/CheckMessages.h"
#include "check/Findings.h"
#include "library/Console.h"
#include "library/Messages.h"

class tReportStyle {
 public:
  virtual ~tReportStyle() = default;
  virtual void AppendWord(const tMessage& text, std::string& out) const = 0;
  // Script bytes; ansi marks text in the game's ANSI code page, which the
  // exact report converts to code page 866.
  virtual void AppendScript(std::string_view bytes, bool ansi, std::string& out) const = 0;
  virtual std::string_view LineEnd() const = 0;
  // Shows an error and the empty line after it.
  virtual void ShowError(const ESException& error, tConsole& console) const = 0;
};

// The exact report.
const tReportStyle& ExactReportStyle();

class tReportPrinter : public tFindings {
 public:
  tReportPrinter(tConsole& console, const tReportStyle& style);

  void ReadingTable(std::string_view fileName) override;
  void TagsCounted(int64_t count) override;
  void TextKeysCounted(int64_t count) override;
  void CountryWithoutName(std::string_view tag, std::string_view countryFile,
                          int32_t line) override;
  void ReferenceLoaded() override;
  void ReadingEventFile(std::string_view name, std::string_view path) override;
  void EventError(const ESException& error) override;
  void EventFileFault(const ESException& error, bool cutShort) override;
  void EventFileRead(int64_t eventsAdded) override;
  void EventsLoaded(int64_t events, int64_t errors) override;
  void Summary(const tReachability& summary) override;
  void SectionHit(std::size_t section, const tEvent& event, const tFound& found,
                  std::string_view detail) override;
  void SectionsDone() override;
  void UnusedSuppressions(std::span<const tUnusedSuppression> unused) override;
  void RunCompleted() override;
  void RunEnded(const ESException& error) override;

 private:
  tReportPrinter& Word(const tMessage& text);
  tReportPrinter& Script(std::string_view bytes);
  tReportPrinter& Number(int64_t number);
  tReportPrinter& Text(std::string_view ascii);
  void EndLine();
  void PrintGroup(const tMessage& heading, const std::vector<const tEvent*>& events);

  // The lines of one section, composed as the rule answers and printed when
  // the section's turn comes. They are kept in pieces that never grow once
  // filled, so that a section of many megabytes is never moved to a larger
  // block, which for a moment would hold it twice.
  struct Listing {
    static constexpr std::size_t kPieceSize = 64 * 1024;
    void Append(std::string_view line);

    std::vector<std::string> Pieces;
    int64_t Total = 0;
  };

  tConsole& console_;
  const tReportStyle& style_;
  std::string scratch_;
  std::vector<Listing> listings_;  // one per section
};
