#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <random>
#include <string_view>

#include "library/Platform.h"

namespace platform {

namespace {

thread_local int32_t lastOsError = 0;

// What the program writes through the C run-time's standard streams reaches
// them as it is, as on other systems: no text mode turns "\n" into CR LF.
const bool standardStreamsCarryBytes = [] {
  for (FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
  return true;
}();

HANDLE AsHandle(FileHandle file) {
  return reinterpret_cast<HANDLE>(file);
}

// A failed call: keeps the system's code and hands back failed.
template <class Result>
Result Failed(Result failed) {
  lastOsError = static_cast<int32_t>(::GetLastError());
  return failed;
}

FileHandle Opened(HANDLE file) {
  if (file == INVALID_HANDLE_VALUE) return Failed(kNoFile);
  return reinterpret_cast<FileHandle>(file);
}

// Bytes far beyond any content that the runs sharing a log lock (a lock on
// content would keep everyone from writing it). The runs that have the log
// open hold the first shared, and the run that removes the log holds it
// exclusively; a run writes an entry holding the second.
constexpr DWORD kOpenByte = 0xFFFFFFFE, kWriterByte = 0xFFFFFFFD;

bool LockLog(FileHandle file, DWORD how, DWORD byte = kOpenByte) {
  OVERLAPPED at{};
  at.Offset = byte;
  at.OffsetHigh = 0x7FFFFFFF;
  return ::LockFileEx(AsHandle(file), how, 0, 1, 0, &at) != 0;
}

void UnlockLog(FileHandle file, DWORD byte = kOpenByte) {
  OVERLAPPED at{};
  at.Offset = byte;
  at.OffsetHigh = 0x7FFFFFFF;
  ::UnlockFileEx(AsHandle(file), 0, 1, 0, &at);
}

// Whether an open file is a file on a disk, not a device or a pipe; else
// the file is closed and the error recorded.
bool KeptIfOnDisk(FileHandle file) {
  if (::GetFileType(AsHandle(file)) == FILE_TYPE_DISK) return true;
  ::CloseHandle(AsHandle(file));
  lastOsError = ERROR_NOT_SUPPORTED;
  return false;
}

std::string NarrowFrom(const wchar_t* text, int length, UINT codePage) {
  int size = ::WideCharToMultiByte(codePage, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string narrow(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(codePage, 0, text, length, narrow.data(), size, nullptr, nullptr);
  return narrow;
}

std::string Utf8FromWide(const wchar_t* text, int length) {
  return NarrowFrom(text, length, CP_UTF8);
}

std::wstring WideFrom(const std::string& text, UINT codePage) {
  int size =
      ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (size <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

// The largest piece one ReadFile or WriteFile call moves.
constexpr std::size_t kMostPerCall = 1 << 30;

DWORD PieceOf(std::size_t rest) {
  return static_cast<DWORD>(rest < kMostPerCall ? rest : kMostPerCall);
}

bool WriteAll(HANDLE file, const void* buffer, std::size_t count) {
  const char* bytes = static_cast<const char*>(buffer);
  while (count > 0) {
    DWORD written = 0;
    if (!::WriteFile(file, bytes, PieceOf(count), &written, nullptr) || written == 0) return false;
    bytes += written;
    count -= written;
  }
  return true;
}

}  // namespace

FileHandle OpenSharedRead(const std::string& path) {
  // A folder cannot be opened this way: the system refuses it.
  FileHandle file =
      Opened(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return file != kNoFile && KeptIfOnDisk(file) ? file : kNoFile;
}

namespace {

// Whether the name still leads to the open file: a run that removed the
// log may have done so between our open and our lock.
bool StillNamed(FileHandle file, const std::string& path) {
  FILE_STANDARD_INFO standard{};
  if (::GetFileInformationByHandleEx(AsHandle(file), FileStandardInfo, &standard,
                                     sizeof standard) &&
      standard.DeletePending)
    return false;
  HANDLE named = ::CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION opened{}, found{};
  bool same = ::GetFileInformationByHandle(AsHandle(file), &opened) &&
              ::GetFileInformationByHandle(named, &found) &&
              opened.dwVolumeSerialNumber == found.dwVolumeSerialNumber &&
              opened.nFileIndexHigh == found.nFileIndexHigh &&
              opened.nFileIndexLow == found.nFileIndexLow;
  ::CloseHandle(named);
  return same;
}

// A log opened as it is: a link (a reparse point) is not followed but
// refused, and so is a file that is also another (a hard link, or one of
// others), which is closed as it is.
FileHandle OpenLogFile(const std::string& path, const std::vector<tFileIdentity>& others) {
  FileHandle file = Opened(
      ::CreateFileA(path.c_str(), GENERIC_READ | FILE_APPEND_DATA | DELETE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (file == kNoFile || !KeptIfOnDisk(file)) return kNoFile;
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandle(AsHandle(file), &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    ::CloseHandle(AsHandle(file));
    lastOsError = ERROR_CANT_RESOLVE_FILENAME;
    return kNoFile;
  }
  const tFileIdentity identity{
      info.dwVolumeSerialNumber,
      (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  if (info.nNumberOfLinks > 1 ||
      std::find(others.begin(), others.end(), identity) != others.end()) {
    ::CloseHandle(AsHandle(file));
    lastOsError = ERROR_TOO_MANY_LINKS;
    return kNoFile;
  }
  return file;
}

}  // namespace

FileHandle OpenLog(const std::string& path, const std::vector<tFileIdentity>& others) {
  // A log that another run is removing cannot be opened until it is gone
  // (for about a second at most); then it is created afresh. A folder of
  // that name is refused at once. What failed on the way to a log that
  // opened is no failure of the call.
  const int32_t before = lastOsError;
  for (int attempt = 0; attempt <= 100; ++attempt) {
    FileHandle file = OpenLogFile(path, others);
    if (file == kNoFile) {
      if (lastOsError != ERROR_ACCESS_DENIED || IsDirectory(path)) return kNoFile;
      ::Sleep(10);
      continue;
    }
    LockLog(file, 0);
    if (StillNamed(file, path)) {
      lastOsError = before;
      return file;
    }
    ::CloseHandle(AsHandle(file));
  }
  return kNoFile;
}

void CloseLog(FileHandle file, const char*) {
  // Removed through the handle, so that it is this log and no other file
  // that has taken its name meanwhile.
  UnlockLog(file);
  LARGE_INTEGER size{};
  if (LockLog(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY) &&
      ::GetFileSizeEx(AsHandle(file), &size) && size.QuadPart == 0) {
    FILE_DISPOSITION_INFO remove{TRUE};
    ::SetFileInformationByHandle(AsHandle(file), FileDispositionInfo, &remove, sizeof remove);
  }
  ::CloseHandle(AsHandle(file));
}

int64_t ReadFile(FileHandle file, void* buffer, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    DWORD got = 0;
    if (!::ReadFile(AsHandle(file), static_cast<char*>(buffer) + done, PieceOf(count - done), &got,
                    nullptr)) {
      // The writing end of a pipe that has gone is the end of the data.
      if (::GetLastError() == ERROR_BROKEN_PIPE) break;
      return Failed(int64_t{-1});
    }
    if (got == 0) break;
    done += got;
  }
  return static_cast<int64_t>(done);
}

bool WriteFile(FileHandle file, const void* buffer, std::size_t count) {
  // Runs appending to one log take turns: not every file system makes an
  // append whole by itself. A handle that cannot be locked writes alone.
  bool locked = LockLog(file, LOCKFILE_EXCLUSIVE_LOCK, kWriterByte);
  bool written = WriteAll(AsHandle(file), buffer, count);
  if (!written) Failed(false);
  if (locked) UnlockLog(file, kWriterByte);
  return written;
}

int64_t SeekFile(FileHandle file, int64_t position) {
  LARGE_INTEGER to, now;
  to.QuadPart = position;
  if (!::SetFilePointerEx(AsHandle(file), to, &now, FILE_BEGIN)) return Failed(int64_t{-1});
  return now.QuadPart;
}

int64_t FileSize(FileHandle file) {
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(AsHandle(file), &size)) return Failed(int64_t{-1});
  return size.QuadPart;
}

void CloseFile(FileHandle file) {
  ::CloseHandle(AsHandle(file));
}

std::optional<std::vector<tDirEntry>> ListDirectory(const std::string& path) {
  WIN32_FIND_DATAA found;
  std::string pattern = path;
  if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
  HANDLE search = ::FindFirstFileA((pattern + '*').c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    DWORD error = ::GetLastError();
    DWORD attributes = ::GetFileAttributesA(path.c_str());
    // A file searched as a folder is no folder, whatever word the search
    // has for it; a folder with no entry at all (the root of an empty
    // drive) is empty.
    bool there = attributes != INVALID_FILE_ATTRIBUTES;
    if (there && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      error = ERROR_DIRECTORY;
    else if (there && error == ERROR_FILE_NOT_FOUND)
      return std::vector<tDirEntry>();
    lastOsError = static_cast<int32_t>(error);
    return std::nullopt;
  }
  std::vector<tDirEntry> entries;
  do {
    std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    // Devices and pipes live in no folder: every entry is a file or a folder.
    entries.push_back(
        {std::move(name), (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0, false});
  } while (::FindNextFileA(search, &found));
  DWORD error = ::GetLastError();
  ::FindClose(search);
  if (error != ERROR_NO_MORE_FILES) {
    lastOsError = static_cast<int32_t>(error);
    return std::nullopt;
  }
  return entries;
}

bool IsDirectory(const std::string& path) {
  DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsNotFound(int32_t code) {
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

namespace {

// The text a system call copies into a buffer of the size given, with no
// fixed limit: call(buffer, size) gives the length copied, or, when the
// buffer is too small, the size needed, which includes the terminating zero
// (the length does not); 0 when the call failed, and then failed.
template <class Call>
std::string GrowingText(Call call, std::string failed) {
  for (DWORD size = MAX_PATH;;) {
    std::string buffer(size, '\0');
    DWORD length = call(buffer.data(), size);
    if (length == 0) return Failed(std::move(failed));
    if (length < size) return buffer.substr(0, length);
    size = length;
  }
}

// "An operation is not supported on a directory", which older headers lack.
constexpr DWORD kNotForFolders = 336;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A path as the wide calls take it, beyond the usual length limit: in full,
// marked "\\?\"; a device's ("\\.\NUL") stays as it is.
std::wstring SystemName(const std::string& path) {
  std::wstring wide = WideFrom(path, CP_ACP);
  if (wide.starts_with(L"\\\\?\\") || wide.starts_with(L"\\\\.\\")) return wide;
  DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  std::wstring full(size, L'\0');
  DWORD length = size == 0 ? 0 : ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return wide;
  full.resize(length);
  if (full.starts_with(L"\\\\.\\")) return full;
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::string LongName(const std::string& path) {
  std::wstring wide = SystemName(path);
  return NarrowFrom(wide.data(), static_cast<int>(wide.size()), CP_ACP);
}

// What a name leads to, links followed, opened only to be looked at (a
// folder too); INVALID_HANDLE_VALUE when nothing is there.
HANDLE OpenToLookAt(const std::string& path) {
  return ::CreateFileW(SystemName(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The path of an open file as the system knows it, links followed, in the
// long form of LongName; empty when it cannot be told.
std::string FinalPath(HANDLE file) {
  DWORD size = ::GetFinalPathNameByHandleW(file, nullptr, 0, FILE_NAME_NORMALIZED);
  std::wstring path(size, L'\0');
  DWORD length =
      size == 0 ? 0 : ::GetFinalPathNameByHandleW(file, path.data(), size, FILE_NAME_NORMALIZED);
  if (length == 0 || length >= size) return {};
  return NarrowFrom(path.data(), static_cast<int>(length), CP_ACP);
}

tOutputPlace Replaced(std::string path) {
  return {OutputKind::Replaced, std::move(path)};
}

}  // namespace

bool IdentifyFile(const std::string& path, tFileIdentity& identity) {
  HANDLE file = OpenToLookAt(path);
  if (file == INVALID_HANDLE_VALUE) return Failed(false);
  BY_HANDLE_FILE_INFORMATION info{};
  bool known = ::GetFileInformationByHandle(file, &info) != 0;
  if (!known) Failed(false);
  ::CloseHandle(file);
  if (!known) return false;
  identity = {info.dwVolumeSerialNumber,
              (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  return true;
}

namespace {

// A FILETIME (100 ns steps since 1601) in nanoseconds since 1970, as the
// stamps count on every system: nanoseconds since 1601 overflow 64 bits.
int64_t Nanoseconds(const FILETIME& time) {
  constexpr int64_t kStepsBefore1970 = 116'444'736'000'000'000;
  const auto steps =
      static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  return (steps - kStepsBefore1970) * 100;
}

}  // namespace

bool StampFile(const std::string& path, tFileStamp& stamp) {
  HANDLE file = OpenToLookAt(path);
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = file != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(file, &info) != 0;
  if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
  if (!known) return false;
  stamp.Size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  stamp.ChangeTime = Nanoseconds(info.ftLastWriteTime);
  stamp.Identity = {info.dwVolumeSerialNumber,
                    (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  return true;
}

int64_t FileTimeNow() {
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  return Nanoseconds(now);
}

tOutputPlace FindOutputPlace(const std::string& path) {
  HANDLE file = OpenToLookAt(path);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      return Replaced(LongName(path));
    return Failed(tOutputPlace{});
  }
  DWORD type = ::GetFileType(file);
  BY_HANDLE_FILE_INFORMATION info{};
  bool isFolder = type == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info) &&
                  (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  std::string final = type == FILE_TYPE_DISK ? FinalPath(file) : std::string();
  ::CloseHandle(file);
  if (isFolder) {
    lastOsError = kNotForFolders;
    return {};
  }
  if (type == FILE_TYPE_DISK) return Replaced(final.empty() ? LongName(path) : final);
  // A device or a pipe: opened again, now to be written.
  tOutputPlace place;
  place.Handle =
      Opened(::CreateFileW(SystemName(path).c_str(), GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
  if (place.Handle != kNoFile) place.Kind = OutputKind::InPlace;
  return place;
}

FileHandle CreateTemporaryFile(const std::string& folder, const std::string& prefix,
                               std::string& path) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = LongName(folder);
    if (!path.ends_with('\\')) path += '\\';
    path += prefix;
    for (int i = 0; i < 16; ++i) path += kLetters[random() % (sizeof kLetters - 1)];
    path += ".tmp";
    // Removable while open, so that a stopped run can take it away.
    HANDLE file =
        ::CreateFileW(SystemName(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return reinterpret_cast<FileHandle>(file);
    if (::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  return Failed(kNoFile);
}

void TakePermissions(FileHandle, const std::string&) {}

bool InstallFile(FileHandle temporary, const std::string& temporaryPath,
                 const std::string& target) {
  bool flushed = ::FlushFileBuffers(AsHandle(temporary)) != 0;
  if (!flushed) Failed(false);
  ::CloseHandle(AsHandle(temporary));
  if (!flushed) return false;
  const std::wstring from = SystemName(temporaryPath), to = SystemName(target);
  DWORD attributes = ::GetFileAttributesW(to.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0 || Failed(false);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    lastOsError = ERROR_ALREADY_EXISTS;
    return false;
  }
  // The system's replacement keeps the replaced file's attributes and
  // security, as a file written afresh would not.
  return ::ReplaceFileW(to.c_str(), from.c_str(), nullptr,
                        REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                        nullptr) != 0 ||
         Failed(false);
}

bool RemoveFile(const char* path) {
  // Converted without allocating: a stop request calls this while the
  // program's thread, which may hold the heap's lock, is held.
  static constexpr int kMostChars = 32768;
  wchar_t wide[kMostChars];
  if (::MultiByteToWideChar(CP_ACP, 0, path, -1, wide, kMostChars) == 0) return Failed(false);
  return ::DeleteFileW(wide) != 0 || Failed(false);
}

int32_t WriteOutput(FileHandle file, const char* bytes, std::size_t count) {
  if (WriteAll(AsHandle(file), bytes, count)) return 0;
  DWORD error = ::GetLastError();
  return error != 0 ? static_cast<int32_t>(error) : ERROR_WRITE_FAULT;
}

std::string CurrentDirectory() {
  return GrowingText([](char* buffer, DWORD size) { return ::GetCurrentDirectoryA(size, buffer); },
                     ".");
}

std::string AbsolutePath(const std::string& name) {
  return GrowingText(
      [&](char* buffer, DWORD size) {
        return ::GetFullPathNameA(name.c_str(), size, buffer, nullptr);
      },
      name);
}

std::string FolderPath(const std::string& folder) {
  std::string path = AbsolutePath(folder);
  // The current directory shows no separator at its end, but at a root ("C:\\").
  while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

char PathSeparator() {
  return '\\';
}

int32_t LastOsError() {
  return lastOsError;
}
void RecordOsError(int32_t code) {
  lastOsError = code;
}
int32_t FileNotFoundError() {
  return ERROR_FILE_NOT_FOUND;
}

std::string OsErrorMessage(int32_t code) {
  // The wide text, so that the user's language reaches us whatever the
  // program's code pages are.
  wchar_t* text = nullptr;
  DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0) return {};
  std::string message = Utf8FromWide(text, static_cast<int>(length));
  ::LocalFree(text);
  return message;
}

void* ReserveMemory(std::size_t size) {
  // Committed pages are backed by the page file but take memory only once touched.
  void* range = ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  return range != nullptr ? range : Failed(nullptr);
}

void ReleaseMemory(void* range, std::size_t) {
  if (!::VirtualFree(range, 0, MEM_RELEASE)) Failed(false);
}

void KeepFreedBlocks() {
  // Nothing to set: the Windows heap has no such settings.
}

void OpenClosedStandardStreams() {
  // Nothing to do: a file the program opens never takes the place of a
  // standard handle, and a missing one fails every write to it.
}

namespace {

// Straight to the handle: no run-time text mode may touch the line ends.
int32_t WriteStandard(DWORD which, const char* bytes, std::size_t count) {
  HANDLE out = ::GetStdHandle(which);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return ERROR_INVALID_HANDLE;
  return WriteOutput(reinterpret_cast<FileHandle>(out), bytes, count);
}

}  // namespace

int32_t WriteStdout(const char* bytes, std::size_t count) {
  return WriteStandard(STD_OUTPUT_HANDLE, bytes, count);
}

int32_t WriteStderr(const char* bytes, std::size_t count) {
  return WriteStandard(STD_ERROR_HANDLE, bytes, count);
}

int64_t ReadStdin(char* buffer, std::size_t count) {
  HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD read = 0;
  DWORD asked = static_cast<DWORD>(count < (1u << 30) ? count : (1u << 30));
  if (::ReadFile(in, buffer, asked, &read, nullptr)) return read;
  DWORD error = ::GetLastError();
  // The writer of a pipe has closed it: the input has ended.
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
  RecordOsError(static_cast<int32_t>(error));
  return -1;
}

void ShowStandardOutputScreen() {
  // Refused, harmlessly, when standard output is a file or a pipe.
  ::SetConsoleActiveScreenBuffer(::GetStdHandle(STD_OUTPUT_HANDLE));
}

bool StandardOutputTakesColour() {
  HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (output == INVALID_HANDLE_VALUE || !::GetConsoleMode(output, &mode)) return false;
  if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
  return ::SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

std::string ModuleFileName() {
  for (DWORD size = MAX_PATH;; size *= 2) {
    std::string buffer(size, '\0');
    DWORD length = ::GetModuleFileNameA(nullptr, buffer.data(), size);
    if (length == 0) return {};
    if (length < size) return buffer.substr(0, length);
  }
}

uintptr_t ModuleRelativeAddress(const void* address) {
  HMODULE module = nullptr;
  if (address == nullptr || !::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                                      GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                                  static_cast<LPCSTR>(address), &module))
    return reinterpret_cast<uintptr_t>(address);
  return reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(module);
}

tLocalTime Now() {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

// The console's handler runs in a thread of its own, where any call may be made.
tLocalTime NowInSignalHandler() {
  return Now();
}

uint32_t ProcessId() {
  return ::GetCurrentProcessId();
}
uint32_t ThreadId() {
  return ::GetCurrentThreadId();
}

namespace {

// One value of a version resource, as UTF-8; empty when it is not there.
std::string VersionValue(const void* resource, const std::wstring& path) {
  void* value = nullptr;
  UINT length = 0;
  if (!::VerQueryValueW(resource, path.c_str(), &value, &length) || length == 0) return {};
  const auto* text = static_cast<const wchar_t*>(value);
  // The length counts the terminating zero when there is one.
  int chars = static_cast<int>(length);
  while (chars > 0 && text[chars - 1] == L'\0') --chars;
  return Utf8FromWide(text, chars);
}

// The "a.b.c.d" of the fixed part of a version resource; empty without one.
std::string FixedVersionOf(const void* resource) {
  void* value = nullptr;
  UINT length = 0;
  if (!::VerQueryValueW(resource, L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
    return {};
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
         std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
         std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
         std::to_string(LOWORD(fixed->dwFileVersionLS));
}

// The first language and code page of the resource, as its texts are filed
// ("041904E3"); empty without one.
std::wstring FirstTranslation(const void* resource) {
  void* value = nullptr;
  UINT length = 0;
  if (!::VerQueryValueW(resource, L"\\VarFileInfo\\Translation", &value, &length) ||
      length < 2 * sizeof(WORD))
    return {};
  const auto* pair = static_cast<const WORD*>(value);
  wchar_t text[9];
  std::swprintf(text, 9, L"%04x%04x", pair[0], pair[1]);
  return text;
}

}  // namespace

std::string ReadVersionInfo(const std::string& programFile, const std::vector<std::string>& keys) {
  std::wstring file = WideFrom(programFile, CP_ACP);
  DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), nullptr);
  if (size == 0) return {};
  std::string resource(size, '\0');
  if (!::GetFileVersionInfoW(file.c_str(), 0, size, resource.data())) return {};
  std::string lines;
  std::string fixed = FixedVersionOf(resource.data());
  if (!fixed.empty()) lines += "FixedFileVersion=" + fixed + "\n";
  std::wstring translation = FirstTranslation(resource.data());
  if (translation.empty()) return lines;
  std::wstring folder = L"\\StringFileInfo\\" + translation + L"\\";
  for (const std::string& key : keys) {
    std::string value = VersionValue(resource.data(), folder + WideFrom(key, CP_UTF8));
    if (!value.empty()) lines += key + "=" + value + "\n";
  }
  return lines;
}

namespace {

struct ImageSection {
  uintptr_t Start, End;
};

struct ProgramImage {
  static constexpr int kMostSections = 32;
  ImageSection Sections[kMostSections];
  int Count = 0;
};

// The readable sections of the program file as the system has mapped it.
ProgramImage FindProgramSections() {
  ProgramImage image;
  auto base = reinterpret_cast<uintptr_t>(::GetModuleHandleA(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections && image.Count < ProgramImage::kMostSections;
       ++i, ++section) {
    if ((section->Characteristics & IMAGE_SCN_MEM_READ) == 0) continue;
    uintptr_t start = base + section->VirtualAddress;
    image.Sections[image.Count++] = {start, start + section->Misc.VirtualSize};
  }
  return image;
}

const ProgramImage& TheProgramImage() {
  static const ProgramImage image = FindProgramSections();
  return image;
}

void (*busErrorHandler)(const void*) = nullptr;

LONG CALLBACK OnException(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
  if (record.ExceptionCode != EXCEPTION_IN_PAGE_ERROR || busErrorHandler == nullptr)
    return EXCEPTION_CONTINUE_SEARCH;
  // The address that could not be read follows the kind of access.
  const void* address = record.NumberParameters >= 2
                            ? reinterpret_cast<const void*>(record.ExceptionInformation[1])
                            : record.ExceptionAddress;
  busErrorHandler(address);
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

bool InProgramImage(const void* address, std::size_t count) {
  const ProgramImage& image = TheProgramImage();
  auto start = reinterpret_cast<uintptr_t>(address);
  for (int i = 0; i < image.Count; ++i) {
    const ImageSection& section = image.Sections[i];
    if (start >= section.Start && start <= section.End && count <= section.End - start) return true;
  }
  return false;
}

void OnBusError(void (*handler)(const void* address)) {
  busErrorHandler = handler;
  static bool installed = false;
  if (!installed) installed = ::AddVectoredExceptionHandler(1, &OnException) != nullptr;
}

void RaiseBusError(const void* address) {
  // As the system reports a page of a mapped file it could not read: a read
  // access (0) at address, and the status of the failed read.
  const ULONG_PTR details[] = {0, reinterpret_cast<ULONG_PTR>(address),
                               static_cast<ULONG_PTR>(0xC000020CL)};
  ::RaiseException(EXCEPTION_IN_PAGE_ERROR, 0, 3, details);
}

namespace {

// A stop request arrives in a thread of its own. The thread that runs the
// program is stopped where it is, as a signal stops it on POSIX, and the
// handler runs; while requests are held, the request waits for
// ResumeStopRequests, which then runs the handler in the program's thread.
struct tStopState {
  static constexpr int kMostHandlers = 8;
  SRWLOCK Lock = SRWLOCK_INIT;
  void (*Handlers[kMostHandlers])() = {};
  int HandlerCount = 0;
  HANDLE ProgramThread = nullptr;
  bool Held = false;
  bool Pending = false;
  bool Handled = false;
};
tStopState stop;

// The job of the program RunProgramWithPipes runs, nullptr when none: it
// is killed with the job, and the job closes with this process.
HANDLE runningJob = nullptr;

void EndRunningJob() {
  HANDLE job = runningJob;
  if (job != nullptr) ::TerminateJobObject(job, 1);
}

// How a process stopped from its console ends on Windows.
constexpr UINT kStoppedExitCode = 0xC000013A;

void RunStopHandlers() {
  for (int i = stop.HandlerCount; i-- > 0;) stop.Handlers[i]();
}

BOOL WINAPI OnConsoleStop(DWORD) {
  ::AcquireSRWLockExclusive(&stop.Lock);
  if (stop.Handled) {
    ::ReleaseSRWLockExclusive(&stop.Lock);
    return TRUE;
  }
  if (stop.Held) {
    stop.Pending = true;
    ::ReleaseSRWLockExclusive(&stop.Lock);
    return TRUE;
  }
  stop.Handled = true;
  if (stop.ProgramThread != nullptr) ::SuspendThread(stop.ProgramThread);
  EndRunningJob();
  RunStopHandlers();
  ExitProcess(static_cast<int>(kStoppedExitCode));
}

}  // namespace

void OnStopRequest(void (*handler)()) {
  ::AcquireSRWLockExclusive(&stop.Lock);
  bool first = stop.HandlerCount == 0;
  if (stop.HandlerCount < tStopState::kMostHandlers) stop.Handlers[stop.HandlerCount++] = handler;
  ::ReleaseSRWLockExclusive(&stop.Lock);
  if (!first) return;
  ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(),
                    &stop.ProgramThread, THREAD_SUSPEND_RESUME, FALSE, 0);
  // A process started to ignore Ctrl+C is not told of it.
  ::SetConsoleCtrlHandler(&OnConsoleStop, TRUE);
}

void HoldStopRequests() {
  ::AcquireSRWLockExclusive(&stop.Lock);
  stop.Held = true;
  ::ReleaseSRWLockExclusive(&stop.Lock);
}

void ResumeStopRequests() {
  ::AcquireSRWLockExclusive(&stop.Lock);
  stop.Held = false;
  bool run = stop.Pending && !stop.Handled;
  stop.Handled = stop.Handled || run;
  ::ReleaseSRWLockExclusive(&stop.Lock);
  if (!run) return;
  EndRunningJob();
  RunStopHandlers();
  ExitProcess(static_cast<int>(kStoppedExitCode));
}

namespace {

// One argument as the C run-time of the started program splits its command
// line: in quotes, with the backslashes before a quote doubled.
std::string CommandLineWord(const std::string& word) {
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : word) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, '\\');
  return quoted + "\"";
}

// An absolute folder: "C:\..." or "C:/...", or a network share "\\server\...".
bool IsAbsoluteFolder(std::string_view folder) {
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  if (folder.size() >= 3 && folder[1] == ':' && separator(folder[2])) return true;
  return folder.size() >= 3 && separator(folder[0]) && separator(folder[1]);
}

}  // namespace

std::string FindProgramOnPath(const std::string& name) {
  const std::string path = GrowingText(
      [](char* buffer, DWORD size) { return ::GetEnvironmentVariableA("PATH", buffer, size); }, "");
  if (name.empty() || name.find_first_of("\\/:") != std::string::npos) return {};
  for (std::string_view rest = path;;) {
    const std::size_t semicolon = rest.find(';');
    std::string_view folder = rest.substr(0, semicolon);
    if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"')
      folder = folder.substr(1, folder.size() - 2);
    if (IsAbsoluteFolder(folder)) {
      std::string candidate(folder);
      if (!candidate.ends_with('\\') && !candidate.ends_with('/')) candidate += '\\';
      candidate += name + ".exe";
      const DWORD attributes = ::GetFileAttributesA(candidate.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return candidate;
    }
    if (semicolon == std::string_view::npos) return {};
    rest.remove_prefix(semicolon + 1);
  }
}

namespace {

constexpr std::size_t kErrorsKept = 4096;

// One side of the exchange with the program, run on a thread of its own:
// the pipes of Windows wait, and none may wait for another.
struct tPipeWork {
  HANDLE End = nullptr;
  std::string_view Input;       // for the feeding side
  std::string* Kept = nullptr;  // for a draining side
  std::size_t Limit = SIZE_MAX;
};

DWORD WINAPI Feed(void* work) {
  auto& feed = *static_cast<tPipeWork*>(work);
  for (std::string_view rest = feed.Input; !rest.empty();) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1 << 20));
    if (!::WriteFile(feed.End, rest.data(), chunk, &written, nullptr)) break;
    rest.remove_prefix(written);
  }
  ::CloseHandle(feed.End);
  return 0;
}

DWORD WINAPI Drain(void* work) {
  auto& drain = *static_cast<tPipeWork*>(work);
  char buffer[65536];
  for (DWORD got = 0; ::ReadFile(drain.End, buffer, sizeof buffer, &got, nullptr) && got > 0;)
    if (drain.Kept->size() < drain.Limit)
      drain.Kept->append(buffer, std::min<std::size_t>(got, drain.Limit - drain.Kept->size()));
  ::CloseHandle(drain.End);
  return 0;
}

// A pipe whose end for the program is inherited and whose other end is not.
bool OpenPipe(HANDLE& ours, HANDLE& theirs, bool theyRead) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  if (!::CreatePipe(&read, &write, &inherited, 0)) return Failed(false);
  ours = theyRead ? write : read;
  theirs = theyRead ? read : write;
  ::SetHandleInformation(ours, HANDLE_FLAG_INHERIT, 0);
  return true;
}

void CloseAll(std::initializer_list<HANDLE*> handles) {
  for (HANDLE* handle : handles) {
    if (*handle != nullptr) ::CloseHandle(*handle);
    *handle = nullptr;
  }
}

// A job that kills its processes when it is closed, which the system does
// when this process ends.
HANDLE KillingJob() {
  HANDLE job = ::CreateJobObjectA(nullptr, nullptr);
  if (job == nullptr) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  ::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  return job;
}

}  // namespace

tProgramOutcome RunProgramWithPipes(const std::string& program,
                                    const std::vector<std::string>& argv, std::string_view input,
                                    int timeoutSeconds) {
  tProgramOutcome outcome;
  std::string commandLine;
  for (const std::string& arg : argv)
    commandLine += (commandLine.empty() ? "" : " ") + CommandLineWord(arg);
  HANDLE feed = nullptr, childInput = nullptr, output = nullptr, childOutput = nullptr,
         errors = nullptr, childErrors = nullptr;
  if (!OpenPipe(feed, childInput, true) || !OpenPipe(output, childOutput, false) ||
      !OpenPipe(errors, childErrors, false)) {
    CloseAll({&feed, &childInput, &output, &childOutput, &errors, &childErrors});
    outcome.Code = lastOsError;
    return outcome;
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = childInput;
  startup.hStdOutput = childOutput;
  startup.hStdError = childErrors;
  PROCESS_INFORMATION started{};
  // Suspended until it is in its job, so that nothing it starts escapes it.
  const bool running = ::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr,
                                        &startup, &started) != 0;
  if (!running) Failed(false);
  CloseAll({&childInput, &childOutput, &childErrors});
  if (!running) {
    CloseAll({&feed, &output, &errors});
    outcome.Code = lastOsError;
    return outcome;
  }
  runningJob = KillingJob();
  if (runningJob != nullptr) ::AssignProcessToJobObject(runningJob, started.hProcess);
  ::ResumeThread(started.hThread);
  ::CloseHandle(started.hThread);
  tPipeWork sides[3] = {{feed, input, nullptr},
                        {output, {}, &outcome.Output},
                        {errors, {}, &outcome.Errors, kErrorsKept}};
  LPTHREAD_START_ROUTINE work[3] = {&Feed, &Drain, &Drain};
  HANDLE threads[3];
  for (int side = 0; side < 3; ++side) {
    threads[side] = ::CreateThread(nullptr, 0, work[side], &sides[side], 0, nullptr);
    // A side without its thread ends at once: the program sees the end of
    // its input, or its output gone.
    if (threads[side] == nullptr) ::CloseHandle(sides[side].End);
  }
  const DWORD timeout =
      static_cast<DWORD>(std::min<int64_t>(int64_t{timeoutSeconds} * 1000, INFINITE - 1));
  const bool inTime = ::WaitForSingleObject(started.hProcess, timeout) == WAIT_OBJECT_0;
  if (!inTime) {
    EndRunningJob();
    if (runningJob == nullptr) ::TerminateProcess(started.hProcess, 1);
    ::WaitForSingleObject(started.hProcess, INFINITE);
  }
  // The pipes end once the program and anything it started are gone.
  EndRunningJob();
  for (HANDLE thread : threads)
    if (thread != nullptr) {
      ::WaitForSingleObject(thread, INFINITE);
      ::CloseHandle(thread);
    }
  DWORD code = 0;
  ::GetExitCodeProcess(started.hProcess, &code);
  ::CloseHandle(started.hProcess);
  CloseAll({&runningJob});
  outcome.How = inTime ? tProgramOutcome::Exited : tProgramOutcome::TimedOut;
  outcome.Code = static_cast<int>(code);
  return outcome;
}

void ExitProcess(int code) {
  ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(code));
  ::ExitProcess(static_cast<UINT>(code));
}

}  // namespace platform
