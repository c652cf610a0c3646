#include "check/html/PageAssets.h"

#include <gtest/gtest.h>

#include "check/html/Sha256TestSupport.h"

// The digests the build computed are those of the bytes it embedded: the
// policy of a page would otherwise block its own scripts.
TEST(PageAssets, DigestsAreThoseOfTheEmbeddedBytes) {
  ASSERT_EQ(sha256_test::Sha256Base64("abc"), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
  ASSERT_EQ(sha256_test::Sha256Base64(""), "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=");
  for (const tPageAsset* asset : {&PageStyle(), &ReportScript(), &GraphScript()}) {
    EXPECT_FALSE(asset->Text.empty());
    EXPECT_EQ(asset->Sha256, sha256_test::Sha256Base64(asset->Text)) << asset->Text.substr(0, 80);
    // Inline, nothing of them may end their element early.
    EXPECT_EQ(asset->Text.find("</"), std::string_view::npos) << asset->Text.substr(0, 80);
  }
}
