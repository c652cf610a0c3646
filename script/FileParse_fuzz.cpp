// Arbitrary bytes as a script file: read into blocks, each top-level block
// built into an event, everything freed. Errors of the script are
// exceptions of the checker and expected; anything else (a crash, a leak, a
// sanitizer report, another exception) is a bug.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "library/Errors.h"
#include "model/Event.h"
#include "script/FileParse.h"

namespace {

// One file in a folder of its own, rewritten for every input; in memory
// where the system offers it, as a disk file costs more than the parse.
class FuzzFile {
 public:
  FuzzFile() {
    std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    pattern += "/evcheck-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) abort();
    dir_ = pattern;
    path_ = dir_ + "/input.txt";
  }
  ~FuzzFile() { std::filesystem::remove_all(dir_); }

  const std::string& Write(const uint8_t* data, std::size_t size) {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) abort();
    return path_;
  }

 private:
  std::string dir_;
  std::string path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static FuzzFile file;
  const std::string& path = file.Write(data, size);
  try {
    auto blocks = ParseBlockFile("Events\\input.txt", path);
    // Like the event loader: a faulty event is dropped and the next one built.
    for (const tBlock& block : *blocks) {
      try {
        tEvent event(block);
      } catch (const ESException&) {
      }
    }
  } catch (const ESException&) {
  }
  return 0;
}
