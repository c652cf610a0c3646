#pragma once
// A JSON document written as it is produced: containers are opened and
// closed, and each member or item is dumped on its own the moment it is
// given, so that a document of any length never sits in memory whole. The
// text is laid out as a whole document dumped with an indent of 2 would be.
// C1 control characters are written as \u escapes, as C0 ones always are,
// so that no text of a mod reaches a terminal that shows the document as a
// command; a byte that is no UTF-8 becomes U+FFFD.
//
// The stream writes to a console it is given, which must outlive it.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "library/Console.h"

using tJson = nlohmann::ordered_json;

class tJsonStream {
 public:
  explicit tJsonStream(tConsole& console) : console_(console) {}
  tJsonStream(const tJsonStream&) = delete;
  tJsonStream& operator=(const tJsonStream&) = delete;

  // Inside an object, each value, object or array follows its key.
  tJsonStream& Key(std::string_view key);
  tJsonStream& Value(const tJson& value);
  tJsonStream& BeginObject() { return Begin('{', '}'); }
  tJsonStream& BeginArray() { return Begin('[', ']'); }
  // Closes the container opened last; the document ends with a line end.
  tJsonStream& End();

 private:
  struct tLevel {
    char Close;
    bool Empty = true;
  };
  tJsonStream& Begin(char open, char close);
  // What comes before a value, a container or a key: nothing after a key,
  // else the line end and the indent of its level.
  void Separate();
  void Indent();

  tConsole& console_;
  std::vector<tLevel> levels_;
  bool afterKey_ = false;
  std::string scratch_;
};
