#pragma once
// The lines of a big script file, read from its stream one after another.
// Each line is copied into room the reader owns, where it may be changed
// (keys are lower-cased in place), and stays there until the lines before
// the last one read are dropped.

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "library/Streams.h"

class tStreamLines {
 public:
  // Lines are copied one after another into chunks of this many bytes.
  static constexpr std::size_t kChunkSize = 64 * 1024;

  explicit tStreamLines(std::unique_ptr<tStream> stream, std::size_t chunkSize = kChunkSize);

  // Whether another line follows. The stream is asked only once the bytes
  // taken from it have all been cut into lines.
  bool More();
  // The next line, cut as tStream::ReadLine cuts it, and followed by a NUL
  // byte. It stays where it is until DropOld is called after a later line.
  std::span<char> Next();
  // Gives the room of the lines before the last one read to later lines.
  void DropOld();

 private:
  struct tChunk {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
  };

  // Appends bytes to the line being read; more says the line goes on after
  // them.
  void Append(std::string_view bytes, bool more);
  // Whether the last chunk has room for count more bytes of the line being
  // read and a NUL after them.
  bool Fits(std::size_t count) const { return used_ + lineSize_ + count < last_.size(); }
  // Moves what the line being read holds so far to a chunk with that room.
  void MoveToNewChunk(std::size_t count, bool more);
  tChunk TakeChunk(std::size_t size);
  void Spare(tChunk&& chunk);

  std::unique_ptr<tStream> stream_;
  std::size_t chunkSize_;
  std::string_view window_;  // bytes taken from the stream and not yet cut
  // The chunks that hold the lines read since the last DropOld; the line
  // being read goes to the last one, at used_.
  std::vector<tChunk> chunks_;
  std::span<char> last_;
  std::size_t used_ = 0;
  std::size_t lineSize_ = 0;  // the bytes of the line being read so far
  // Dropped chunks, whose room later lines take over: those of chunkSize_
  // bytes, and the biggest one that held a longer line.
  std::vector<tChunk> spares_;
  tChunk bigSpare_;
};
