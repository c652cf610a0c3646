#include <array>
#include <cstring>

#include "library/Errors.h"
#include "library/Streams.h"
#include "script/FileParser.h"
#include "script/ScriptMessages.h"

namespace {

// Space and every control character: trimmed from both ends of a line and
// skipped between elements.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

// What a byte means to the cutting of a word.
enum tWordByte : uint8_t {
  kInWord,   // always part of a word
  kWordEnd,  // TAB, space, "=", "{", "}": always ends a word
  kMayEnd,   // another blank or "#": ends a word only where the line's elements end
};
constexpr std::array<tWordByte, 256> MakeWordBytes() {
  std::array<tWordByte, 256> bytes{};
  for (int c = 0; c <= ' '; ++c) bytes[c] = kMayEnd;
  bytes['#'] = kMayEnd;
  for (unsigned char c : {'\t', ' ', '=', '{', '}'}) bytes[c] = kWordEnd;
  return bytes;
}
constexpr std::array<tWordByte, 256> kWordBytes = MakeWordBytes();

// The line that starts at pos, with pos moved past it and its line end: an
// LF, with a CR right before it taken as part of the line end. A lone CR
// stays in the line. tStream::ReadLine and tStreamLines end lines alike.
std::string_view CutLine(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  const void* found = std::memchr(text.data() + start, '\n', text.size() - start);
  if (found == nullptr) {
    pos = text.size();
    return text.substr(start);
  }
  std::size_t end = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
  pos = end + 1;
  if (end > start && text[end - 1] == '\r') --end;
  return text.substr(start, end - start);
}

// The part of a line that holds elements: a "#" starts a comment even
// inside quotes, as it is cut before anything else; then blanks are trimmed
// from both ends.
std::string_view Significant(std::string_view line) {
  line = line.substr(0, line.find('#'));
  std::size_t begin = 0, end = line.size();
  while (end > 0 && IsBlank(line[end - 1])) --end;
  while (begin < end && IsBlank(line[begin])) ++begin;
  return line.substr(begin, end - begin);
}

// Cuts the element at the front of rest, which is trimmed, and the blanks
// after it. False when a quoted string is not closed.
//
// rest is the end of the significant part of a line, so the byte right after
// it can be read and is blank or "#": a trimmed blank, the "#" of the
// comment, or the line end or terminator of the string that holds the line.
// The scan of a word thus tests the bounds only at such a byte.
inline bool CutElement(std::string_view& rest, tFileElem& elem) {
  const char* at = rest.data();
  const char* const end = at + rest.size();
  switch (*at) {
    case '=':
      elem = {ElemKind::Equals, {at, 0}};
      ++at;
      break;
    case '{':
      elem = {ElemKind::OpenBrace, {at, 0}};
      ++at;
      break;
    case '}':
      elem = {ElemKind::CloseBrace, {at, 0}};
      ++at;
      break;
    case '"': {
      auto* close = static_cast<const char*>(
          std::memchr(at + 1, '"', static_cast<std::size_t>(end - at - 1)));
      if (close == nullptr) return false;
      elem = {ElemKind::Word, {at, static_cast<std::size_t>(close + 1 - at)}};
      at = close + 1;
      break;
    }
    default: {
      const char* word = at;
      tWordByte next;
      do next = kWordBytes[static_cast<unsigned char>(*++at)];
      while (next == kInWord || (next == kMayEnd && at < end));
      elem = {ElemKind::Word, {word, static_cast<std::size_t>(at - word)}};
      break;
    }
  }
  // Blanks before an element: the elements end in a byte that is not blank.
  if (at < end)
    while (IsBlank(*at)) ++at;
  rest = {at, static_cast<std::size_t>(end - at)};
  return true;
}

// The double quote that opens a string the line does not close, or nullptr.
// Only an element that starts with a double quote can fail to cut, so a
// line without one needs no trial.
const char* UnclosedQuote(std::string_view rest) {
  if (rest.find('"') == std::string_view::npos) return nullptr;
  tFileElem elem;
  while (!rest.empty())
    if (!CutElement(rest, elem)) return rest.data();
  return nullptr;
}

}  // namespace

tFileParser::tFileParser(std::string fileName, const std::string& path, std::size_t wholeTextLimit)
    : tFileParser(std::move(fileName), std::make_unique<tDosStream>(path), wholeTextLimit) {}

tFileParser::tFileParser(std::string fileName, std::unique_ptr<tStream> stream,
                         std::size_t wholeTextLimit)
    : file_(std::make_unique<tBlockFile>(std::move(fileName))) {
  if (static_cast<uint64_t>(stream->GetSize()) <= wholeTextLimit) {
    stream->ReadToEnd(file_->text_);
    line_ = file_->text_;
  } else {
    lines_ = std::make_unique<tStreamLines>(std::move(stream));
  }
  Next();
}

tFileParser::tFileParser(std::string fileName, std::string text, FromText)
    : file_(std::make_unique<tBlockFile>(std::move(fileName))) {
  file_->text_ = std::move(text);
  line_ = file_->text_;
  Next();
}

void tFileParser::Next() {
  if (pending_.empty()) {
    if (!endPending_) Tokenize();
    if (pending_.empty()) {
      endPending_ = false;
      curKind_ = ElemKind::EndOfFile;
      curText_ = {};
      return;
    }
  }
  tFileElem elem{ElemKind::EndOfFile, {}};
  CutElement(pending_, elem);
  curKind_ = elem.Kind;
  curText_ = elem.Text;
}

bool tFileParser::MoreLines() {
  return lines_ ? lines_->More() : nextLine_ < file_->text_.size();
}

void tFileParser::Tokenize() {
  while (pending_.empty() && MoreLines()) {
    std::string_view line;
    if (lines_) {
      line_ = lines_->Next();
      line = {line_.data(), line_.size()};
    } else {
      line = CutLine(file_->text_, nextLine_);
    }
    ++lineNo_;
    StartColumns(line);
    pending_ = Significant(line);
    if (const char* quote = UnclosedQuote(pending_)) {
      pending_ = {};
      Raise(EError::CreateFmt(script_messages::kUnclosedString, {FileName(), lineNo_})
                .Covering(tTextRange::OnLine(lineNo_, ColumnOf(quote), 1))
                .SetRaiseOptions(kLogOnRaise));
    }
  }
  endPending_ = !MoreLines();
}
