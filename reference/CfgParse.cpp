#include "reference/CfgParse.h"

#include "library/Console.h"
#include "library/Cp866.h"
#include "library/Errors.h"
#include "library/Streams.h"
#include "reference/ModFiles.h"

namespace {

constexpr std::string_view kCountryFile = "country.csv";
constexpr std::string_view kTextFile = "text.csv";

// Without characters of codes 0 to 32 at either end.
std::string_view Trimmed(std::string_view line) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && blank(line.back())) line.remove_suffix(1);
  return line;
}

// Calls onLine with every line of a file of the current directory.
template <class OnLine>
void ForEachLine(std::string_view fileName, OnLine onLine) {
  tDosStream stream(ResolveEntryName(".", std::string(fileName), false));
  std::string line;
  while (stream.GetPos() < stream.GetSize()) {
    stream.ReadLine(line);
    onLine(line);
  }
}

void LoadCountryTags(tCountryCollection& countries) {
  Console& out = Console::Out();
  out.Write(Ru<"Читается ">()).WriteLine(kCountryFile);
  ForEachLine(kCountryFile, [&](const std::string& raw) {
    std::string line = UpperCase866(Trimmed(raw));
    // Only "XXX;..." names a tag; every other line is skipped without a word.
    if (line.find(';') != 3) return;
    std::string tag = line.substr(0, 3);
    if (tag == "END") return;
    auto record = std::make_unique<tCountryRec>(std::move(tag));
    countries.Insert(record);  // a repeated tag: the first record stays
  });
  out.Write(Ru<"Всего тэгов - ">()).Write(int64_t{countries.Count()}).WriteLine();
}

// One line of text.csv: adds its key, and gives a known country its display text.
void ReadTextLine(const std::string& raw, tStrings& textKeys, tCountryCollection& countries) {
  std::string_view line = Trimmed(raw);
  line = line.substr(0, line.find('#'));
  if (line.empty()) return;
  std::size_t keyEnd = line.find(';');
  if (keyEnd == std::string_view::npos)
    Raise(EError::CreateFmt(Ru<"Странная строка - без \";\" в файле text.csv - \"%s\"">(), {raw})
              .SetRaiseOptions(1));
  std::string_view key = line.substr(0, keyEnd);
  textKeys.Add(key);
  // Every tag is three characters long: longer keys, the bulk of a large
  // table, need no upper-casing and no search.
  int16_t index;
  if (key.size() != 3 || !countries.Search(UpperCase866(key), index)) return;
  std::string_view rest = line.substr(keyEnd + 1);
  std::size_t nameEnd = rest.find(';');
  if (nameEnd == std::string_view::npos)
    Raise(
        EError::CreateFmt(Ru<"Странная строка - с одним \";\" в файле text.csv - \"%s\"">(), {raw})
            .SetRaiseOptions(1));
  countries.ItemAt(index)->DisplayName = rest.substr(0, nameEnd);  // a later line replaces it
}

void LoadTextKeys(tStrings& textKeys, tCountryCollection& countries) {
  Console& out = Console::Out();
  out.Write(Ru<"Читается ">()).WriteLine(kTextFile);
  ForEachLine(kTextFile, [&](const std::string& raw) { ReadTextLine(raw, textKeys, countries); });
  out.Write(Ru<"Всего строк - ">()).Write(int64_t{textKeys.Count()}).WriteLine();
}

void ReportNamelessCountries(const tCountryCollection& countries) {
  Console& out = Console::Out();
  for (const tCountryRec& country : countries)
    if (country.DisplayName.empty()) out.Write(Ru<"Страна без имени - ">()).WriteLine(country.Tag);
  out.WriteLine();
}

}  // namespace

void tReferenceData::LoadReferenceData() {
  if (loaded_) return;
  try {
    countries_ = std::make_unique<tCountryCollection>();
    textKeys_ = std::make_unique<tStrings>();
    LoadCountryTags(*countries_);
    LoadTextKeys(*textKeys_, *countries_);
    ReportNamelessCountries(*countries_);
    loaded_ = true;
  } catch (...) {
    FreeReferenceData();
    throw;
  }
}

void tReferenceData::FreeReferenceData() {
  countries_.reset();
  textKeys_.reset();
  loaded_ = false;
}
