/*
 * Builds the object of a run's counts, whose members keep the order in which they are set here.
 */
#include "check/JsonCounts.h"

tJson CountsJson(const tCounts& counts, bool keptGoing, const tTextRendering& rendering) {
  tJson object = {{"tags", counts.Tags},
                  {"textKeys", counts.TextKeys},
                  {"events", counts.Events},
                  {"eventErrors", counts.EventErrors},
                  {"canHappen", counts.CanHappen}};
  if (keptGoing) {
    object["filesSkipped"] = counts.FilesSkipped;
    object["filesCutShort"] = counts.FilesCutShort;
  }
  object["filesRead"] = counts.FilesRead;
  object["filesNotRead"] = counts.NotRead.size();
  // Made an array up front, so that a run with no unread files gives [] and not null.
  tJson notRead = tJson::array();
  for (const std::string& path : counts.NotRead) notRead.push_back(rendering.Script(path));
  object["notRead"] = std::move(notRead);
  return object;
}
