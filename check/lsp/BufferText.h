#pragma once
// An editor's buffers and the mod's bytes: the editor holds Unicode text
// and counts columns in UTF-16 units, the mod holds bytes of its code page.
// The decoding here is the one the server offers for the code pages: every
// byte is one character, the bytes a code page leaves undefined the C1
// control of the same value, so that text decoded from any bytes encodes
// back to the same bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/TextRendering.h"

// A place in a buffer as editors count it: a 0-based line and the UTF-16
// units before it on that line.
struct tUtf16Position {
  int64_t Line = 0;
  int64_t Character = 0;
};

struct tUtf16Range {
  tUtf16Position Start;
  tUtf16Position End;
};

// The bytes of a file as UTF-8 text; in UTF-8 the bytes are kept as they are.
std::string DecodeBuffer(std::string_view bytes, tScriptEncoding encoding);

struct tEncodedBuffer {
  std::string Bytes;
  // The characters that the code page cannot hold; each became "?".
  std::vector<tUtf16Range> Unencodable;
};

// UTF-8 text as the bytes of the code page.
tEncodedBuffer EncodeBuffer(std::string_view utf8, tScriptEncoding encoding);

// The byte offset in UTF-8 text of a position; one past the end of its line
// is taken as the line's end, a line past the last as the end of the text.
std::size_t OffsetOfPosition(std::string_view utf8, tUtf16Position position);

// The UTF-16 units of UTF-8 text (its line up to a byte column, say).
int64_t Utf16Length(std::string_view utf8);

// The UTF-16 column of a 0-based byte column of a line of the mod's bytes.
int64_t Utf16Column(std::string_view lineBytes, std::size_t byteColumn, tScriptEncoding encoding);
