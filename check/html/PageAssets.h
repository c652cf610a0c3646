#pragma once
// The style sheet and scripts of the HTML report (check/html/page/), as the
// build embeds them: their bytes, and the SHA-256 digest of those bytes in
// base64, which the page's Content-Security-Policy allows them by. Both
// are static and live for the program.

#include <string_view>

struct tPageAsset {
  std::string_view Text;    // UTF-8, as the file in the repository holds it
  std::string_view Sha256;  // base64 of the digest of Text
};

const tPageAsset& PageStyle();     // page.css
const tPageAsset& ReportScript();  // report.js: the summary, charts, table and details
const tPageAsset& GraphScript();   // graph.js: the neighbourhood of an event
