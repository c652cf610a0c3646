// The identity of findings: what moves between runs leaves it alone, what
// tells findings apart changes it, and its written form reads back.

#include "check/FindingIdentity.h"

#include <gtest/gtest.h>

#include "model/ModelMessages.h"

namespace {

TEST(FindingIdentity, EachPartAndTheRankTellFindingsApart) {
  const uint64_t first = tFindingIdentities().Next("EVC013", "Events/a.txt", 7, "x");
  struct tCase {
    const char* Rule;
    const char* File;
    std::optional<int32_t> Event;
    const char* Key;
  } others[] = {
      {"EVC014", "Events/a.txt", 7, "x"}, {"EVC013", "Events/b.txt", 7, "x"},
      {"EVC013", "Events/a.txt", 8, "x"}, {"EVC013", "Events/a.txt", std::nullopt, "x"},
      {"EVC013", "Events/a.txt", 7, "y"}, {"EVC013", "Events/a.tx", 7, "tx"},
  };
  for (const tCase& c : others)
    EXPECT_NE(tFindingIdentities().Next(c.Rule, c.File, c.Event, c.Key), first)
        << c.Rule << " " << c.File << " " << c.Key;
  // The same parts in another run are the same finding; the second of them
  // in one run is another, when it is about no one event (an event has one
  // finding of a rule).
  tFindingIdentities run;
  EXPECT_EQ(run.Next("EVC013", "Events/a.txt", 7, "x"), first);
  const uint64_t error = tFindingIdentities().Next("EVC132", "Events/a.txt", std::nullopt, "x");
  EXPECT_EQ(run.Next("EVC132", "Events/a.txt", std::nullopt, "x"), error);
  const uint64_t second = run.Next("EVC132", "Events/a.txt", std::nullopt, "x");
  EXPECT_NE(second, error);
  run.Next("EVC133", "Events/a.txt", std::nullopt, "x");
  const uint64_t third = run.Next("EVC132", "Events/a.txt", std::nullopt, "x");
  EXPECT_NE(third, second);
  EXPECT_NE(third, error);
}

// An error's key is its message's arguments without its place, whether the
// message names the file and line itself or ends with a ready position text.
TEST(FindingIdentity, AnErrorsKeyLeavesOutItsPlace) {
  const EError inline3 =
      EError::CreateFmt(model_messages::kEventRepeated, {"name", "Events\\a.txt", 3});
  const EError inline53 =
      EError::CreateFmt(model_messages::kEventRepeated, {"name", "Events\\a.txt", 53});
  EXPECT_EQ(ErrorKey(inline3), "name");
  EXPECT_EQ(ErrorKey(inline53), "name");
  const EError trailing = EError::CreateFmt(model_messages::kUnknownContinent,
                                            {"mars", "File \"Events\\a.txt\", line 3."});
  EXPECT_EQ(ErrorKey(trailing), "mars");
  EXPECT_EQ(ErrorKey(EError::Create("no entry")), "");
}

TEST(FindingIdentity, FingerprintsAreSixteenHexDigits) {
  for (uint64_t fingerprint :
       {uint64_t{0}, uint64_t{0xab}, ~uint64_t{0}, uint64_t{0x0123456789abcdef}}) {
    const std::string text = FingerprintText(fingerprint);
    EXPECT_EQ(text.size(), 16u);
    EXPECT_EQ(ParseFingerprint(text), fingerprint) << text;
  }
  EXPECT_EQ(FingerprintText(0x0123456789abcdef), "0123456789abcdef");
  for (const char* wrong : {"", "0123456789abcde", "0123456789abcdef0", "0123456789ABCDEF",
                            "0123456789abcdeg", " 123456789abcdef"})
    EXPECT_EQ(ParseFingerprint(wrong), std::nullopt) << wrong;
}

}  // namespace
