#pragma once
// The figures of a run as the JSON document and the HTML report give them:
// the "counts" object of docs/evcheck.schema.json.

#include "check/FindingStream.h"
#include "check/JsonStream.h"

// The files skipped and cut short are there when the run kept going past
// faulty files; the files not read are named as the rendering decodes them.
tJson CountsJson(const tCounts& counts, bool keptGoing, const tTextRendering& rendering);
