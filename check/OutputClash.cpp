#include "check/OutputClash.h"

#include <optional>

#include "check/RunInputs.h"
#include "library/Platform.h"

namespace {

// Where a path leads: the file there, or its folder and name when there is
// none yet.
struct tPlace {
  platform::tFileIdentity File;
  bool Exists = false;
  std::string Name;  // with no file there
  bool operator==(const tPlace&) const = default;
};

std::optional<tPlace> PlaceOf(const std::string& path) {
  tPlace place;
  if (platform::IdentifyFile(path, place.File)) {
    place.Exists = true;
    return place;
  }
  std::size_t separator = path.find_last_of(platform::PathSeparator() == '/' ? "/" : "/\\");
  std::string folder = separator == std::string::npos ? "." : path.substr(0, separator + 1);
  place.Name = path.substr(separator == std::string::npos ? 0 : separator + 1);
  if (!platform::IdentifyFile(folder, place.File)) return std::nullopt;
  return place;
}

struct tKnownFile {
  std::string Path;
  std::string What;  // how a message names it
  std::optional<tPlace> Place;
  bool OtherInput = false;
};

std::string Clash(const tDiskSource& mod, const std::vector<tNamedOutput>& outputs,
                  const std::string& logPath, const std::vector<tNamedOutput>& otherInputs) {
  std::vector<tNamedOutput> files;
  for (const tNamedOutput& output : outputs)
    if (!output.Path.empty() && output.Path != "-") files.push_back(output);
  if (files.empty()) return {};
  std::vector<tKnownFile> known;
  for (const std::string& path : InputFilePaths(mod)) known.push_back({path, "the input", {}});
  for (const tNamedOutput& input : otherInputs)
    if (!input.Path.empty() && input.Path != "-")
      known.push_back({input.Path, input.What, {}, true});
  known.push_back({logPath, "the run log", {}});
  for (tKnownFile& file : known) file.Place = PlaceOf(file.Path);
  for (const tNamedOutput& output : files) {
    std::optional<tPlace> place = PlaceOf(output.Path);
    if (!place) continue;  // in no folder there is: writing it will fail on its own
    for (const tKnownFile& file : known)
      if (file.Place == place && !(file.OtherInput && output.MayReplaceOtherInputs))
        return "cannot write " + output.What + " '" + output.Path + "': it is " + file.What + " '" +
               file.Path + "'";
    // Each later output is checked against this one too.
    known.push_back({output.Path, output.What, place, false});
  }
  return {};
}

}  // namespace

std::string OutputClash(const tDiskSource& mod, const std::vector<tNamedOutput>& outputs,
                        const std::string& logPath, const std::vector<tNamedOutput>& otherInputs) {
  // The looking leaves no trace in the error that the run's first failure
  // reports.
  const int32_t osError = platform::LastOsError();
  std::string clash = Clash(mod, outputs, logPath, otherInputs);
  platform::RecordOsError(osError);
  return clash;
}
