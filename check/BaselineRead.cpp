/*
 * Turns a baseline file into a set of fingerprints or a sentence saying why it cannot.
 * ReadBaseline loads the whole file through the platform layer and hands the text to
 * ParseBaseline, which checks the layout from the outside in: JSON, object, version, array,
 * entries. Nothing is thrown for malformed JSON; a failure comes back as a filled Problem with an
 * empty Known.
 */
#include "check/BaselineRead.h"

#include <optional>

#include "check/JsonStream.h"
#include "library/Platform.h"

namespace {

// Far more than the findings of any mod take; a larger file is no baseline.
constexpr int64_t kMaxBaselineSize = int64_t{512} << 20;

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

// The whole file; nullopt with a problem when it cannot be read.
std::optional<std::string> ReadWhole(const std::string& path, std::string& problem) {
  const platform::FileHandle file = platform::OpenSharedRead(path);
  auto fail = [&](const std::string& why) {
    problem = "cannot read the baseline " + Quoted(path) + ": " + why;
    return std::nullopt;
  };
  if (file == platform::kNoFile) return fail(platform::OsErrorMessage(platform::LastOsError()));
  std::string text;
  const int64_t size = platform::FileSize(file);
  // Refuses an oversized file before reading any of it. Exactly 512 MiB still passes, and the
  // shift by 20 turns the byte limit back into 512 for the message.
  if (size > kMaxBaselineSize) {
    platform::CloseFile(file);
    return fail("it is larger than " + std::to_string(kMaxBaselineSize >> 20) + " MiB");
  }
  char buffer[64 * 1024];
  for (;;) {
    const int64_t read = platform::ReadFile(file, buffer, sizeof buffer);
    if (read < 0) {
      // Fetched before the file is closed, since closing may replace the last error.
      const int32_t error = platform::LastOsError();
      platform::CloseFile(file);
      return fail(platform::OsErrorMessage(error));
    }
    if (read == 0) break;
    text.append(buffer, static_cast<std::size_t>(read));
    // Checked again on the bytes really read, as the file can grow after its size was taken.
    if (static_cast<int64_t>(text.size()) > kMaxBaselineSize) {
      platform::CloseFile(file);
      return fail("it is larger than " + std::to_string(kMaxBaselineSize >> 20) + " MiB");
    }
  }
  platform::CloseFile(file);
  return text;
}

}  // namespace

tBaselineRead ReadBaseline(const std::string& path) {
  tBaselineRead read;
  const std::optional<std::string> text = ReadWhole(path, read.Problem);
  return text ? ParseBaseline(*text, path) : read;
}

tBaselineRead ParseBaseline(std::string_view text, const std::string& name) {
  tBaselineRead read;
  auto fail = [&](const std::string& why) {
    // Entries before the bad one are already in the set: if the third fails, the first two must go
    // too, so that no partial baseline is used.
    read.Known.clear();
    read.Problem = "the baseline " + Quoted(name) + " is not an evcheck baseline: " + why;
    return read;
  };
  // With exceptions turned off, bad input yields a discarded value, which the next line tests.
  const tJson document = tJson::parse(text, nullptr, false);
  if (document.is_discarded()) return fail("it is not JSON");
  if (!document.is_object()) return fail("it is not a JSON object");
  const auto version = document.find("version");
  // The type is tested before the value, so 1.0 or "1" is refused although it resembles the layout
  // number.
  if (version == document.end() || !version->is_number_integer() || *version != kBaselineLayout)
    return fail("its \"version\" is not " + std::to_string(kBaselineLayout));
  const auto findings = document.find("findings");
  // An empty array is accepted and gives an empty set without a problem.
  if (findings == document.end() || !findings->is_array())
    return fail("it has no \"findings\" array");
  for (std::size_t i = 0; i < findings->size(); ++i) {
    const tJson& entry = (*findings)[i];
    // Counted from 1 for the reader: index 0 is "finding 1".
    const std::string where = "finding " + std::to_string(i + 1);
    if (!entry.is_object()) return fail(where + " is not an object");
    const auto fingerprint = entry.find("fingerprint");
    std::optional<uint64_t> parsed;
    if (fingerprint != entry.end() && fingerprint->is_string())
      parsed = ParseFingerprint(fingerprint->get_ref<const std::string&>());
    if (!parsed) return fail(where + " has no \"fingerprint\" of 16 hexadecimal digits");
    read.Known.insert(*parsed);
  }
  return read;
}
