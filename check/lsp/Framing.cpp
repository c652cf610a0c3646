/*
 * Cuts a byte stream into messages by their Content-Length headers. Next takes a header with
 * ReadHeader, gets the length from it with ContentLength, then either copies the body out or
 * passes over it with Skip. All of them share buffer_ and at_, and only Fill calls the byte
 * source. Any Fill may move or reallocate the buffer, so views into it must be taken again
 * afterwards.
 */
#include "check/lsp/Framing.h"

#include <algorithm>
#include <charconv>

#include "reference/ModFiles.h"

namespace {

constexpr std::size_t kReadChunk = 1 << 16;
// A header longer than this is no header: the input is not framed.
constexpr std::size_t kMaxHeader = 1 << 16;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// The body's length from a header; false with problem set when there is none.
bool ContentLength(std::string_view header, std::size_t& length, std::string& problem) {
  bool found = false;
  while (!header.empty()) {
    std::size_t end = header.find('\n');
    std::string_view line = header.substr(0, end);
    // The last line may lack a line end; then the whole rest is consumed, which ends the loop.
    header.remove_prefix(end == std::string_view::npos ? header.size() : end + 1);
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    if (!EqualIgnoringAsciiCase(Trimmed(line.substr(0, colon)), "Content-Length")) continue;
    std::string_view value = Trimmed(line.substr(colon + 1));
    auto [end_of_number, error] =
        std::from_chars(value.data(), value.data() + value.size(), length);
    // The whole value must be a number: "-1" does not parse as unsigned, "1x" stops before the x,
    // and 99999999999999999999 is out of range. When the field is repeated, the last valid value
    // wins.
    if (error != std::errc() || end_of_number != value.data() + value.size() || value.empty()) {
      problem = "invalid Content-Length in the header of a message";
      return false;
    }
    found = true;
  }
  if (!found) problem = "a message header without Content-Length";
  return found;
}

}  // namespace

bool tMessageReader::Fill(std::size_t count) {
  // Consumed bytes are dropped only once they make up about half of the buffer, so the cost of
  // moving the rest stays in proportion to what was read.
  if (at_ > 0 && at_ >= buffer_.size() / 2) {
    buffer_.erase(0, at_);
    at_ = 0;
  }
  while (buffer_.size() - at_ < count) {
    std::size_t had = buffer_.size();
    // The loop condition keeps had - at_ below count, so this unsigned subtraction cannot wrap.
    std::size_t want = std::max(kReadChunk, count - (had - at_));
    buffer_.resize(had + want);
    std::size_t got = read_(buffer_.data() + had, want);
    // Cuts off the part the source did not fill, so buffer_ holds only bytes that were really
    // read.
    buffer_.resize(had + got);
    if (got == 0) return false;
  }
  return true;
}

bool tMessageReader::ReadHeader(std::string& header) {
  std::size_t lineStart = 0;  // from at_, which Fill may move
  for (;;) {
    std::string_view pending(buffer_.data() + at_, buffer_.size() - at_);
    std::size_t end = pending.find('\n', lineStart);
    if (end == std::string_view::npos) {
      if (pending.size() > kMaxHeader) {
        // Not a header: drop what was read and look for one in what follows.
        header.assign(pending.substr(0, 200));
        at_ = buffer_.size();
        return true;
      }
      // Asking for one byte more than is pending forces a read; a smaller count would return at
      // once and the loop would spin.
      if (!Fill(pending.size() + 1)) return false;
      continue;
    }
    // Clients end lines with CR LF; a bare LF is taken too.
    std::string_view line = pending.substr(lineStart, end - lineStart);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) {
      lineStart = end + 1;
      continue;
    }
    if (lineStart == 0) {
      // An empty line before any field: a stray line end between frames.
      at_ += end + 1;
      continue;
    }
    // The header keeps its field lines with their line ends; the empty line is consumed below but
    // not copied.
    header.assign(pending.substr(0, lineStart));
    at_ += end + 1;
    return true;
  }
}

bool tMessageReader::Skip(std::size_t count) {
  while (count > 0) {
    // Asks for one byte, not for count, so a huge body passes through in chunks instead of being
    // buffered whole.
    if (!Fill(1)) return false;
    std::size_t step = std::min(count, buffer_.size() - at_);
    at_ += step;
    count -= step;
  }
  return true;
}

tFrame tMessageReader::Next() {
  std::string header;
  if (!ReadHeader(header)) return {};
  tFrame frame;
  std::size_t length = 0;
  if (!ContentLength(header, length, frame.Problem)) {
    frame.Kind = tFrame::tKind::Malformed;
    return frame;
  }
  // Checked before Fill(length), which would make the buffer grow to whatever length the header
  // claims. The body is still consumed, so the next header is found where it starts.
  if (length > maxBody_) {
    if (!Skip(length)) return {};
    frame.Kind = tFrame::tKind::Malformed;
    frame.Problem = "a message of " + std::to_string(length) + " bytes, more than the server takes";
    return frame;
  }
  if (!Fill(length)) return {};
  frame.Kind = tFrame::tKind::Message;
  frame.Body.assign(buffer_, at_, length);
  at_ += length;
  return frame;
}

std::string FramedMessage(std::string_view body) {
  std::string frame = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  frame += body;
  return frame;
}
