#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <type_traits>

#include "library/Platform.h"

namespace platform {

namespace {

int32_t lastOsError = 0;

template <class Result>
Result Checked(Result result) {
  if (result < 0) lastOsError = errno;
  return result;
}

}  // namespace

FileHandle OpenSharedRead(const std::string& path) {
  FileHandle file = Checked(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info;
  if (file >= 0 && ::fstat(file, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(file);
    lastOsError = EISDIR;
    return kNoFile;
  }
  return file;
}

FileHandle OpenAppend(const std::string& path) {
  FileHandle file = Checked(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  if (file >= 0 && Checked(::lseek(file, 0, SEEK_END)) < 0) {
    ::close(file);
    return kNoFile;
  }
  return file;
}

int64_t ReadFile(FileHandle file, void* buffer, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::read(file, static_cast<char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (Checked(n) < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<int64_t>(done);
}

bool WriteFile(FileHandle file, const void* buffer, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(file, static_cast<const char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (Checked(n) <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

int64_t SeekFile(FileHandle file, int64_t position) {
  return Checked(::lseek(file, static_cast<off_t>(position), SEEK_SET));
}

int64_t FileSize(FileHandle file) {
  struct stat info;
  if (Checked(::fstat(file, &info)) < 0) return -1;
  return info.st_size;
}

void CloseFile(FileHandle file) { ::close(file); }

bool DeleteFile(const std::string& path) { return Checked(::unlink(path.c_str())) == 0; }

std::vector<DirEntry> ListDirectory(const std::string& path) {
  std::vector<DirEntry> entries;
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) return entries;
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool isDirectory = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK)
      isDirectory = IsDirectory(path + "/" + name);
    entries.push_back({std::move(name), isDirectory});
  }
  ::closedir(dir);
  return entries;
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  if (::getcwd(buffer, sizeof buffer) != nullptr) return buffer;
  lastOsError = errno;
  return ".";
}

std::string AbsolutePath(const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  std::string dir = CurrentDirectory();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir + name;
}

char PathSeparator() { return '/'; }

int32_t LastOsError() { return lastOsError; }
void RecordOsError(int32_t code) { lastOsError = code; }

std::string OsErrorMessage(int32_t code) {
  char buffer[256];
  // The GNU strerror_r returns its text, the POSIX one fills the buffer.
  auto result = ::strerror_r(code, buffer, sizeof buffer);
  if constexpr (std::is_same_v<decltype(result), int>) return buffer;
  else return result;
}

void WriteStdout(const char* bytes, std::size_t count) {
  while (count > 0) {
    ssize_t n = ::write(STDOUT_FILENO, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
}

std::string ModuleFileName() {
  char buffer[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

uintptr_t ModuleRelativeAddress(const void* address) {
  Dl_info info;
  if (address == nullptr || ::dladdr(address, &info) == 0 || info.dli_fbase == nullptr)
    return reinterpret_cast<uintptr_t>(address);
  return reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(info.dli_fbase);
}

LocalTime Now() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  ::localtime_r(&now, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
          parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

uint32_t ProcessId() { return static_cast<uint32_t>(::getpid()); }
uint32_t ThreadId() { return static_cast<uint32_t>(::syscall(SYS_gettid)); }

}  // namespace platform
