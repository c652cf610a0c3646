#pragma once
// How the formats other than the exact report show texts: as UTF-8, in the
// language asked for, with script text decoded from the code page asked for.

#include <string>
#include <string_view>

#include "library/Errors.h"
#include "library/Messages.h"

enum class tLanguage { Ru, En };
// How script bytes are decoded; a byte that does not decode becomes U+FFFD.
enum class tScriptEncoding { Cp1252, Cp1251, Utf8 };

std::string DecodeScriptText(std::string_view bytes, tScriptEncoding encoding);

// UTF-8 text as the text and compiler-style formats show it: every control
// character becomes "?", the C0 ones and DEL as Printable has them, and the
// C1 ones (U+0080 to U+009F) too, which a terminal also obeys (U+009B opens
// a command, as ESC "[" does).
void AppendPrintableUtf8(std::string& out, std::string_view utf8);
std::string PrintableUtf8(std::string_view utf8);

class tTextRendering {
 public:
  // modFolder is the full name of the mod folder, as the full names of the
  // files read from it begin (see RelativePath).
  tTextRendering(tLanguage language, tScriptEncoding encoding, std::string modFolder = {})
      : language_(language), encoding_(encoding), modFolder_(std::move(modFolder)) {}

  tLanguage Language() const { return language_; }
  tScriptEncoding Encoding() const { return encoding_; }
  const std::string& ModFolder() const { return modFolder_; }
  // A text of the catalog without arguments.
  std::string Word(const tMessage& text) const;
  // A text of the catalog filled with script texts and numbers; the script
  // texts show their control characters as "?".
  std::string Filled(const tMessage& text, std::initializer_list<tFormatArg> scriptArgs) const;
  // Script bytes, decoded.
  std::string Script(std::string_view bytes) const;
  // The message of an error; in English without the position, which the
  // formats show apart. Script texts in it show control characters as "?".
  std::string ErrorMessage(const ESException& error) const;
  // The catalog entry an error is reported under.
  static const tMessage& ErrorKind(const ESException& error);

 private:
  // Script bytes as a message shows them.
  std::string Shown(std::string_view bytes) const { return PrintableUtf8(Script(bytes)); }

  tLanguage language_;
  tScriptEncoding encoding_;
  std::string modFolder_;
};

// A file as messages name it ("Events\a.txt", or a full name inside the mod
// folder), as a path relative to the mod folder with "/" between folders
// ("Events/a.txt").
std::string RelativePath(std::string_view fileName, std::string_view modFolder);
