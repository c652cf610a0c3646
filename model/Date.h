#pragma once
// A date of an event ("date", "deathdate"), built from its block.

#include <cstdint>
#include <string_view>

#include "library/Collections.h"
#include "script/Block.h"

// A "date" or "deathdate" block; 0 in a field means the part was not given.
class tDate : public tSObject {
 public:
  // Raises EError at the first fault of the block.
  explicit tDate(const tBlock& block);

  int32_t Day = 0;
  int32_t Month = 0;  // 1 to 12
  int32_t Year = 0;

 private:
  // part is the "day", "month" or "year" block of date.
  void ReadDay(const tBlock& part, const tBlock& date);
  void ReadMonth(const tBlock& part, const tBlock& date);
  void ReadYear(const tBlock& part, const tBlock& date);
};
