/*
 * Reads the country tags and the text keys of a mod from its two tables, line by line. ForEachLine
 * opens a table and hands each line to a callback, which picks out the fields between semicolons.
 * LoadReferenceData reads the tags first, because the text table then fills in the display names
 * of countries already known, and finally reports those left without one. The free functions at
 * the end read the text table afresh and do not touch the loaded data.
 */
#include "reference/CfgParse.h"

#include "library/Cp866.h"
#include "library/Errors.h"
#include "library/Streams.h"
#include "reference/ModFiles.h"
#include "reference/ModSource.h"
#include "reference/ReferenceMessages.h"

namespace {

constexpr std::string_view kCountryFile = "country.csv";
constexpr std::string_view kTextFile = "text.csv";

// Without characters of codes 0 to 32 at either end.
std::string_view Trimmed(std::string_view line) {
  // The cast is needed where char is signed: CP866 letters have codes above 127, would compare as
  // negative and be trimmed as blanks.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && blank(line.back())) line.remove_suffix(1);
  // Still a view into the caller's line, valid only as long as that text is unchanged.
  return line;
}

// Calls onLine with every line of a file of the mod folder, the name it was
// opened by and the line's number.
template <class OnLine>
void ForEachLine(const tModSource& source, std::string_view fileName, OnLine onLine) {
  const std::string name = ResolveEntryName(source, "", std::string(fileName), false);
  std::unique_ptr<tStream> stream = source.Open(name);
  // One buffer serves all lines, so a callback must copy whatever it keeps. The number counts
  // skipped lines too and matches the place in the file.
  std::string line;
  for (int32_t number = 1; stream->GetPos() < stream->GetSize(); ++number) {
    stream->ReadLine(line);
    onLine(line, name, number);
  }
}

// The name the table was opened by.
std::string LoadCountryTags(const tModSource& source, tCountryCollection& countries,
                            tReferenceProgress& progress) {
  progress.ReadingTable(kCountryFile);
  std::string opened;
  ForEachLine(source, kCountryFile,
              [&](const std::string& raw, const std::string& name, int32_t number) {
                opened = name;
                std::string line = UpperCase866(Trimmed(raw));
                // Only "XXX;..." names a tag; every other line is skipped without a word.
                if (line.find(';') != 3) return;
                std::string tag = line.substr(0, 3);
                // Leaves the callback for this line only; reading goes on, and tags after an END
                // line are still taken.
                if (tag == "END") return;
                auto record = std::make_unique<tCountryRec>(std::move(tag));
                record->Line = number;
                countries.Insert(record);  // a repeated tag: the first record stays
              });
  progress.TagsCounted(countries.Count());
  return opened;
}

// One line of text.csv: adds its key, and gives a known country its display text.
void ReadTextLine(const std::string& raw, tStrings& textKeys, tCountryCollection& countries,
                  std::string_view fileName, int32_t number) {
  std::string_view line = Trimmed(raw);
  // Without a '#' find gives npos and the whole line stays. The cut comes before the search for
  // semicolons, so "ABC#;x" counts as a line without one.
  line = line.substr(0, line.find('#'));
  if (line.empty()) return;
  std::size_t keyEnd = line.find(';');
  if (keyEnd == std::string_view::npos)
    Raise(EError::CreateFmt(reference_messages::kTextLineWithoutSemicolon, {raw})
              .At(fileName, number)
              .SetRaiseOptions(kLogOnRaise));
  std::string_view key = line.substr(0, keyEnd);
  textKeys.Add(key);
  // Every tag is three characters long: longer keys, the bulk of a large
  // table, need no upper-casing and no search.
  int16_t index;
  // The order of the tests matters: index has a usable value only after a successful search, and
  // it is read further down.
  if (key.size() != 3 || !countries.Search(UpperCase866(key), index)) return;
  std::string_view rest = line.substr(keyEnd + 1);
  std::size_t nameEnd = rest.find(';');
  // Only a country's line needs a second semicolon: for a known tag SWE, "SWE;Sweden" raises the
  // error, while a longer key passes with one.
  if (nameEnd == std::string_view::npos)
    Raise(EError::CreateFmt(reference_messages::kTextLineWithOneSemicolon, {raw})
              .At(fileName, number)
              .SetRaiseOptions(kLogOnRaise));
  countries.ItemAt(index)->DisplayName = rest.substr(0, nameEnd);  // a later line replaces it
}

// Must run after LoadCountryTags, since display names go only to countries already in the
// collection.
void LoadTextKeys(const tModSource& source, tStrings& textKeys, tCountryCollection& countries,
                  tReferenceProgress& progress) {
  progress.ReadingTable(kTextFile);
  ForEachLine(source, kTextFile,
              [&](const std::string& raw, const std::string& name, int32_t number) {
                ReadTextLine(raw, textKeys, countries, name, number);
              });
  progress.TextKeysCounted(textKeys.Count());
}

void ReportNamelessCountries(const tCountryCollection& countries, std::string_view countryFile,
                             tReferenceProgress& progress) {
  // A missing name is reported, not raised. The file and line passed on are those of the tag, not
  // of the text table.
  for (const tCountryRec& country : countries)
    if (country.DisplayName.empty())
      progress.CountryWithoutName(country.Tag, countryFile, country.Line);
  progress.ReferenceLoaded();
}

}  // namespace

// Does nothing once loaded; call FreeReferenceData first to read again. A load either completes or
// leaves nothing behind, even when a progress callback throws.
void tReferenceData::LoadReferenceData(const tModSource& source, tReferenceProgress& progress) {
  if (loaded_) return;
  try {
    countries_ = std::make_unique<tCountryCollection>();
    textKeys_ = std::make_unique<tStrings>();
    const std::string countryFile = LoadCountryTags(source, *countries_, progress);
    LoadTextKeys(source, *textKeys_, *countries_, progress);
    ReportNamelessCountries(*countries_, countryFile, progress);
    loaded_ = true;
  } catch (...) {
    FreeReferenceData();
    throw;
  }
}

// Also serves as the clean-up of a half-finished load, so it must cope with either pointer being
// null.
void tReferenceData::FreeReferenceData() {
  countries_.reset();
  textKeys_.reset();
  loaded_ = false;
}

// Resolves the names as ForEachLine does, country table first.
std::vector<std::string> ReferenceFilePaths(const tModSource& source) {
  return {ResolveEntryName(source, "", std::string(kCountryFile), false),
          ResolveEntryName(source, "", std::string(kTextFile), false)};
}

// The keys must be given in lower case, because the file's keys are lowered before the comparison.
// Keys that are not found are absent from the result.
std::unordered_map<std::string, std::string> TextsOfKeys(const tModSource& source,
                                                         const std::vector<std::string>& keys) {
  std::unordered_map<std::string, std::string> texts;
  if (keys.empty()) return texts;
  // The flag tells whether a key's text has been taken; a key listed twice gets one entry.
  std::unordered_map<std::string, bool> wanted;
  for (const std::string& key : keys) wanted.emplace(key, false);
  ForEachLine(source, kTextFile, [&](const std::string& raw, const std::string&, int32_t) {
    std::string_view line = Trimmed(raw);
    line = line.substr(0, line.find('#'));
    const std::size_t keyEnd = line.find(';');
    // Skipped here, where ReadTextLine would raise an error.
    if (keyEnd == std::string_view::npos) return;
    auto at = wanted.find(LowerCase866(line.substr(0, keyEnd)));
    if (at == wanted.end() || at->second) return;
    at->second = true;  // the first line of a key gives its text, as it gives the key
    std::string_view rest = line.substr(keyEnd + 1);
    // Without a second semicolon the text runs to the end of the line: "a;b" gives "b".
    texts.emplace(at->first, rest.substr(0, rest.find(';')));
  });
  return texts;
}

// Keeps repeated keys and their written case, in file order.
std::vector<tTextLine> TextLines(const tModSource& source) {
  std::vector<tTextLine> lines;
  ForEachLine(source, kTextFile, [&](const std::string& raw, const std::string&, int32_t number) {
    std::string_view line = Trimmed(raw);
    line = line.substr(0, line.find('#'));
    const std::size_t keyEnd = line.find(';');
    if (keyEnd == std::string_view::npos) return;
    std::string_view rest = line.substr(keyEnd + 1);
    lines.push_back(
        {std::string(line.substr(0, keyEnd)), std::string(rest.substr(0, rest.find(';'))), number});
  });
  return lines;
}
