// Arbitrary bytes as a script file: read into blocks whole and line by line,
// each top-level block built into an event, everything freed. Errors of the script are
// exceptions of the checker and expected; anything else (a crash, a leak, a
// sanitizer report, another exception) is a bug.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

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

// Like the event loader: a faulty event is dropped and the next one built.
void BuildEvent(const tBlock& block) {
  try {
    tEvent event(block);
  } catch (const ESException&) {
  }
}

}  // namespace

// What a reading saw: its top-level blocks (key, value, line) and the
// message of the error it ended with.
struct Reading {
  std::vector<std::tuple<std::string, std::string, int32_t>> blocks;
  std::string error;

  void See(const tBlock& block) {
    blocks.emplace_back(block.Key, block.Value, block.Line);
    BuildEvent(block);
  }
};

// Every input is read both ways, whole, as small files are, and line by
// line, as files too big to keep whole are, and both must agree.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static FuzzFile file;
  const std::string& path = file.Write(data, size);
  const std::string name = "Events\\input.txt";
  Reading whole, byLines;
  try {
    auto blocks = ParseBlockFile(name, path);
    for (const tBlock& block : *blocks) whole.See(block);
  } catch (const ESException& e) {
    whole.error = e.Message;
  }
  try {
    VisitBlocks(
        name, path, [&](const tBlock& block) { byLines.See(block); }, 0);
  } catch (const ESException& e) {
    byLines.error = e.Message;
    byLines.blocks.clear();  // a file that fails leaves nothing behind
  }
  if (whole.error != byLines.error || whole.blocks != byLines.blocks) abort();
  return 0;
}
