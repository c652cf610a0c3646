#pragma once
// Byte streams and line reading. A caller reads a text file by calling
// ReadLine while GetPos() < GetSize(). A line ends at an LF, with a CR
// right before it taken as part of the line end (so CR LF and LF files read
// alike); a lone CR stays in the line.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "library/Collections.h"
#include "library/Platform.h"

class tStream : public tSObject {
 public:
  virtual int64_t GetSize() { return Size; }
  // Raises EStreamException with the message for status.
  [[noreturn]] virtual void Error(int16_t status, int16_t info);
  virtual int64_t GetPos() { return Position; }
  virtual void Read(void* buffer, uint16_t count) = 0;
  virtual void Seek(int64_t position) { Position = position < 0 ? 0 : position; }

  // The next line, without its LF or CR LF. Raises status -3 at the end of the stream.
  void ReadLine(std::string& line);
  // Appends every byte from the current position to the end of the stream,
  // as far as the stream reaches while it is read.
  void ReadToEnd(std::string& out);
  // The bytes at hand from the current position, consumed: at least one
  // unless the stream is at its end. A reader that cuts many lines from them
  // asks the stream once per buffer instead of once per line.
  std::string_view Take();

 protected:
  // The bytes from the current position that are at hand without waiting,
  // at least one unless the stream is at its end; Skip consumes them. They
  // stay readable until the stream is read or moved again.
  virtual std::string_view Window() = 0;
  virtual void Skip(std::size_t count) = 0;

  uint16_t ElemSize = 1;
  int64_t Size = 0;
  int16_t Flags = 0;
  int64_t Position = 0;

 private:
  // Appends the bytes at hand up to the end of the line; true when the line
  // (or the stream) has ended.
  bool AppendUpToLineEnd(std::string& line);
  void ReadRestOfLongLine(std::string& line);
};

// A stream over one existing operating-system file, opened for reading while
// others may read and write it; so its size is asked afresh whenever the read
// buffer runs dry. Messages name the file by its full path.
class tDosStream : public tStream {
 public:
  // Bytes read from the file at a time.
  static constexpr std::size_t BufferSize = 64 * 1024;

  explicit tDosStream(const std::string& fileName);
  ~tDosStream() override;
  tDosStream(const tDosStream&) = delete;
  tDosStream& operator=(const tDosStream&) = delete;

  int64_t GetSize() override;
  [[noreturn]] void Error(int16_t status, int16_t info) override;
  void Read(void* buffer, uint16_t count) override;
  void Seek(int64_t position) override;

  const std::string& FileName() const { return fileName_; }

 protected:
  std::string_view Window() override;
  void Skip(std::size_t count) override;

 private:
  bool Buffered() const { return cursor_ < buffer_.size(); }
  void Refill();

  platform::FileHandle handle_ = platform::kNoFile;
  std::string fileName_;
  std::string buffer_;      // file bytes from bufferStart_ on
  std::size_t cursor_ = 0;  // position within buffer_
  int64_t bufferStart_ = 0;
};

// A stream over bytes in memory, shared with whoever else holds them; it
// never fails but by reading past its end.
class tMemoryStream : public tStream {
 public:
  explicit tMemoryStream(std::shared_ptr<const std::string> bytes);

  void Read(void* buffer, uint16_t count) override;

 protected:
  std::string_view Window() override;
  void Skip(std::size_t count) override { Position += static_cast<int64_t>(count); }

 private:
  std::shared_ptr<const std::string> bytes_;
};

// Raises the stream error of a file, named by its full name, with the
// system's error code of the last failed call: as tDosStream raises it.
[[noreturn]] void RaiseFileError(int16_t status, const std::string& fileName);
