#pragma once
// The few operating-system services the checker needs. This header is the
// whole platform layer; Platform_posix.cpp implements it for POSIX systems.
//
// Every call that fails records the system's error code (see LastOsError);
// a successful call leaves the record alone, so an error created when no call
// has failed finds 0.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

using FileHandle = int;
inline constexpr FileHandle kNoFile = -1;

// An existing file, for reading, leaving others free to read and write it.
FileHandle OpenSharedRead(const std::string& path);
// A file for reading and appending, created when missing, kept when present,
// positioned at its end.
FileHandle OpenAppend(const std::string& path);
// The bytes read (fewer at the end of the file), or -1.
int64_t ReadFile(FileHandle file, void* buffer, std::size_t count);
bool WriteFile(FileHandle file, const void* buffer, std::size_t count);
// Moves to an absolute byte position; the new position, or -1.
int64_t SeekFile(FileHandle file, int64_t position);
// The current length of the file, or -1.
int64_t FileSize(FileHandle file);
void CloseFile(FileHandle file);
bool DeleteFile(const std::string& path);

struct DirEntry {
  std::string Name;
  bool IsDirectory;
};
// The entries of a directory (without "." and ".."), in no particular order;
// empty when it cannot be read.
std::vector<DirEntry> ListDirectory(const std::string& path);
bool IsDirectory(const std::string& path);

std::string CurrentDirectory();
// A relative name resolved against the current directory; an absolute one as it is.
std::string AbsolutePath(const std::string& name);
char PathSeparator();

// The code of the last failed call of this layer, 0 when none has failed.
int32_t LastOsError();
void RecordOsError(int32_t code);
// The system's description of an error code, as the system gives it.
std::string OsErrorMessage(int32_t code);

// A range of address space for reading and writing whose pages cost memory
// only once touched and read as zero until then; nullptr when refused.
void* ReserveMemory(std::size_t size);
void ReleaseMemory(void* range, std::size_t size);

// Writes bytes to standard output as they are.
void WriteStdout(const char* bytes, std::size_t count);

// The full path of the program file, and an address of its code relative
// to the start of the module that holds it.
std::string ModuleFileName();
uintptr_t ModuleRelativeAddress(const void* address);

struct LocalTime {
  int Year, Month, Day, Hour, Minute, Second;
};
LocalTime Now();
uint32_t ProcessId();
uint32_t ThreadId();

// The bytes of the named section of an executable file; empty when the file
// cannot be read, is not an executable of this system or has no such section.
std::string ReadFileSection(const std::string& path, const std::string& section);

// Whether [address, address + count) lies in one readable segment of the
// program file's own mapped image. Safe to call from a signal handler once it
// has been called before (the first call finds the segments).
bool InProgramImage(const void* address, std::size_t count);

// Calls handler with the faulting address whenever the system reports a bus
// error (an unreadable mapped page). The handler may run again while it runs.
// When it returns, the fault takes its default course and ends the process.
void OnBusError(void (*handler)(const void* address));

// Ends the process at once with code: no cleanup, no flushing.
[[noreturn]] void ExitProcess(int code);

}  // namespace platform
