#pragma once
// The reference data: the known country tags with their display texts, and
// the known text keys, read from country.csv and text.csv.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "library/Collections.h"
#include "library/Strings.h"

class tModSource;

class tCountryRec : public tSObject {
 public:
  explicit tCountryRec(std::string tag) : Tag(std::move(tag)) {}
  std::string Tag;          // three characters, upper-cased
  std::string DisplayName;  // from text.csv; empty until a line for the tag is read
  int32_t Line = 0;         // of the tag in country.csv
};

// Sorted by tag, byte by byte; one record per tag.
class tCountryCollection : public tSortedCollection<tCountryRec, std::string_view> {
 public:
  tCountryCollection() : tSortedCollection(100, 10) {}
  std::string_view KeyOf(const tCountryRec& item) const override { return item.Tag; }
  int Compare(const std::string_view& a, const std::string_view& b) const override {
    int c = a.compare(b);
    return (c > 0) - (c < 0);
  }
};

// What loading the reference data tells as it goes, in this order: each
// table as it is opened and its count once read, then every country tag
// without a display text, then the end.
class tReferenceProgress {
 public:
  virtual ~tReferenceProgress() = default;
  virtual void ReadingTable(std::string_view fileName) = 0;
  virtual void TagsCounted(int64_t count) = 0;
  virtual void TextKeysCounted(int64_t count) = 0;
  // The tag's line in the country table, which is named as it was opened.
  virtual void CountryWithoutName(std::string_view tag, std::string_view countryFile,
                                  int32_t line) = 0;
  virtual void ReferenceLoaded() = 0;
};

// The reference data of one run. Either both tables are loaded or neither
// is: a load that fails frees what it built. Freed at the latest with the
// object.
class tReferenceData {
 public:
  // Reads country.csv, then text.csv, of the mod folder of source and tells
  // progress; does nothing when already loaded. Raises the first stream or
  // format error, leaving nothing loaded.
  void LoadReferenceData(const tModSource& source, tReferenceProgress& progress);
  void FreeReferenceData();

  bool ReferenceLoaded() const { return loaded_; }
  // Set exactly while loaded.
  const tCountryCollection* Countries() const { return countries_.get(); }
  const tStrings* TextKeys() const { return textKeys_.get(); }

 private:
  std::unique_ptr<tCountryCollection> countries_;
  std::unique_ptr<tStrings> textKeys_;
  bool loaded_ = false;
};

// The reference tables of the mod, as paths inside it, as the run opens them.
std::vector<std::string> ReferenceFilePaths(const tModSource& source);

// The texts that text.csv gives keys, for the keys asked for (lower-cased in
// code page 866): the second field of the key's first line, as script bytes.
// A key without a line is left out.
// Raises the file's stream error.
std::unordered_map<std::string, std::string> TextsOfKeys(const tModSource& source,
                                                         const std::vector<std::string>& keys);

// Every line of text.csv that gives a key, in file order: the key as
// written, the second field (empty when there is none) as script bytes,
// and the line's number. Lines without a ";" are left out. Raises the
// file's stream error.
struct tTextLine {
  std::string Key;
  std::string Text;
  int32_t Line = 0;
};
std::vector<tTextLine> TextLines(const tModSource& source);
