#include "check/HeldBuild.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "script/FileParse.h"
#include "script/ScriptFileTest.h"

namespace {

int probesMade = 0;

// Made from a block, seen as key@line. A block with the key "bad" raises its
// error; one with the key "boom" lets another exception escape.
struct tProbe {
  explicit tProbe(const tBlock& block)
      : Seen(std::string(block.Key) + "@" + std::to_string(block.Line)) {
    ++probesMade;
    if (block.Key == "bad") Raise(EError::Create(Seen));
    if (block.Key == "boom") throw std::runtime_error(Seen);
  }
  std::string Seen;
};

class HeldBuildTest : public ScriptFileTest {};

// What a file's probes hand on, in order, and how the file ends.
std::string HandedOn(const std::string& script, std::size_t wholeTreeLimit) {
  probesMade = 0;
  std::string out;
  tHeldBuild<tProbe> held;
  try {
    VisitBlocks(
        kScriptName, ScriptInMemory(script), [&](const tBlock& block) { held.Build(block); },
        wholeTreeLimit);
    int32_t errors = held.HandOn([&](std::unique_ptr<tProbe> probe) { out += probe->Seen + " "; },
                                 [&](const ESException& error) {
                                   out += "error " + error.Message + " ";
                                 });
    out += std::to_string(errors) + " errors";
  } catch (const ESException& error) {
    out += "raised at " + std::to_string(error.Line);
  } catch (const std::runtime_error& escaped) {
    out += "escaped " + std::string(escaped.what());
  }
  return out + ", " + std::to_string(probesMade) + " made";
}

}  // namespace

TEST_F(HeldBuildTest, HandsOnInFileOrderOnlyWhatAFileThatEndsWellBuilt) {
  struct Case {
    std::string script;
    std::string handedOn;
  };
  const Case cases[] = {
      {"", "0 errors, 0 made"},
      {"a = 1\r\nbad = 2\r\nb = { c = d }\r\nbad = 4",
       "a@1 error bad@2 b@3 error bad@4 2 errors, 4 made"},
      // A syntax error anywhere wins over everything built before it.
      {"a = 1\r\nbad = 2\r\nb = {", "raised at 3, 2 made"},
      {"bad = 1\r\n= 2", "raised at 2, 1 made"},
      // Another exception ends the building; it surfaces after what was built
      // before it, once the file has been read, unless the file fails.
      {"a = 1\r\nbad = 2\r\nboom = 3\r\nb = 4", "a@1 error bad@2 escaped boom@3, 3 made"},
      {"boom = 1\r\nb = 2\r\nc = {", "raised at 3, 1 made"},
  };
  for (const Case& c : cases) {
    for (std::size_t limit : {std::size_t{0}, kWholeTreeLimit})
      EXPECT_EQ(HandedOn(c.script, limit), c.handedOn) << limit << " " << c.script;
  }
}
