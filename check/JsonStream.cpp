/*
 * Lays out JSON text piece by piece from a stack of open containers, whose depth gives the indent
 * and whose top tells whether a comma is due. Keys, values and opening brackets all pass through
 * the same separating step first. That step may overwrite the shared scratch buffer with an
 * indent, so the buffer is filled only after it.
 */
#include "check/JsonStream.h"

namespace {

constexpr int kIndent = 2;

// A dumped value with its lines indented to a level, and its C1 controls
// (C2 80 to C2 9F in UTF-8, only ever inside strings) escaped.
void AppendDumped(std::string& out, const tJson& value, std::size_t level) {
  const std::string text = value.dump(kIndent, ' ', false, tJson::error_handler_t::replace);
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    const auto next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
    // Line ends inside strings are dumped as escapes, so a raw one is always layout.
    if (c == '\n') {
      out += c;
      out.append(level * kIndent, ' ');
    } else if (c == '\xC2' && next >= 0x80 && next < 0xA0) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[next >> 4];
      out += kHex[next & 15];
      ++at;
    } else {
      out += c;
    }
  }
}

}  // namespace

void tJsonStream::Indent() {
  scratch_.assign(levels_.size() * kIndent, ' ');
  console_.Write(scratch_);
}

void tJsonStream::Separate() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  // The outermost value has nothing before it.
  if (levels_.empty()) return;
  console_.Write(levels_.back().Empty ? "\n" : ",\n");
  levels_.back().Empty = false;
  Indent();
}

tJsonStream& tJsonStream::Key(std::string_view key) {
  Separate();
  scratch_.clear();
  AppendDumped(scratch_, tJson(key), 0);
  scratch_ += ": ";
  console_.Write(scratch_);
  afterKey_ = true;
  return *this;
}

tJsonStream& tJsonStream::Value(const tJson& value) {
  Separate();
  scratch_.clear();
  AppendDumped(scratch_, value, levels_.size());
  console_.Write(scratch_);
  return *this;
}

tJsonStream& tJsonStream::Begin(char open, char close) {
  Separate();
  console_.Write(std::string_view(&open, 1));
  levels_.push_back({close});
  return *this;
}

tJsonStream& tJsonStream::End() {
  // Copied, as the pop destroys the original; a container must be open.
  const tLevel level = levels_.back();
  levels_.pop_back();
  // An empty container closes on its own line, as {} or [].
  if (!level.Empty) {
    console_.Write("\n");
    Indent();
  }
  console_.Write(std::string_view(&level.Close, 1));
  if (levels_.empty()) console_.Write("\n");
  return *this;
}
