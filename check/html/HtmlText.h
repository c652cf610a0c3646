#pragma once
// Text of a mod made safe for the place of an HTML page it goes to: the
// text of an element, the value of a quoted attribute, or the data of a
// <script type="application/json"> block. Whatever the text holds, it stays
// text there: it opens no element, ends no attribute or script, and runs
// nothing.

#include <string>
#include <string_view>

// Element text and attribute values alike: "&", "<", ">", '"' and "'" as
// entities; control characters (C0, DEL, C1) as "?"; bytes that are no UTF-8
// as U+FFFD.
std::string HtmlText(std::string_view utf8);

// A JSON text as the data of a script block: "<", ">" and "&" as \u escapes,
// so that no "</script" or "<!--" can appear, and U+2028 and U+2029 escaped
// too. JSON has these characters only inside strings, where the escapes mean
// the same characters.
void AppendScriptData(std::string& out, std::string_view json);
