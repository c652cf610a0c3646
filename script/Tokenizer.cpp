#include <array>

#include "library/Cp866.h"
#include "library/Errors.h"
#include "script/FileParser.h"

namespace {

// Space and every control character: trimmed from both ends of a line and
// skipped between elements.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

constexpr std::array<bool, 256> MakeWordEnds() {
  std::array<bool, 256> ends{};
  for (unsigned char c : {'\t', ' ', '=', '{', '}'}) ends[c] = true;
  return ends;
}
constexpr std::array<bool, 256> kWordEnds = MakeWordEnds();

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
bool CutElement(std::string_view& rest, tFileElem& elem) {
  std::size_t length = 1;
  switch (rest[0]) {
    case '=':
      elem = {ElemKind::Equals, {}};
      break;
    case '{':
      elem = {ElemKind::OpenBrace, {}};
      break;
    case '}':
      elem = {ElemKind::CloseBrace, {}};
      break;
    case '"': {
      std::size_t close = rest.find('"', 1);
      if (close == std::string_view::npos) return false;
      length = close + 1;
      elem = {ElemKind::Word, rest.substr(0, length)};
      break;
    }
    default:
      while (length < rest.size() && !kWordEnds[static_cast<unsigned char>(rest[length])]) ++length;
      elem = {ElemKind::Word, rest.substr(0, length)};
      break;
  }
  while (length < rest.size() && IsBlank(rest[length])) ++length;
  rest.remove_prefix(length);
  return true;
}

bool CutsCleanly(std::string_view rest) {
  tFileElem elem;
  while (!rest.empty())
    if (!CutElement(rest, elem)) return false;
  return true;
}

}  // namespace

tFileParser::tFileParser(std::string fileName, const std::string& path)
    : stream_(path), fileName_(std::make_shared<const std::string>(std::move(fileName))) {
  Next();
}

void tFileParser::Next() {
  if (pending_.empty() && !endPending_) Tokenize();
  tFileElem elem{ElemKind::EndOfFile, {}};
  if (pending_.empty())
    endPending_ = false;
  else
    CutElement(pending_, elem);
  curKind_ = elem.Kind;
  curText_.assign(elem.Text);
}

void tFileParser::Tokenize() {
  while (pending_.empty() && stream_.GetPos() < stream_.GetSize()) {
    stream_.ReadLine(line_);
    ++lineNo_;
    pending_ = Significant(line_);
    if (!CutsCleanly(pending_)) {
      pending_ = {};
      Raise(EError::CreateFmt(Ru<"Незакрытая строка. Файл \"%s\", строка %d.">(),
                              {FileName(), lineNo_})
                .SetRaiseOptions(1));
    }
  }
  endPending_ = stream_.GetPos() >= stream_.GetSize();
}
