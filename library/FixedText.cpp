/*
 * Overwrites the digits of a ready "dd/mm/yyyy" or "hh:nn:ss" text in place, leaving its
 * separators alone.
 */
#include "library/FixedText.h"

namespace {

void PutDigits(char* at, int value, int count) {
  // Filling from the right pads with zeros: 7 in two places gives "07".
  for (int i = count - 1; i >= 0; --i, value /= 10) at[i] = static_cast<char>('0' + value % 10);
}

}  // namespace

void StampDate(char* date, const platform::tLocalTime& moment) {
  PutDigits(date, moment.Day, 2);
  PutDigits(date + 3, moment.Month, 2);
  PutDigits(date + 6, moment.Year, 4);
}

void StampTime(char* time, const platform::tLocalTime& moment) {
  PutDigits(time, moment.Hour, 2);
  PutDigits(time + 3, moment.Minute, 2);
  PutDigits(time + 6, moment.Second, 2);
}
