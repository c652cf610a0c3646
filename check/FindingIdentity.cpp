#include "check/FindingIdentity.h"

#include <variant>

namespace {

constexpr uint64_t kFnvOffset = 14695981039346656037ull, kFnvPrime = 1099511628211ull;
constexpr char kHexDigits[] = "0123456789abcdef";

void Mix(uint64_t& hash, uint64_t byte) {
  hash = (hash ^ byte) * kFnvPrime;
}

// A number as eight bytes, low first: the same on every platform.
void MixNumber(uint64_t& hash, uint64_t number) {
  for (int i = 0; i < 8; ++i, number >>= 8) Mix(hash, number & 0xFF);
}

// A text after its length, so that no two lists of texts mix alike.
void MixText(uint64_t& hash, std::string_view text) {
  MixNumber(hash, text.size());
  for (char c : text) Mix(hash, static_cast<unsigned char>(c));
}

}  // namespace

uint64_t tFindingIdentities::Next(std::string_view ruleId, std::string_view file,
                                  std::optional<int32_t> event, std::string_view key) {
  uint64_t hash = kFnvOffset;
  MixText(hash, ruleId);
  MixText(hash, file);
  Mix(hash, event.has_value());
  MixNumber(hash, static_cast<uint32_t>(event.value_or(0)));
  MixText(hash, key);
  // A finding about an event is the only one with its parts: the event set
  // holds one event of an id, and each rule tells a finding of an event
  // once. Only the others are counted, so that hundreds of thousands of
  // section hits take no memory here.
  const uint32_t rank = event ? 0 : seen_[hash]++;
  MixNumber(hash, rank);
  return hash;
}

std::string ErrorKey(const ESException& error) {
  if (error.Text == nullptr) return {};
  const tPositionArgs position = PositionArgsOf(error.Text->Ru);
  std::string key;
  for (std::size_t i = 0; i < error.Args.size(); ++i) {
    const bool place = (position.File >= 0 && (i == static_cast<std::size_t>(position.File) ||
                                               i == static_cast<std::size_t>(position.File) + 1)) ||
                       (position.Trailing && i + 1 == error.Args.size());
    if (place) continue;
    if (!key.empty()) key += '\x1f';
    if (const int64_t* number = std::get_if<int64_t>(&error.Args[i]))
      key += std::to_string(*number);
    else
      key += std::get<std::string>(error.Args[i]);
  }
  return key;
}

std::string FingerprintText(uint64_t fingerprint) {
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, fingerprint >>= 4) text[i] = kHexDigits[fingerprint & 15];
  return text;
}

std::optional<uint64_t> ParseFingerprint(std::string_view text) {
  if (text.size() != 16) return std::nullopt;
  uint64_t fingerprint = 0;
  for (char c : text) {
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return std::nullopt;
    fingerprint = fingerprint << 4 | static_cast<uint64_t>(digit);
  }
  return fingerprint;
}
