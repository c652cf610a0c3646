/*
 * Escapes text for markup and JSON for a script block, each in a single pass, so that the "&" or
 * "\" of an escape just written is not escaped again.
 */
#include "check/html/HtmlText.h"

#include "check/TextRendering.h"

std::string HtmlText(std::string_view utf8) {
  // Decoding comes first, so the loop sees valid UTF-8, where no byte of a multi-byte character
  // can equal a markup character.
  const std::string printable = PrintableUtf8(DecodeScriptText(utf8, tScriptEncoding::Utf8));
  std::string out;
  out.reserve(printable.size());
  for (char c : printable) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void AppendScriptData(std::string& out, std::string_view json) {
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (c == '<') {
      out += "\\u003c";
    } else if (c == '>') {
      out += "\\u003e";
    } else if (c == '&') {
      out += "\\u0026";
    } else if (json.substr(i).starts_with("\xE2\x80\xA8")) {
      out += "\\u2028";
      // The loop's own ++i steps over the third byte.
      i += 2;
    } else if (json.substr(i).starts_with("\xE2\x80\xA9")) {
      out += "\\u2029";
      i += 2;
    } else {
      out += c;
    }
  }
}
