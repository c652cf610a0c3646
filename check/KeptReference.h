#pragma once
// The reference data of one mod kept from one run to the next (an editor
// re-checking as files change) while country.csv and text.csv are what they
// were: a run given it reads them again only when their stamps or bytes
// changed, and tells the progress of the load it takes over as it was told.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "library/Platform.h"
#include "reference/CfgParse.h"
#include "reference/ModSource.h"

class tKeptReference {
 public:
  // The reference data of the mod in source, loaded as LoadReferenceData
  // does, or the one kept when its tables are unchanged; it lives until the
  // next Load or Clear. Raises what the load raises, keeping nothing then.
  const tReferenceData& Load(const tModSource& source, tReferenceProgress& progress);
  // Tells the reference data of the last Load from every other this object
  // kept.
  int64_t Version() const { return version_; }
  // Forgets the data: the next Load reads the tables.
  void Clear();

 private:
  // One table as the load read it.
  struct tTable {
    std::string Path;
    std::optional<platform::tFileStamp> Stamp;  // trusted to tell its bytes; none: compare them
    std::size_t Hash = 0;
    std::size_t Size = 0;
  };
  // A call of the progress of the load, to tell again.
  struct tCall {
    enum class tKind { Table, Tags, TextKeys, Nameless, Loaded } Kind;
    std::string Text, File;
    int64_t Number = 0;
  };
  class tRecorder;

  // The tables of source as they are now; nothing when one cannot be read.
  static std::optional<std::vector<tTable>> TablesOf(const tModSource& source,
                                                     const std::vector<tTable>& kept);
  void Replay(tReferenceProgress& progress) const;

  tReferenceData data_;
  std::vector<tTable> tables_;  // those of data_, when loaded
  std::vector<tCall> calls_;
  int64_t version_ = 0;
};
