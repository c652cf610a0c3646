#include "check/RunInputs.h"

#include "check/LoadEvents.h"
#include "check/config/ModConfig.h"
#include "library/Errors.h"
#include "reference/CfgParse.h"

std::vector<std::string> InputFilePaths(const tDiskSource& mod) {
  std::vector<std::string> paths;
  // Read first, by every format but the report; no write may replace the
  // mod's settings either way.
  if (const std::string config = ModConfigPath(mod); !config.empty())
    paths.push_back(mod.SystemPath(config));
  try {
    for (const std::string& path : ReferenceFilePaths(mod)) paths.push_back(mod.SystemPath(path));
    for (const std::string& path : EventFilePaths(mod)) paths.push_back(mod.SystemPath(path));
  } catch (const ESException&) {
  }
  return paths;
}

std::vector<platform::tFileIdentity> InputFileIdentities(const tDiskSource& mod) {
  // The looking leaves no trace in the error that the run's first failure
  // reports.
  const int32_t osError = platform::LastOsError();
  std::vector<platform::tFileIdentity> identities;
  for (const std::string& path : InputFilePaths(mod))
    if (platform::tFileIdentity identity; platform::IdentifyFile(path, identity))
      identities.push_back(identity);
  platform::RecordOsError(osError);
  return identities;
}
