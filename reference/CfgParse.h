#pragma once
// The reference data: the known country tags with their display texts, and
// the known text keys.

#include <memory>
#include <string>
#include <string_view>

#include "library/Collections.h"
#include "library/Strings.h"

class tCountryRec : public tSObject {
 public:
  explicit tCountryRec(std::string tag) : Tag(std::move(tag)) {}
  std::string Tag;          // three characters, upper-cased
  std::string DisplayName;  // from text.csv; empty until a line for the tag is read
};

// Sorted by tag, byte by byte; one record per tag.
class tCountryCollection : public tSortedCollection<tCountryRec, std::string_view> {
 public:
  tCountryCollection() : tSortedCollection(100, 10) {}
  std::string_view KeyOf(const tCountryRec& item) const override { return item.Tag; }
  int Compare(const std::string_view& a, const std::string_view& b) const override {
    return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
  }
  bool Known(std::string_view tag) const {
    int16_t index;
    return Search(tag, index);
  }
};

struct ReferenceData {
  std::unique_ptr<tCountryCollection> Countries;
  std::unique_ptr<tStrings> TextKeys;
};

// Reads country.csv and text.csv from the current directory and prints their
// lines; raises the first stream or format error, leaving nothing loaded.
ReferenceData LoadReferenceData();
