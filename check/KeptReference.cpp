#include "check/KeptReference.h"

#include <functional>
#include <string_view>
#include <utility>

#include "library/Errors.h"

// Tells progress what a load tells it, and keeps a record of it.
class tKeptReference::tRecorder : public tReferenceProgress {
 public:
  tRecorder(tReferenceProgress& progress, std::vector<tCall>& calls)
      : progress_(progress), calls_(calls) {}

  void ReadingTable(std::string_view fileName) override {
    calls_.push_back({tCall::tKind::Table, std::string(fileName), {}, 0});
    progress_.ReadingTable(fileName);
  }
  void TagsCounted(int64_t count) override {
    calls_.push_back({tCall::tKind::Tags, {}, {}, count});
    progress_.TagsCounted(count);
  }
  void TextKeysCounted(int64_t count) override {
    calls_.push_back({tCall::tKind::TextKeys, {}, {}, count});
    progress_.TextKeysCounted(count);
  }
  void CountryWithoutName(std::string_view tag, std::string_view countryFile,
                          int32_t line) override {
    calls_.push_back({tCall::tKind::Nameless, std::string(tag), std::string(countryFile), line});
    progress_.CountryWithoutName(tag, countryFile, line);
  }
  void ReferenceLoaded() override {
    calls_.push_back({tCall::tKind::Loaded, {}, {}, 0});
    progress_.ReferenceLoaded();
  }

 private:
  tReferenceProgress& progress_;
  std::vector<tCall>& calls_;
};

void tKeptReference::Clear() {
  data_.FreeReferenceData();
  tables_.clear();
  calls_.clear();
}

std::optional<std::vector<tKeptReference::tTable>> tKeptReference::TablesOf(
    const tModSource& source, const std::vector<tTable>& kept) {
  std::vector<tTable> tables;
  // The names are resolved as the load resolves them; a table that cannot
  // be found or read is the load's to tell.
  try {
    for (std::string& path : ReferenceFilePaths(source)) {
      // Taken before the file is looked at: a write after it leaves a later time.
      const int64_t now = platform::FileTimeNow();
      std::optional<platform::tFileStamp> stamp = source.Stamp(path);
      tTable table{std::move(path), stamp, 0, 0};
      const tTable* before = tables.size() < kept.size() ? &kept[tables.size()] : nullptr;
      if (before && before->Path == table.Path && before->Stamp && before->Stamp == table.Stamp) {
        tables.push_back(*before);
        continue;
      }
      std::string bytes;
      source.Open(table.Path)->ReadToEnd(bytes);
      table.Hash = std::hash<std::string_view>{}(bytes);
      table.Size = bytes.size();
      // A stamp tells the bytes apart only when the file was last changed
      // longer ago than the system's times may lag or round.
      constexpr int64_t kSettled = 3'000'000'000;
      if (table.Stamp && table.Stamp->ChangeTime >= now - kSettled) table.Stamp.reset();
      tables.push_back(std::move(table));
    }
  } catch (const ESException&) {
    return std::nullopt;
  }
  return tables;
}

const tReferenceData& tKeptReference::Load(const tModSource& source, tReferenceProgress& progress) {
  std::optional<std::vector<tTable>> tables = TablesOf(source, tables_);
  auto same = [&] {
    if (!data_.ReferenceLoaded() || !tables || tables->size() != tables_.size()) return false;
    for (std::size_t i = 0; i < tables_.size(); ++i)
      if ((*tables)[i].Path != tables_[i].Path || (*tables)[i].Hash != tables_[i].Hash ||
          (*tables)[i].Size != tables_[i].Size)
        return false;
    return true;
  };
  if (same()) {
    tables_ = std::move(*tables);
    Replay(progress);
    return data_;
  }
  Clear();
  ++version_;
  tRecorder recorder(progress, calls_);
  try {
    data_.LoadReferenceData(source, recorder);
  } catch (...) {
    Clear();
    throw;
  }
  // Tables that could not be read before the load are none to compare
  // with: the next load reads them again.
  if (tables) tables_ = std::move(*tables);
  return data_;
}

void tKeptReference::Replay(tReferenceProgress& progress) const {
  for (const tCall& call : calls_) switch (call.Kind) {
      case tCall::tKind::Table:
        progress.ReadingTable(call.Text);
        break;
      case tCall::tKind::Tags:
        progress.TagsCounted(call.Number);
        break;
      case tCall::tKind::TextKeys:
        progress.TextKeysCounted(call.Number);
        break;
      case tCall::tKind::Nameless:
        progress.CountryWithoutName(call.Text, call.File, static_cast<int32_t>(call.Number));
        break;
      case tCall::tKind::Loaded:
        progress.ReferenceLoaded();
        break;
    }
}
