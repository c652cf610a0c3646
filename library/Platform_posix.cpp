#include <dirent.h>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string_view>
#include <type_traits>

#include "library/Platform.h"

namespace platform {

namespace {

thread_local int32_t lastOsError = 0;

template <class Result>
Result Checked(Result result) {
  if (result < 0) lastOsError = errno;
  return result;
}

// Whether an open file is a regular one; else the error is recorded.
bool IsRegularFile(FileHandle file) {
  struct stat info;
  if (Checked(::fstat(file, &info)) < 0) return false;
  if (S_ISREG(info.st_mode)) return true;
  // The system's words for a folder, and for a device or pipe that is not
  // a file one can read as such.
  lastOsError = S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
  return false;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the name still leads to the open file: a process that removed
// the log may have done so between our open and our lock.
bool StillNamed(FileHandle file, const char* path) {
  struct stat opened, named;
  return ::fstat(file, &opened) == 0 && ::lstat(path, &named) == 0 && SameFile(opened, named);
}

// Opens a regular file with flags; anything else is refused.
FileHandle OpenRegularFile(const std::string& path, int flags) {
  // Without O_NONBLOCK the open of a pipe would wait for its other end.
  FileHandle file = Checked(::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644));
  if (file < 0) return kNoFile;
  if (!IsRegularFile(file)) {
    ::close(file);
    return kNoFile;
  }
  ::fcntl(file, F_SETFL, ::fcntl(file, F_GETFL) & ~O_NONBLOCK);
  return file;
}

// Writes every byte, going on after a signal; 0, or the system's error code
// (EIO for a write that took nothing). Safe in a signal handler.
int32_t WriteAll(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    ssize_t n = ::write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

FileHandle OpenSharedRead(const std::string& path) {
  return OpenRegularFile(path, O_RDONLY);
}

namespace {

// The log, unless it is also another file: then it is closed as it is.
FileHandle KeptIfOnlyTheLog(FileHandle file, const std::vector<tFileIdentity>& others) {
  struct stat info;
  if (Checked(::fstat(file, &info)) == 0) {
    const tFileIdentity identity{static_cast<uint64_t>(info.st_dev),
                                 static_cast<uint64_t>(info.st_ino)};
    if (info.st_nlink <= 1 && std::find(others.begin(), others.end(), identity) == others.end())
      return file;
    lastOsError = EMLINK;
  }
  ::close(file);
  return kNoFile;
}

}  // namespace

FileHandle OpenLog(const std::string& path, const std::vector<tFileIdentity>& others) {
  for (;;) {
    FileHandle file = OpenRegularFile(path, O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW);
    if (file == kNoFile) return kNoFile;
    int locked;
    while ((locked = ::flock(file, LOCK_SH)) < 0 && errno == EINTR) {
    }
    if (locked < 0 || StillNamed(file, path.c_str())) return KeptIfOnlyTheLog(file, others);
    ::close(file);
  }
}

void CloseLog(FileHandle file, const char* path) {
  struct stat info;
  if (::flock(file, LOCK_EX | LOCK_NB) == 0 && ::fstat(file, &info) == 0 && info.st_size == 0 &&
      StillNamed(file, path))
    ::unlink(path);
  ::close(file);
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
  int32_t error = WriteAll(file, static_cast<const char*>(buffer), count);
  if (error != 0) lastOsError = error;
  return error == 0;
}

int64_t SeekFile(FileHandle file, int64_t position) {
  return Checked(::lseek(file, static_cast<off_t>(position), SEEK_SET));
}

int64_t FileSize(FileHandle file) {
  struct stat info;
  if (Checked(::fstat(file, &info)) < 0) return -1;
  return info.st_size;
}

void CloseFile(FileHandle file) {
  ::close(file);
}

std::optional<std::vector<tDirEntry>> ListDirectory(const std::string& path) {
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) {
    lastOsError = errno;
    return std::nullopt;
  }
  std::vector<tDirEntry> entries;
  // readdir tells its end from its failure only by errno.
  int error = 0;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      error = errno;
      break;
    }
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool isDirectory = entry->d_type == DT_DIR;
    bool isSpecial = entry->d_type != DT_DIR && entry->d_type != DT_REG;
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      struct stat info;
      bool known = ::stat((path + "/" + name).c_str(), &info) == 0;
      isDirectory = known && S_ISDIR(info.st_mode);
      isSpecial = known && !S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode);
    }
    entries.push_back({std::move(name), isDirectory, isSpecial});
  }
  ::closedir(dir);
  if (error != 0) {
    lastOsError = error;
    return std::nullopt;
  }
  return entries;
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsNotFound(int32_t code) {
  return code == ENOENT;
}

namespace {

// What a call that fills a buffer of the given size gives, with the buffer
// grown for as long as the call reports that it was too small.
template <class Fill>
std::string GrowingBuffer(Fill fill) {
  std::string buffer(256, '\0');
  for (;;) {
    ssize_t n = fill(buffer.data(), buffer.size());
    if (n >= 0) return buffer.substr(0, static_cast<std::size_t>(n));
    if (n == -2) return {};
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

bool IdentifyFile(const std::string& path, tFileIdentity& identity) {
  struct stat info;
  if (Checked(::stat(path.c_str(), &info)) < 0) return false;
  identity = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
  return true;
}

bool StampFile(const std::string& path, tFileStamp& stamp) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return false;
  stamp.Size = static_cast<uint64_t>(info.st_size);
  // Status changes with every write, and with what writes leave alone (a
  // file made unreadable).
  stamp.ChangeTime =
      static_cast<int64_t>(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
  stamp.Identity = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
  return true;
}

int64_t FileTimeNow() {
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

namespace {

// The most links followed from one output path, as the system itself does.
constexpr int kMostLinks = 40;

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The number a name of a descriptor folder stands for, or -1.
int DescriptorNumber(std::string_view name) {
  if (name.empty() || name.size() > 9) return -1;
  int number = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

// Whether folder is where the system shows this process's descriptors, as
// links whose targets are not always names (a pipe's is "pipe:[…]"), and
// whose opening would make a fresh start of a file the descriptor appends to.
bool IsDescriptorFolder(const std::string& folder) {
  struct stat info, descriptors;
  if (::stat(folder.c_str(), &info) != 0) return false;
  for (const char* known : {"/proc/self/fd", "/dev/fd"})
    if (::stat(known, &descriptors) == 0 && SameFile(info, descriptors)) return true;
  return false;
}

std::string LinkTarget(const std::string& link) {
  return GrowingBuffer([&](char* buffer, std::size_t size) -> ssize_t {
    ssize_t n = ::readlink(link.c_str(), buffer, size);
    if (n < 0) return -2;
    return static_cast<std::size_t>(n) < size ? n : -1;
  });
}

tOutputPlace InPlace(FileHandle handle) {
  if (Checked(handle) < 0) return {};
  return {OutputKind::InPlace, {}, handle};
}

tOutputPlace Replaced(std::string path) {
  return {OutputKind::Replaced, std::move(path)};
}

}  // namespace

tOutputPlace FindOutputPlace(const std::string& path) {
  std::string at = path;
  for (int links = 0;; ++links) {
    const std::string folder = FolderOf(at);
    int descriptor = DescriptorNumber(std::string_view(at).substr(at.rfind('/') + 1));
    if (descriptor >= 0 && IsDescriptorFolder(folder))
      return InPlace(::fcntl(descriptor, F_DUPFD_CLOEXEC, 0));
    struct stat info;
    if (::lstat(at.c_str(), &info) != 0) {
      if (errno == ENOENT) return Replaced(at);
      lastOsError = errno;
      return {};
    }
    if (!S_ISLNK(info.st_mode)) break;
    if (links == kMostLinks) {
      lastOsError = ELOOP;
      return {};
    }
    std::string target = LinkTarget(at);
    if (target.empty()) {
      lastOsError = errno;
      return {};
    }
    at = target[0] == '/' ? target : folder + "/" + target;
  }
  struct stat info;
  if (Checked(::stat(at.c_str(), &info)) < 0) return {};
  if (S_ISREG(info.st_mode)) return Replaced(at);
  if (S_ISDIR(info.st_mode)) {
    lastOsError = EISDIR;
    return {};
  }
  return InPlace(::open(at.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
}

FileHandle CreateTemporaryFile(const std::string& folder, const std::string& prefix,
                               std::string& path) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = folder + (folder.ends_with('/') ? "" : "/") + prefix;
    for (int i = 0; i < 16; ++i) path += kLetters[random() % (sizeof kLetters - 1)];
    path += ".tmp";
    FileHandle file =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file >= 0) return file;
    if (errno != EEXIST) break;
  }
  lastOsError = errno;
  return kNoFile;
}

void TakePermissions(FileHandle temporary, const std::string& target) {
  struct stat info;
  if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    // A run as another user (root, say) leaves the file its owner's.
    if (info.st_uid != ::geteuid() || info.st_gid != ::getegid()) {
      int refused = ::fchown(temporary, info.st_uid, info.st_gid);  // then it stays the run's
      (void)refused;
    }
    ::fchmod(temporary, info.st_mode & 0777);
    return;
  }
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(temporary, 0666 & ~mask);
}

bool InstallFile(FileHandle temporary, const std::string& temporaryPath,
                 const std::string& target) {
  bool synced = Checked(::fsync(temporary)) == 0;
  bool closed = Checked(::close(temporary)) == 0;
  if (!synced || !closed) return false;
  struct stat info;
  if (::lstat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
    lastOsError = EEXIST;
    return false;
  }
  return Checked(::rename(temporaryPath.c_str(), target.c_str())) == 0;
}

bool RemoveFile(const char* path) {
  return Checked(::unlink(path)) == 0;
}

int32_t WriteOutput(FileHandle file, const char* bytes, std::size_t count) {
  return WriteAll(file, bytes, count);
}

std::string CurrentDirectory() {
  int error = 0;
  std::string dir = GrowingBuffer([&](char* buffer, std::size_t size) -> ssize_t {
    if (::getcwd(buffer, size) != nullptr) return static_cast<ssize_t>(std::strlen(buffer));
    if (errno == ERANGE) return -1;
    error = errno;
    return -2;
  });
  if (error == 0) return dir;
  lastOsError = error;
  return ".";
}

std::string AbsolutePath(const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  std::string dir = CurrentDirectory();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir + name;
}

std::string FolderPath(const std::string& folder) {
  char* resolved = ::realpath(folder.c_str(), nullptr);
  if (resolved == nullptr) return AbsolutePath(folder);
  std::string path(resolved);
  std::free(resolved);
  return path;
}

char PathSeparator() {
  return '/';
}

int32_t LastOsError() {
  return lastOsError;
}
void RecordOsError(int32_t code) {
  lastOsError = code;
}
int32_t FileNotFoundError() {
  return ENOENT;
}

std::string OsErrorMessage(int32_t code) {
  char buffer[256];
  // The GNU strerror_r returns its text, the POSIX one fills the buffer.
  auto result = ::strerror_r(code, buffer, sizeof buffer);
  if constexpr (std::is_same_v<decltype(result), int>)
    return buffer;
  else
    return result;
}

void* ReserveMemory(std::size_t size) {
  void* range = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (range == MAP_FAILED) {
    lastOsError = errno;
    return nullptr;
  }
  // Large pages, where the system has them, cost fewer faults and fewer
  // translation misses over a range that is filled from its start.
  ::madvise(range, size, MADV_HUGEPAGE);
  return range;
}

void ReleaseMemory(void* range, std::size_t size) {
  if (::munmap(range, size) != 0) lastOsError = errno;
}

// glibc maps a block of 128 KB or more on its own and unmaps it when it is
// freed, raising that bound only as it frees larger blocks: whether a file's
// storage came from fresh pages depended on what had been freed before.
// Fixed bounds keep blocks below 32 MB, and up to 64 MB free at the top of
// the heap, for reuse.
void KeepFreedBlocks() {
#if defined(__GLIBC__)
  ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
  ::mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

void OpenClosedStandardStreams() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // Read-only on standard output: writes fail with EBADF as on a closed one.
    int opened = ::open("/dev/null", fd == STDERR_FILENO ? O_WRONLY : O_RDONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

int32_t WriteStdout(const char* bytes, std::size_t count) {
  return WriteAll(STDOUT_FILENO, bytes, count);
}

int32_t WriteStderr(const char* bytes, std::size_t count) {
  return WriteAll(STDERR_FILENO, bytes, count);
}

int64_t ReadStdin(char* buffer, std::size_t count) {
  for (;;) {
    ssize_t n = ::read(STDIN_FILENO, buffer, count);
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    RecordOsError(errno);
    return -1;
  }
}

std::string ModuleFileName() {
  return GrowingBuffer([](char* buffer, std::size_t size) -> ssize_t {
    ssize_t n = ::readlink("/proc/self/exe", buffer, size);
    if (n < 0) return -2;
    // A full buffer may hold a cut name.
    return static_cast<std::size_t>(n) < size ? n : -1;
  });
}

uintptr_t ModuleRelativeAddress(const void* address) {
  Dl_info info;
  if (address == nullptr || ::dladdr(address, &info) == 0 || info.dli_fbase == nullptr)
    return reinterpret_cast<uintptr_t>(address);
  return reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(info.dli_fbase);
}

namespace {

// Seconds east of universal time, as the last call of Now found them.
volatile long utcOffset = 0;

}  // namespace

tLocalTime Now() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  ::localtime_r(&now, &parts);
  utcOffset = parts.tm_gmtoff;
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
          parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

tLocalTime NowInSignalHandler() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  int64_t seconds = static_cast<int64_t>(now.tv_sec) + utcOffset;
  int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  int64_t second = seconds - days * 86400;
  // The civil date of a day number, in 400-year eras from 1 March 0000.
  int64_t z = days + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t dayOfEra = z - era * 146097;
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return {year,
          month,
          day,
          static_cast<int>(second / 3600),
          static_cast<int>(second / 60 % 60),
          static_cast<int>(second % 60)};
}

uint32_t ProcessId() {
  return static_cast<uint32_t>(::getpid());
}
uint32_t ThreadId() {
  return static_cast<uint32_t>(::syscall(SYS_gettid));
}

namespace {

bool ReadAt(FileHandle file, int64_t position, void* buffer, std::size_t count) {
  return SeekFile(file, position) == position &&
         ReadFile(file, buffer, count) == static_cast<int64_t>(count);
}

// The bytes of one section, when the file holds them all.
bool ReadSectionBytes(FileHandle file, const Elf64_Shdr& section, std::string& bytes) {
  int64_t size = FileSize(file);
  if (size < 0 || section.sh_offset > static_cast<uint64_t>(size) ||
      section.sh_size > static_cast<uint64_t>(size) - section.sh_offset)
    return false;
  bytes.assign(section.sh_size, '\0');
  return ReadAt(file, static_cast<int64_t>(section.sh_offset), bytes.data(), bytes.size());
}

// The named section of an open 64-bit ELF file.
std::string ReadElfSection(FileHandle file, const std::string& section) {
  Elf64_Ehdr header;
  if (!ReadAt(file, 0, &header, sizeof header) ||
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shstrndx >= header.e_shnum)
    return {};
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  if (!ReadAt(file, static_cast<int64_t>(header.e_shoff), sections.data(),
              sections.size() * sizeof(Elf64_Shdr)))
    return {};
  std::string names;
  if (!ReadSectionBytes(file, sections[header.e_shstrndx], names)) return {};
  for (const Elf64_Shdr& candidate : sections) {
    if (candidate.sh_name >= names.size() || candidate.sh_type == SHT_NOBITS) continue;
    if (std::strcmp(names.c_str() + candidate.sh_name, section.c_str()) != 0) continue;
    std::string bytes;
    return ReadSectionBytes(file, candidate, bytes) ? bytes : std::string();
  }
  return {};
}

struct ImageSegment {
  uintptr_t Start, End;
};

struct ProgramImage {
  static constexpr int kMostSegments = 16;
  ImageSegment Segments[kMostSegments];
  int Count = 0;
};

// The first object the dynamic linker reports is the program itself.
int AddProgramSegments(dl_phdr_info* info, std::size_t, void* data) {
  auto* image = static_cast<ProgramImage*>(data);
  for (int i = 0; i < info->dlpi_phnum && image->Count < ProgramImage::kMostSegments; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD || (segment.p_flags & PF_R) == 0) continue;
    uintptr_t start = info->dlpi_addr + segment.p_vaddr;
    image->Segments[image->Count++] = {start, start + segment.p_memsz};
  }
  return 1;
}

const ProgramImage& TheProgramImage() {
  static const ProgramImage image = [] {
    ProgramImage found;
    ::dl_iterate_phdr(AddProgramSegments, &found);
    return found;
  }();
  return image;
}

void (*busErrorHandler)(const void*) = nullptr;

void OnBusSignal(int, siginfo_t* info, void*) {
  // Only faults the system reports carry an address; a bus signal sent by
  // another process is left to its default course.
  if (info->si_code > 0 && busErrorHandler != nullptr) busErrorHandler(info->si_addr);
  ::signal(SIGBUS, SIG_DFL);
  if (info->si_code <= 0) ::raise(SIGBUS);
}

}  // namespace

std::string ReadVersionInfo(const std::string& programFile, const std::vector<std::string>&) {
  // The build puts every line into this section of the program file.
  FileHandle file = OpenSharedRead(programFile);
  if (file == kNoFile) return {};
  std::string bytes = ReadElfSection(file, ".version_info");
  CloseFile(file);
  return bytes;
}

bool InProgramImage(const void* address, std::size_t count) {
  const ProgramImage& image = TheProgramImage();
  auto start = reinterpret_cast<uintptr_t>(address);
  for (int i = 0; i < image.Count; ++i) {
    const ImageSegment& segment = image.Segments[i];
    if (start >= segment.Start && start <= segment.End && count <= segment.End - start) return true;
  }
  return false;
}

void OnBusError(void (*handler)(const void* address)) {
  busErrorHandler = handler;
  struct sigaction action {};
  action.sa_sigaction = OnBusSignal;
  // A fault while the handler runs must reach it again instead of killing
  // the process outright.
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGBUS, &action, nullptr);
}

namespace {

constexpr int kMostStopHandlers = 8;
void (*volatile stopHandlers[kMostStopHandlers])() = {};
volatile int stopHandlerCount = 0;
sigset_t stopSignals;
// The program RunProgramWithPipes runs, 0 when none: the leader of its own
// process group.
volatile sig_atomic_t runningChild = 0;

void EndRunningChild() {
  const pid_t child = runningChild;
  if (child <= 0) return;
  ::kill(-child, SIGKILL);
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  runningChild = 0;
}

void OnStopSignal(int signal) {
  EndRunningChild();
  for (int i = stopHandlerCount; i-- > 0;) stopHandlers[i]();
  if (signal == SIGPIPE) {
    // Ended by the signal itself, as the process would have been.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(SIGPIPE, &standard, nullptr);
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    ::sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
    ::raise(SIGPIPE);
  }
  ::_exit(128 + signal);
}

}  // namespace

void OnStopRequest(void (*handler)()) {
  if (stopHandlerCount == kMostStopHandlers) return;
  // Counted once in place: a request meanwhile runs the handlers before it.
  stopHandlers[stopHandlerCount] = handler;
  stopHandlerCount = stopHandlerCount + 1;
  if (stopHandlerCount > 1) return;
  sigemptyset(&stopSignals);
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&stopSignals, signal);
  // While the handler runs, no other request cuts in.
  action.sa_mask = stopSignals;
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    struct sigaction current {};
    ::sigaction(signal, nullptr, &current);
    if (current.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

void HoldStopRequests() {
  ::sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
}
void ResumeStopRequests() {
  ::sigprocmask(SIG_UNBLOCK, &stopSignals, nullptr);
}

std::string FindProgramOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr || name.empty() || name.find('/') != std::string::npos) return {};
  for (std::string_view rest = path;;) {
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    if (folder.starts_with('/')) {
      std::string candidate(folder);
      if (!candidate.ends_with('/')) candidate += '/';
      candidate += name;
      struct stat info;
      if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
          ::access(candidate.c_str(), X_OK) == 0)
        return candidate;
    }
    if (colon == std::string_view::npos) return {};
    rest.remove_prefix(colon + 1);
  }
}

namespace {

// A pipe whose two ends are closed on exec: [0] to read, [1] to write.
bool OpenPipe(int (&ends)[2]) {
  return Checked(::pipe2(ends, O_CLOEXEC)) == 0;
}

void CloseEnd(int& end) {
  if (end >= 0) ::close(end);
  end = -1;
}

// In the child, between fork and exec: only calls safe after a fork.
[[noreturn]] void BecomeProgram(const char* program, char* const* argv, int input, int output,
                                int errors, int report, pid_t parent) {
  // Its own process group, so that a keyboard's interrupt reaches the
  // checker alone, which ends the program itself (a drawing program may
  // take an interrupt as a cue to write what it has and exit 0).
  ::setpgid(0, 0);
#ifdef __linux__
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);  // the parent died before the call
#else
  (void)parent;
#endif
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  if (::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 || ::dup2(errors, 2) < 0) {
    const int code = errno;
    (void)!::write(report, &code, sizeof code);
    ::_exit(127);
  }
  ::execv(program, argv);
  const int code = errno;
  (void)!::write(report, &code, sizeof code);
  ::_exit(127);
}

using Clock = std::chrono::steady_clock;

// Milliseconds left until deadline, for poll: 0 once it has passed.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() <= 0 ? 0 : static_cast<int>(std::min<int64_t>(left.count(), 1 << 30));
}

constexpr std::size_t kErrorsKept = 4096;

// Feeds input and drains both outputs at once, so that neither side waits
// on a full pipe; false when the deadline came first.
bool Exchange(int& input, int& output, int& errors, std::string_view rest, tProgramOutcome& outcome,
              Clock::time_point deadline) {
  char buffer[65536];
  while (output >= 0 || errors >= 0) {
    pollfd watched[3] = {{input, POLLOUT, 0}, {output, POLLIN, 0}, {errors, POLLIN, 0}};
    const int ready = ::poll(watched, 3, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    if (input >= 0 && watched[0].revents != 0) {
      // A program that stops reading ends our feeding, not this process.
      const ssize_t sent = ::send(input, rest.data(), rest.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (sent > 0) rest.remove_prefix(static_cast<std::size_t>(sent));
      if ((sent < 0 && errno != EAGAIN && errno != EINTR) || rest.empty()) CloseEnd(input);
    }
    for (int which : {1, 2}) {
      int& end = which == 1 ? output : errors;
      if (end < 0 || watched[which].revents == 0) continue;
      const ssize_t got = ::read(end, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        CloseEnd(end);
        continue;
      }
      if (which == 1)
        outcome.Output.append(buffer, static_cast<std::size_t>(got));
      else if (outcome.Errors.size() < kErrorsKept)
        outcome.Errors.append(
            buffer, std::min(static_cast<std::size_t>(got), kErrorsKept - outcome.Errors.size()));
    }
  }
  return true;
}

// Waits for the child until deadline; false when it is still running then.
bool Reaped(pid_t child, int& status, Clock::time_point deadline) {
  for (;;) {
    const pid_t ended = ::waitpid(child, &status, WNOHANG);
    if (ended == child) return true;
    if (ended < 0 && errno != EINTR) return true;
    if (MillisecondsLeft(deadline) == 0) return false;
    ::usleep(5000);
  }
}

}  // namespace

namespace {

void RunChild(const std::string& program, const std::vector<std::string>& argv,
              std::string_view input, int timeoutSeconds, tProgramOutcome& outcome) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  // Standard input is a socket: sending to it can be told not to raise
  // SIGPIPE when the program has gone.
  int feed[2] = {-1, -1}, output[2] = {-1, -1}, errors[2] = {-1, -1}, report[2] = {-1, -1};
  const bool opened = Checked(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, feed)) == 0 &&
                      OpenPipe(output) && OpenPipe(errors) && OpenPipe(report);
  const pid_t parent = ::getpid();
  const pid_t child = opened ? Checked(::fork()) : -1;
  if (child == 0)
    BecomeProgram(program.c_str(), args.data(), feed[1], output[1], errors[1], report[1], parent);
  if (child > 0) {
    // Set here too: whichever of the two runs first, the group exists
    // before anything is sent to it.
    ::setpgid(child, child);
    runningChild = child;
  }
  for (int* end : {&feed[1], &output[1], &errors[1], &report[1]}) CloseEnd(*end);
  int startError = 0;
  if (child > 0 && ::read(report[0], &startError, sizeof startError) != sizeof startError)
    startError = 0;
  CloseEnd(report[0]);
  if (child < 0 || startError != 0) {
    if (child > 0) EndRunningChild();
    for (int* end : {&feed[0], &output[0], &errors[0]}) CloseEnd(*end);
    outcome.Code = child < 0 ? lastOsError : startError;
    RecordOsError(outcome.Code);
    return;
  }
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  bool inTime = Exchange(feed[0], output[0], errors[0], input, outcome, deadline) &&
                Reaped(child, status, deadline);
  for (int* end : {&feed[0], &output[0], &errors[0]}) CloseEnd(*end);
  if (!inTime) {
    EndRunningChild();
    outcome.How = tProgramOutcome::TimedOut;
    return;
  }
  runningChild = 0;
  if (WIFSIGNALED(status)) {
    outcome.How = tProgramOutcome::Signalled;
    outcome.Code = WTERMSIG(status);
  } else {
    outcome.How = tProgramOutcome::Exited;
    outcome.Code = WEXITSTATUS(status);
  }
}

}  // namespace

tProgramOutcome RunProgramWithPipes(const std::string& program,
                                    const std::vector<std::string>& argv, std::string_view input,
                                    int timeoutSeconds) {
  tProgramOutcome outcome;
  // Children of a process that ignores SIGCHLD leave no status to wait for:
  // while this one runs, its end is kept for us.
  struct sigaction standardChild {
  }, previousChild{};
  standardChild.sa_handler = SIG_DFL;
  sigemptyset(&standardChild.sa_mask);
  ::sigaction(SIGCHLD, &standardChild, &previousChild);
  RunChild(program, argv, input, timeoutSeconds, outcome);
  ::sigaction(SIGCHLD, &previousChild, nullptr);
  return outcome;
}

void ShowStandardOutputScreen() {}

bool StandardOutputTakesColour() {
  const char* term = std::getenv("TERM");
  return ::isatty(STDOUT_FILENO) == 1 && !(term != nullptr && std::string_view(term) == "dumb");
}

void RaiseBusError(const void* address) {
  siginfo_t info{};
  info.si_signo = SIGBUS;
  info.si_code = BUS_ADRERR;
  info.si_addr = const_cast<void*>(address);
  ::syscall(SYS_rt_sigqueueinfo, ::getpid(), SIGBUS, &info);
}

void ExitProcess(int code) {
  ::_exit(code);
}

}  // namespace platform
