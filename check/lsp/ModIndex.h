#pragma once
// What the editor features know of the mod after a check: every event with
// the places of its key and of the commands and conditions that name
// events, why it cannot happen, and the lines of the country and text
// tables. A plain value, built by a check that a request asks for and kept
// by the mod's check until the next one.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "check/EventSet.h"
#include "check/FindingStream.h"
#include "check/lsp/BufferText.h"
#include "reference/ModSource.h"

// A place in a file of the mod, as editors count.
struct tModPlace {
  std::string Path;
  tUtf16Range Range;
};

// Whether range holds the position; a range of a whole line holds all of it.
bool RangeHolds(const tUtf16Range& range, tUtf16Position at);

struct tIndexedEvent {
  tModPlace Key;        // its "event" key
  std::string NameKey;  // its text keys as written, without quotes
  std::string DescKey;
  std::string Reason;       // why it cannot happen, as the check told it; empty when it can
  int32_t TriggeredBy = 0;  // the events with a "trigger" command that names it
};

// A command ("trigger", "sleepevent") or an "event" condition that names an event.
struct tEventUse {
  int32_t From = 0;  // the event it is part of
  int32_t To = 0;
  tModPlace Place;
};

// A line of country.csv or text.csv.
struct tTableLine {
  std::string Key;   // as written
  std::string Text;  // the display or key text, script bytes
  int32_t Line = 0;  // 1-based
};

struct tModIndex {
  std::map<int32_t, tIndexedEvent> Events;
  std::vector<tEventUse> Uses;  // in the order of the events they are part of
  std::string CountryFile;      // the tables, as paths in the mod
  std::string TextFile;
  std::map<std::string, tTableLine> Countries;  // by tag, upper-cased
  std::map<std::string, tTableLine> Texts;      // by key, lower-cased; the first line of each
  std::size_t TablesHash = 0;                   // of the bytes the tables were read from
};

// A place of script text of an event in the form of a finding: the event's
// file by its path in the mod folder, the line and columns of range.
tFinding EventPlace(const tEvent& event, const tTextRange& range, const std::string& folder);

// A place of the model, in the form of a finding, as editors count.
using tPlaceOf = std::function<tModPlace(const tFinding& place)>;

// The events of a check and what names them. folder: the mod's folder, to
// name files by their paths in it.
void IndexEvents(const tEventCollection& events, const std::string& folder, const tPlaceOf& placeOf,
                 tModIndex& index);
// Why events cannot happen, from the findings of the check.
void IndexReasons(const std::vector<tFinding>& findings, tModIndex& index);
// The tables of the mod; left empty when they cannot be read (the check
// tells why). Those of the last index are taken over when the files hold
// the bytes they were read from, which is nearly always.
void IndexTables(const tModSource& source, tModIndex& index, tModIndex* last);
