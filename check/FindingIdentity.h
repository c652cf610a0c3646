#pragma once
// What a finding is across runs of a mod that changes: its rule, its file,
// the event it is about, what its message names (the arguments as the
// script or the tables have them: neither its place nor the words of a
// language), and its rank among the findings of the run that share all of
// these. Lines that move and the language asked for leave it as it is, so
// that a baseline written in one run still names the findings of the next.
//
// A fingerprint is a 64-bit FNV-1a hash of that identity, written as 16
// lower-case hexadecimal digits.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "library/Errors.h"

// The fingerprints of the findings a baseline holds.
using tFingerprints = std::unordered_set<uint64_t>;

class tFindingIdentities {
 public:
  // The fingerprint of the next finding with these parts, in the order of
  // the run; event is nullopt for a finding about no one event.
  uint64_t Next(std::string_view ruleId, std::string_view file, std::optional<int32_t> event,
                std::string_view key);

 private:
  // The findings about no one event so far, by the hash of the parts they share.
  std::unordered_map<uint64_t, uint32_t> seen_;
};

// The arguments of an error's message as its key: strings as raised,
// numbers in decimal, separated by a unit separator (1F hexadecimal); the
// file and line of its place left out. Empty for an error that keeps no
// arguments.
std::string ErrorKey(const ESException& error);

std::string FingerprintText(uint64_t fingerprint);
// The fingerprint of 16 lower-case hexadecimal digits; nullopt for anything else.
std::optional<uint64_t> ParseFingerprint(std::string_view text);
