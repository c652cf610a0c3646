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

class tTextRendering {
 public:
  tTextRendering(tLanguage language, tScriptEncoding encoding)
      : language_(language), encoding_(encoding) {}

  tLanguage Language() const { return language_; }
  // A text of the catalog without arguments.
  std::string Word(const tMessage& text) const;
  // A text of the catalog filled with script texts and numbers.
  std::string Filled(const tMessage& text, std::initializer_list<FormatArg> scriptArgs) const;
  // Script bytes; cp866 marks text the checker has already converted to
  // code page 866.
  std::string Script(std::string_view bytes, bool cp866 = false) const;
  // The message of an error; in English without the position, which the
  // formats show apart.
  std::string ErrorMessage(const ESException& error) const;
  // The catalog entry an error is reported under.
  static const tMessage& ErrorKind(const ESException& error);

 private:
  tLanguage language_;
  tScriptEncoding encoding_;
};

// A file as messages name it ("Events\a.txt", or a full name inside the mod
// folder), as a path relative to the mod folder with "/" between folders
// ("Events/a.txt").
std::string RelativePath(std::string_view fileName);
