/*
 * Turns script bytes, catalog texts and errors into UTF-8 for display. Script text is first
 * decoded from its encoding and then has its control characters replaced; that order matters,
 * because a control may only appear once the bytes are decoded. Catalog texts take another path,
 * Russian ones being converted from code page 866. An error is worded from its catalog entry and
 * arguments where it has them, otherwise from its ready message or its kind.
 */
#include "check/TextRendering.h"

#include <vector>

#include "check/CheckMessages.h"
#include "library/Cp866.h"
#include "library/Format.h"
#include "library/Platform.h"

namespace {

constexpr char32_t kNone = 0xFFFD;

// Code page 1252 from 80 to 9F; the rest of its upper half is Latin-1.
constexpr char32_t kCp1252High[32] = {
    0x20AC, kNone,  0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, kNone,  0x017D, kNone,  kNone,  0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, kNone,  0x017E, 0x0178};

char32_t Cp1252ToUnicode(unsigned char byte) {
  // Byte 80 takes entry 0, U+20AC, while E9 lies outside the table and is already its own code
  // point.
  return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : byte;
}

// A well-formed sequence is kept; anything else becomes U+FFFD, byte by byte.
void AppendFromUtf8(std::string& out, std::string_view text, std::size_t& pos) {
  std::size_t start = pos;
  char32_t cp = DecodeUtf8(text, pos);
  std::size_t length = pos - start;
  // Each length must be needed: C0 AF would spell 2F in two bytes, but two-byte characters start
  // at 80.
  bool shortest = length == 1 || (length == 2 && cp >= 0x80) || (length == 3 && cp >= 0x800) ||
                  (length == 4 && cp >= 0x10000);
  if (cp == kNone || !shortest || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) {
    AppendUtf8(out, kNone);
    // Only one byte is given up, so a good character right after a broken start is still read. The
    // surrogate ED A0 80 thus yields three marks.
    pos = start + 1;
    return;
  }
  out.append(text.substr(start, length));
}

std::string WithoutCarriageReturns(std::string text) {
  for (char& c : text)
    if (c == '\r') c = ' ';
  return text;
}

std::string Cp866Text(std::string_view cp866) {
  return WithoutCarriageReturns(Cp866ToUtf8(cp866));
}

}  // namespace

std::string DecodeScriptText(std::string_view bytes, tScriptEncoding encoding) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    auto byte = static_cast<unsigned char>(bytes[pos]);
    // Bytes below 80 mean the same in all three encodings.
    if (byte < 0x80) {
      out += bytes[pos++];
    } else if (encoding == tScriptEncoding::Utf8) {
      AppendFromUtf8(out, bytes, pos);
    } else {
      AppendUtf8(
          out, encoding == tScriptEncoding::Cp1251 ? Cp1251ToUnicode(byte) : Cp1252ToUnicode(byte));
      ++pos;
    }
  }
  return out;
}

void AppendPrintableUtf8(std::string& out, std::string_view utf8) {
  const std::size_t start = out.size();
  AppendPrintable(out, utf8);
  // A C1 control is C2 followed by 80 to 9F; nearly every text has no C2 at all.
  std::size_t to = out.find('\xC2', start);
  if (to == std::string::npos) return;
  // Closes the gaps in place, with to never ahead of from: the bytes 61 C2 9B 62 become "a?b", and
  // the tail is cut off after the loop.
  for (std::size_t from = to; from < out.size();) {
    // A C2 at the very end gets 0 as its next byte and is kept.
    auto next = from + 1 < out.size() ? static_cast<unsigned char>(out[from + 1]) : 0;
    if (out[from] == '\xC2' && next >= 0x80 && next < 0xA0) {
      out[to++] = '?';
      from += 2;
    } else {
      out[to++] = out[from++];
    }
  }
  out.resize(to);
}

std::string PrintableUtf8(std::string_view utf8) {
  std::string out;
  AppendPrintableUtf8(out, utf8);
  return out;
}

std::string tTextRendering::Word(const tMessage& text) const {
  return language_ == tLanguage::Ru ? Cp866ToUtf8(text.Ru) : std::string(text.En);
}

std::string tTextRendering::Filled(const tMessage& text,
                                   std::initializer_list<tFormatArg> scriptArgs) const {
  // The converter is for the script arguments; the template is already UTF-8.
  return FormatConverted(Word(text), scriptArgs,
                         [this](std::string_view bytes) { return Shown(bytes); });
}

std::string tTextRendering::Script(std::string_view bytes) const {
  return DecodeScriptText(bytes, encoding_);
}

const tMessage& tTextRendering::ErrorKind(const ESException& error) {
  using namespace check_messages;
  // An error's own catalog entry comes first; the class of the exception matters only without one.
  if (error.Text != nullptr) return *error.Text;
  if (const auto* stream = dynamic_cast<const EStreamException*>(&error)) {
    switch (stream->Status) {
      case -1:
        return kFileAccess;
      case -2:
        return kFileOpen;
      case -3:
        return kReadPastEnd;
      default:
        return kStreamError;
    }
  }
  if (dynamic_cast<const ECollectionException*>(&error) != nullptr) {
    // Collection errors are told apart by their wording, so these comparisons depend on the
    // Russian catalog texts.
    if (error.Message == kCollectionOverflow.Ru) return kCollectionOverflow;
    // Only the part before the first "(" is compared, so what follows may differ.
    if (error.Message.starts_with(kCollectionIndex.Ru.substr(0, kCollectionIndex.Ru.find('('))))
      return kCollectionIndex;
  }
  return kInternalError;
}

std::string tTextRendering::ErrorMessage(const ESException& error) const {
  if (error.Text == nullptr) {
    if (language_ == tLanguage::Ru) return Cp866Text(error.Message);
    return Format(ErrorKind(error).En, {Shown(RelativePath(error.File, modFolder_))});
  }
  const tPositionArgs position = PositionArgsOf(error.Text->Ru);
  // Sized in full beforehand, so no growth moves a string that an argument may refer to.
  std::vector<std::string> texts(error.Args.size());
  std::vector<tFormatArg> args;
  for (std::size_t i = 0; i < error.Args.size(); ++i) {
    if (const int64_t* number = std::get_if<int64_t>(&error.Args[i])) {
      args.emplace_back(static_cast<long long>(*number));
      continue;
    }
    const std::string& text = std::get<std::string>(error.Args[i]);
    // A ready position text is ours, in code page 866.
    bool ours = position.Trailing && i + 1 == error.Args.size();
    // Decoding the position as script text would garble its Cyrillic letters.
    texts[i] = ours ? Cp866Text(text) : Shown(text);
    args.emplace_back(texts[i]);
  }
  return Format(language_ == tLanguage::Ru ? Cp866ToUtf8(error.Text->Ru) : error.Text->En, args);
}

// The folder is cut off only where a separator follows it, so "C:\mod" does not match
// "C:\mod2\a.txt". It must be given without a closing separator, since one more character is
// removed after it.
std::string RelativePath(std::string_view fileName, std::string_view modFolder) {
  // Files read through their full name (an unreadable file) are named from
  // the mod folder.
  if (!modFolder.empty() && fileName.starts_with(modFolder) &&
      fileName.substr(modFolder.size()).starts_with(platform::PathSeparator()))
    fileName.remove_prefix(modFolder.size() + 1);
  std::string path(fileName);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}
