#include "script/StreamLines.h"

#include <algorithm>
#include <cstring>
#include <utility>

tStreamLines::tStreamLines(std::unique_ptr<tStream> stream, std::size_t chunkSize)
    : stream_(std::move(stream)), chunkSize_(chunkSize) {}

bool tStreamLines::More() {
  return !window_.empty() || stream_->GetPos() < stream_->GetSize();
}

std::span<char> tStreamLines::Next() {
  lineSize_ = 0;
  bool atLf = false;
  while (!atLf) {
    if (window_.empty() && (window_ = stream_->Take()).empty()) break;
    const void* lf = std::memchr(window_.data(), '\n', window_.size());
    atLf = lf != nullptr;
    const std::size_t size =
        atLf ? static_cast<std::size_t>(static_cast<const char*>(lf) - window_.data())
             : window_.size();
    Append(window_.substr(0, size), !atLf);
    window_.remove_prefix(atLf ? size + 1 : size);
  }
  if (!Fits(0)) MoveToNewChunk(0, false);
  char* const line = last_.data() + used_;
  // The CR of a CR LF, also when the pair was split between two windows.
  if (atLf && lineSize_ > 0 && line[lineSize_ - 1] == '\r') --lineSize_;
  line[lineSize_] = '\0';
  // A chunk of its own holds one long line only, so that later lines do
  // not fill it up.
  used_ = last_.size() > chunkSize_ ? last_.size() : used_ + lineSize_ + 1;
  return {line, lineSize_};
}

void tStreamLines::DropOld() {
  if (chunks_.size() < 2) return;
  for (auto chunk = chunks_.begin(); chunk + 1 != chunks_.end(); ++chunk) Spare(std::move(*chunk));
  chunks_.erase(chunks_.begin(), chunks_.end() - 1);
}

void tStreamLines::Append(std::string_view bytes, bool more) {
  if (!Fits(bytes.size())) MoveToNewChunk(bytes.size(), more);
  std::memcpy(last_.data() + used_ + lineSize_, bytes.data(), bytes.size());
  lineSize_ += bytes.size();
}

// A line that outgrows a chunk and goes on takes room for the rest of the
// stream at once: grown step by step, a line of megabytes would be copied,
// and fresh memory touched, at every step. Room that is never written costs
// no memory, and later lines do not fill it (see Next).
void tStreamLines::MoveToNewChunk(std::size_t count, bool more) {
  std::size_t need = lineSize_ + count + 1;
  if (need > chunkSize_ && more)
    need += static_cast<std::size_t>(std::max<int64_t>(stream_->GetSize() - stream_->GetPos(), 0));
  tChunk chunk = TakeChunk(std::max(need, chunkSize_));
  if (lineSize_ > 0) std::memcpy(chunk.bytes.get(), last_.data() + used_, lineSize_);
  last_ = {chunk.bytes.get(), chunk.size};
  chunks_.push_back(std::move(chunk));
  used_ = 0;
}

tStreamLines::tChunk tStreamLines::TakeChunk(std::size_t size) {
  if (size == chunkSize_ && !spares_.empty()) {
    tChunk chunk = std::move(spares_.back());
    spares_.pop_back();
    return chunk;
  }
  if (size > chunkSize_ && bigSpare_.size >= size) return std::exchange(bigSpare_, {});
  return {std::make_unique_for_overwrite<char[]>(size), size};
}

void tStreamLines::Spare(tChunk&& chunk) {
  if (chunk.size == chunkSize_)
    spares_.push_back(std::move(chunk));
  else if (chunk.size > bigSpare_.size)
    bigSpare_ = std::move(chunk);
}
