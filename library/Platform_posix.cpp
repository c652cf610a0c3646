#include <dirent.h>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <limits.h>
#include <link.h>
#include <signal.h>
#include <sys/mman.h>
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

std::string ReadFileSection(const std::string& path, const std::string& section) {
  FileHandle file = OpenSharedRead(path);
  if (file == kNoFile) return {};
  std::string bytes = ReadElfSection(file, section);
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

void ExitProcess(int code) { ::_exit(code); }

}  // namespace platform
