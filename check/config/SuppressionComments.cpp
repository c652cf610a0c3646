#include "check/config/SuppressionComments.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// The comment text kept of one line; a directive is far shorter.
constexpr std::size_t kMaxComment = 4096;

// Space and the control characters, as the script reader takes them.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

void SkipBlanks(std::string_view& text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
}

// The directive in the text of a comment after its "#", up to the line's
// end; nothing when the comment is no suppression.
std::optional<tSuppressionComment> Directive(std::string_view text) {
  SkipBlanks(text);
  constexpr std::string_view kMarker = "evcheck:";
  if (!text.starts_with(kMarker)) return std::nullopt;
  text.remove_prefix(kMarker.size());
  SkipBlanks(text);
  tSuppressionComment comment;
  constexpr std::string_view kFile = "ignore-file", kLines = "ignore";
  const std::string_view keyword = text.starts_with(kFile) ? kFile : kLines;
  if (!text.starts_with(keyword)) return std::nullopt;
  text.remove_prefix(keyword.size());
  if (!text.empty() && !IsBlank(text.front()) && text.front() != '#') return std::nullopt;
  comment.WholeFile = keyword == kFile;
  text = text.substr(0, text.find('#'));
  for (;;) {
    while (!text.empty() && (IsBlank(text.front()) || text.front() == ',')) text.remove_prefix(1);
    if (text.empty()) return comment;
    std::size_t end = 0;
    while (end < text.size() && !IsBlank(text[end]) && text[end] != ',') ++end;
    comment.Words.emplace_back(text.substr(0, end));
    text.remove_prefix(end);
  }
}

}  // namespace

void tSuppressionScanner::EndLine() {
  // The directive may follow any "#" of the comment.
  for (std::string_view text = comment_;;) {
    if (std::optional<tSuppressionComment> directive = Directive(text)) {
      directive->Line = line_;
      found_.push_back(std::move(*directive));
      break;
    }
    const std::size_t mark = text.find('#');
    if (mark == std::string_view::npos) break;
    text.remove_prefix(mark + 1);
  }
  inComment_ = false;
  comment_.clear();
}

void tSuppressionScanner::Feed(std::string_view bytes) {
  while (!bytes.empty()) {
    if (!inComment_) {
      // Most bytes are no comment: the search for the next mark skips them.
      const auto* mark = static_cast<const char*>(std::memchr(bytes.data(), '#', bytes.size()));
      const std::size_t before =
          mark ? static_cast<std::size_t>(mark - bytes.data()) : bytes.size();
      line_ += static_cast<int32_t>(std::count(bytes.data(), bytes.data() + before, '\n'));
      if (mark == nullptr) return;
      inComment_ = true;
      bytes.remove_prefix(before + 1);
      continue;
    }
    const auto* lineEnd = static_cast<const char*>(std::memchr(bytes.data(), '\n', bytes.size()));
    const std::size_t end =
        lineEnd ? static_cast<std::size_t>(lineEnd - bytes.data()) : bytes.size();
    if (comment_.size() < kMaxComment)
      comment_.append(bytes.substr(0, std::min(end, kMaxComment - comment_.size())));
    if (lineEnd == nullptr) return;
    EndLine();
    ++line_;
    bytes.remove_prefix(end + 1);
  }
}

std::vector<tSuppressionComment> tSuppressionScanner::Done() {
  if (inComment_) EndLine();
  return std::move(found_);
}

std::vector<tSuppressionComment> FindSuppressionComments(std::string_view bytes) {
  tSuppressionScanner scanner;
  scanner.Feed(bytes);
  return scanner.Done();
}
