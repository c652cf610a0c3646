// Figures for the script reader on generated scripts of 1 MB and 10 MB:
// tokenizing alone, the whole block tree, and a plain read of the same
// bytes for comparison. Files with LF-only and with CR LF line ends are
// measured, which end lines alike; the time per byte must stay the same at
// both sizes.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "library/Platform.h"
#include "script/FileParse.h"
#include "script/FileParser.h"

namespace {

constexpr int64_t kMegabyte = 1 << 20;

// Events in the shape of real ones, repeated up to the size, in groups small
// enough for a block list.
std::string MakeScript(int64_t size, const char* lineEnd) {
  constexpr int kGroup = 1000;
  const std::string end = lineEnd;
  std::string script;
  script.reserve(static_cast<std::size_t>(size) + 512);
  for (int id = 1; static_cast<int64_t>(script.size()) < size; ++id) {
    const std::string n = std::to_string(id);
    if (id % kGroup == 1) script += "group = {" + end;
    script += "event = {" + end + "\tid = " + n + end + "\tcountry = ENG" + end +
              "\ttrigger = { and = { event = " + n + " not = { atwar = yes } } }" + end +
              "\tname = \"EVT_" + n + "_NAME\"" + end +
              "\tdate = { day = 1 month = may year = 1500 }" + end +
              "\taction_a = { name = \"ACTION_" + n +
              " A\" command = { type = stability value = 1 } }" + end + "}" + end;
    if (id % kGroup == 0) script += "}" + end;
  }
  return script + "}" + end;
}

class ScriptFiles {
 public:
  ScriptFiles() {
    char pattern[] = "/tmp/evcheck-bench-XXXXXX";
    if (mkdtemp(pattern) != nullptr) dir_ = pattern;
  }
  ~ScriptFiles() {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  // The file of the given size and line ends, written on first use.
  const std::string& Path(int64_t size, bool crlf) {
    auto key = std::make_pair(size, crlf);
    auto found = paths_.find(key);
    if (found != paths_.end()) return found->second;
    std::string path = dir_ + "/s" + std::to_string(size) + (crlf ? "crlf" : "lf") + ".txt";
    std::ofstream(path, std::ios::binary) << MakeScript(size, crlf ? "\r\n" : "\n");
    return paths_[key] = path;
  }

 private:
  std::string dir_;
  std::map<std::pair<int64_t, bool>, std::string> paths_;
};

ScriptFiles& Files() {
  static ScriptFiles files;
  return files;
}

void Tokenize(benchmark::State& state) {
  const std::string& path = Files().Path(state.range(0) * kMegabyte, state.range(1) != 0);
  int64_t elements = 0;
  for (auto _ : state) {
    tFileParser parser(path, path);
    while (parser.CurKind() != ElemKind::EndOfFile) {
      parser.Next();
      ++elements;
    }
    benchmark::DoNotOptimize(parser.LineNo());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * kMegabyte);
  state.counters["elements"] =
      benchmark::Counter(static_cast<double>(elements) / static_cast<double>(state.iterations()));
}

void ParseBlocks(benchmark::State& state) {
  const std::string& path = Files().Path(state.range(0) * kMegabyte, state.range(1) != 0);
  for (auto _ : state) {
    auto blocks = ParseBlockFile(path);
    benchmark::DoNotOptimize(blocks->Count());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * kMegabyte);
}

// What reading the bytes costs, as a yardstick for the two above.
void ReadBytes(benchmark::State& state) {
  const std::string& path = Files().Path(state.range(0) * kMegabyte, state.range(1) != 0);
  std::string buffer(64 * 1024, '\0');
  for (auto _ : state) {
    platform::FileHandle file = platform::OpenSharedRead(path);
    while (platform::ReadFile(file, buffer.data(), buffer.size()) > 0) {
    }
    platform::CloseFile(file);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * kMegabyte);
}

// Sizes in megabytes; the second argument is 1 for CR LF line ends, 0 for LF only.
void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"MB", "crlf"})->Unit(benchmark::kMillisecond);
  for (int crlf : {0, 1})
    for (int mb : {1, 10}) b->Args({mb, crlf});
}

BENCHMARK(Tokenize)->Apply(Sizes);
BENCHMARK(ParseBlocks)->Apply(Sizes);
BENCHMARK(ReadBytes)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
