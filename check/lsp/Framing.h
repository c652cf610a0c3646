#pragma once
// The framing of the language server's messages: each message is a header
// ("Content-Length: N", maybe other fields, each line ending with CR LF, then
// an empty line) followed by N bytes of JSON. The reader reads frames from a
// byte source the caller passes in; the writer frames a body for a stream.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

// Reads up to count bytes into buffer and returns how many it read; 0 at the
// end of the input. It may wait for them.
using tReadSome = std::function<std::size_t(char* buffer, std::size_t count)>;

struct tFrame {
  enum class tKind { Message, Malformed, End };
  tKind Kind = tKind::End;
  std::string Body;     // the JSON text of a message
  std::string Problem;  // what was wrong with a malformed header
};

class tMessageReader {
 public:
  // The largest body read by default; a larger one is skipped as malformed.
  static constexpr std::size_t kMaxBody = std::size_t(1) << 30;

  explicit tMessageReader(tReadSome read, std::size_t maxBody = kMaxBody)
      : read_(std::move(read)), maxBody_(maxBody) {}

  // The next frame. A header without a usable Content-Length is consumed up
  // to its empty line and returned as Malformed, and reading goes on after
  // it; End once the input has ended (a frame cut short by the end included).
  tFrame Next();

 private:
  // Makes at least count bytes buffered from the current position; false
  // when the input ends first.
  bool Fill(std::size_t count);
  // The header up to its empty line, consumed; false at the end of the input.
  bool ReadHeader(std::string& header);
  // Consumes count bytes without keeping them; false at the end of the input.
  bool Skip(std::size_t count);

  tReadSome read_;
  std::size_t maxBody_;
  std::string buffer_;
  std::size_t at_ = 0;  // the first byte of buffer_ not consumed yet
};

// The body with its header, as one frame.
std::string FramedMessage(std::string_view body);
