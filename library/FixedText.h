#pragma once
// Texts composed without allocating: for the leak report, which runs when
// an allocation would itself be a live block, and for signal handlers.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "library/Platform.h"

// A text composed without allocating.
template <std::size_t N>
class tFixedText {
 public:
  void Add(std::string_view text) {
    std::size_t n = text.size() < N - length_ ? text.size() : N - length_;
    if (n == 0) return;  // an empty text may have no bytes at all
    std::memcpy(bytes_ + length_, text.data(), n);
    length_ += n;
  }
  void Add(char c) { Add(std::string_view(&c, 1)); }
  void AddDecimal(int64_t value) {
    if (value < 0) Add('-');
    uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    AddDigits(magnitude, 10, 1);
  }
  // Upper-case hexadecimal, zero-padded to at least minimum digits.
  void AddHex(uint64_t value, int minimum) { AddDigits(value, 16, minimum); }
  void Clear() { length_ = 0; }
  std::string_view View() const { return {bytes_, length_}; }
  char* Data() { return bytes_; }

 private:
  void AddDigits(uint64_t value, unsigned base, int minimum) {
    char digits[24];
    int count = 0;
    do {
      digits[count++] = "0123456789ABCDEF"[value % base];
      value /= base;
    } while (value != 0);
    while (count < minimum && count < static_cast<int>(sizeof digits)) digits[count++] = '0';
    while (count > 0) Add(digits[--count]);
  }

  char bytes_[N];
  std::size_t length_ = 0;
};

// Overwrites the "dd/mm/yyyy" at date and the "hh:nn:ss" at time with moment.
void StampDate(char* date, const platform::tLocalTime& moment);
void StampTime(char* time, const platform::tLocalTime& moment);
