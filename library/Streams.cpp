#include "library/Streams.h"

#include <algorithm>
#include <cstring>

#include "library/Cp866.h"
#include "library/Errors.h"

namespace {

// A line of at least this many bytes is long to ReadLine.
constexpr std::size_t kLongLine = 64 * 1024;

// The message of a stream status: the variant that names a file when
// fileName is given, the plain one otherwise.
std::string StatusText(int16_t status, const std::string* fileName) {
  auto pick = [&](std::string_view withFile, std::string_view plain) {
    return fileName ? Format(withFile, {*fileName}) : std::string(plain);
  };
  switch (status) {
    case 0:
      return pick(Ru<"Нет ошибки (файл \"%s\").">(), Ru<"Нет ошибки.">());
    case -1:
      return pick(Ru<"Ошибка доступа к файлу \"%s\".">(), Ru<"Ошибка доступа.">());
    case -2:
      return pick(Ru<"Ошибка открытия файла \"%s\".">(), Ru<"Ошибка инициализации потока.">());
    case -3:
      return pick(Ru<"Чтение за концом файла \"%s\".">(), Ru<"Чтение за концом потока.">());
    case -4:
      return pick(Ru<"Нельзя расширить файл \"%s\".">(), Ru<"Нельзя расширить поток.">());
    case -5:
      return pick(Ru<"Get для незарегистрированного типа объекта из файла \"%s\".">(),
                  Ru<"Get для незарегистрированного типа объекта.">());
    case -6:
      return pick(Ru<"Put для незарегистрированного типа объекта в файл \"%s\".">(),
                  Ru<"Put для незарегистрированного типа объекта.">());
    case -7:
      return pick(Ru<"Размер элемента потока не соответствует необходимому (файл \"%s\").">(),
                  Ru<"Размер элемента потока не соответствует необходимому.">());
    default:
      return std::string(Ru<"Неизвестная ошибка.">());
  }
}

}  // namespace

void tStream::Error(int16_t status, int16_t info) {
  std::string message = std::string(Ru<"Ошибка потока: ">()) + StatusText(status, nullptr);
  message += info != 0 ? Format(Ru<"(статус : %d, код : %d)">(), {status, info})
                       : Format(Ru<"(статус : %d)">(), {status});
  Raise(EStreamException(std::move(message), status, info));
}

void tStream::ReadLine(std::string& line) {
  line.clear();
  if (ElemSize > 1) Error(-7, 0);
  if (GetPos() >= GetSize()) Error(-3, 0);
  while (!AppendUpToLineEnd(line))
    if (line.size() >= kLongLine) return ReadRestOfLongLine(line);
}

bool tStream::AppendUpToLineEnd(std::string& line) {
  std::string_view window = Window();
  if (window.empty()) return true;
  std::size_t end = window.find('\n');
  if (end == std::string_view::npos) {
    line.append(window);
    Skip(window.size());
    return false;
  }
  line.append(window.substr(0, end));
  Skip(end + 1);
  // The CR of a CR LF, also when the pair was split between two windows.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// A long line takes room for the rest of the stream at once: grown by
// doubling, a line of megabytes would be copied, and fresh memory touched,
// at every step. Room that is never written costs no memory, and what is far
// over the line is given back when it ends.
void tStream::ReadRestOfLongLine(std::string& line) {
  line.reserve(line.size() + static_cast<std::size_t>(std::max<int64_t>(GetSize() - GetPos(), 0)));
  while (!AppendUpToLineEnd(line)) {
  }
  if (line.capacity() > 2 * line.size()) line.shrink_to_fit();
}

void tStream::ReadToEnd(std::string& out) {
  if (ElemSize > 1) Error(-7, 0);
  out.reserve(out.size() + static_cast<std::size_t>(std::max<int64_t>(GetSize() - GetPos(), 0)));
  for (std::string_view window = Window(); !window.empty(); window = Window()) {
    out.append(window);
    Skip(window.size());
  }
}

std::string_view tStream::Take() {
  if (ElemSize > 1) Error(-7, 0);
  std::string_view window = Window();
  Skip(window.size());
  return window;
}

tDosStream::tDosStream(const std::string& fileName) : fileName_(platform::AbsolutePath(fileName)) {
  // Opened by the name given: the full path may be too long for the system.
  handle_ = platform::OpenSharedRead(fileName);
  if (handle_ == platform::kNoFile) Error(-2, static_cast<int16_t>(platform::LastOsError()));
  Size = GetSize();
}

tDosStream::~tDosStream() {
  if (handle_ != platform::kNoFile) platform::CloseFile(handle_);
}

int64_t tDosStream::GetSize() {
  // While bytes are buffered the file holds at least them; ask the file
  // only when the buffer has run dry.
  if (Buffered()) return std::max(Size, Position);
  int64_t size = platform::FileSize(handle_);
  if (size < 0) Error(-1, 0);
  return Size = size;
}

void tDosStream::Error(int16_t status, int16_t) {
  RaiseFileError(status, fileName_);
}

void RaiseFileError(int16_t status, const std::string& fileName) {
  std::string message = StatusText(status, &fileName);
  message += '\r';
  message += Format(Ru<"(cтатус потока %d, ошибка ос %s).">(),
                    {status, OsErrorText(platform::LastOsError())});
  EStreamException error(std::move(message), status, 0);
  error.File = fileName;
  Raise(std::move(error));
}

void tDosStream::Refill() {
  bufferStart_ = Position;
  cursor_ = 0;
  buffer_.resize(BufferSize);
  if (platform::SeekFile(handle_, Position) < 0) Error(-1, 0);
  int64_t got = platform::ReadFile(handle_, buffer_.data(), buffer_.size());
  if (got < 0) Error(-1, 0);
  buffer_.resize(static_cast<std::size_t>(got));
  Size = std::max(Size, Position + got);
}

std::string_view tDosStream::Window() {
  if (!Buffered()) {
    if (Position >= GetSize()) return {};
    Refill();
  }
  return std::string_view(buffer_).substr(cursor_);
}

void tDosStream::Skip(std::size_t count) {
  cursor_ += count;
  Position += static_cast<int64_t>(count);
}

void tDosStream::Read(void* buffer, uint16_t count) {
  auto* out = static_cast<char*>(buffer);
  while (count > 0) {
    std::string_view window = Window();
    if (window.empty()) Error(-3, 0);
    std::size_t n = std::min<std::size_t>(count, window.size());
    std::memcpy(out, window.data(), n);
    Skip(n);
    out += n;
    count = static_cast<uint16_t>(count - n);
  }
}

void tDosStream::Seek(int64_t position) {
  if (position < 0) Error(-1, 0);
  if (position >= bufferStart_ && position <= bufferStart_ + static_cast<int64_t>(buffer_.size())) {
    cursor_ = static_cast<std::size_t>(position - bufferStart_);
  } else {
    buffer_.clear();
    cursor_ = 0;
  }
  Position = position;
}

tMemoryStream::tMemoryStream(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)) {
  Size = static_cast<int64_t>(bytes_->size());
}

std::string_view tMemoryStream::Window() {
  if (Position >= Size) return {};
  return std::string_view(*bytes_).substr(static_cast<std::size_t>(Position));
}

void tMemoryStream::Read(void* buffer, uint16_t count) {
  if (count > Size - std::min(Position, Size)) Error(-3, 0);
  std::memcpy(buffer, bytes_->data() + Position, count);
  Position += count;
}
