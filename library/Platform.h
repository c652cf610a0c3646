#pragma once
// The few operating-system services the checker needs. This header is the
// whole platform layer; Platform_posix.cpp implements it for POSIX systems,
// Platform_win32.cpp for Windows.
//
// Every call that fails records the system's error code (see LastOsError);
// a successful call leaves the record alone, so an error created when no call
// has failed finds 0.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

#ifdef _WIN32
using FileHandle = intptr_t;  // the system's handle
#else
using FileHandle = int;
#endif
inline constexpr FileHandle kNoFile = -1;

// An existing regular file, for reading, leaving others free to read and
// write it. Anything else (a directory, a device, a pipe) is refused without
// waiting for it, as a file that cannot be opened.
FileHandle OpenSharedRead(const std::string& path);
// Where a file lies: the same for every name of one file, hard links
// included (on POSIX its device and inode, on Windows its volume's serial
// number and its index there).
struct tFileIdentity {
  uint64_t Volume = 0, Index = 0;
  bool operator==(const tFileIdentity&) const = default;
};

// A log that several processes may append to at once: opened for reading
// and appending, created when missing, kept when present. Every write goes
// whole to the end of the file, so one write per entry keeps entries whole.
// A symbolic link, a directory or any other thing that is not a regular
// file is refused as a file that cannot be opened; a link is not followed.
// So is a file that has another name (a hard link) or that is one of
// `others`, whose entries would go into that other file: it is left as it
// is, and the error is that of too many links. While the handle is open the
// log counts as in use (a shared lock), and no other process removes it
// (see CloseLog).
FileHandle OpenLog(const std::string& path, const std::vector<tFileIdentity>& others = {});
// Closes a log opened with OpenLog, and removes it when it is empty and no
// other process has it open. The check and the removal happen under an
// exclusive lock, so a process opening the log meanwhile waits, then finds
// it gone and creates it afresh. Safe in a signal handler.
void CloseLog(FileHandle file, const char* path);
// The bytes read (fewer at the end of the file), or -1.
int64_t ReadFile(FileHandle file, void* buffer, std::size_t count);
// Writes every byte; false when that failed. Safe in a signal handler, as
// are FileSize and CloseFile.
bool WriteFile(FileHandle file, const void* buffer, std::size_t count);
// Moves to an absolute byte position; the new position, or -1.
int64_t SeekFile(FileHandle file, int64_t position);
// The current length of the file, or -1.
int64_t FileSize(FileHandle file);
void CloseFile(FileHandle file);

// The identity of what path names, links followed; false when nothing is
// there or it cannot be told.
bool IdentifyFile(const std::string& path, tFileIdentity& identity);

// What tells one version of a file from another without reading it: its
// size, the time of its last change and its identity. A write within the
// system's resolution of those times may keep the stamp as it was.
struct tFileStamp {
  uint64_t Size = 0;
  // Of the last write, or (where the system tells it) of any change of the
  // file's status, such as who may read it; nanoseconds since 1970.
  int64_t ChangeTime = 0;
  tFileIdentity Identity;
  bool operator==(const tFileStamp&) const = default;
};
// The stamp of what path names, links followed; false when nothing is there
// or it cannot be told. Leaves the last failed system call as it was: it
// only asks.
bool StampFile(const std::string& path, tFileStamp& stamp);
// The time now, as the stamps count it.
int64_t FileTimeNow();

// How a document reaches what an output path names.
enum class OutputKind {
  // A regular file, or a name where nothing is yet: written to a temporary
  // file in its folder, which then takes its place (see InstallFile).
  Replaced,
  // Anything else that can be written (a device, a pipe, a terminal, a
  // descriptor the process has open): written where it is, never replaced.
  InPlace,
  // What cannot be written to (a folder, a descriptor that is not open);
  // LastOsError says why.
  Refused,
};
struct tOutputPlace {
  OutputKind Kind = OutputKind::Refused;
  std::string Path;             // Replaced: the path with every link followed
  FileHandle Handle = kNoFile;  // InPlace: open for writing, owned by the caller
};
// Follows the links of path, and opens what is written in place. A path
// that names a descriptor of this process (/dev/stdout, /dev/fd/N) is
// written through a copy of that descriptor, so the document goes where its
// other writes go, appended when they are. Opening a pipe waits for a reader.
tOutputPlace FindOutputPlace(const std::string& path);

// Creates a new file in folder, for writing, named prefix, random letters
// and ".tmp": never an existing file, never through a link. Only its owner
// may read it until TakePermissions. Its path goes to path; kNoFile when it
// cannot be created.
FileHandle CreateTemporaryFile(const std::string& folder, const std::string& prefix,
                               std::string& path);
// Gives the temporary file what it must keep of the file it will replace at
// target: its permission bits (and owner and group, where the process may
// give them), or, with no file there, those of any new file. Nothing to do
// on Windows, where InstallFile keeps the replaced file's attributes.
void TakePermissions(FileHandle temporary, const std::string& target);
// Writes the temporary file through to the disk, closes it and puts it in
// place of target in one step: a link there is replaced, not followed. A
// target that has become something other than a regular file or a link
// meanwhile is left alone and the call fails. The handle is closed either way.
bool InstallFile(FileHandle temporary, const std::string& temporaryPath, const std::string& target);
// Removes a file by its name. Safe in a signal handler.
bool RemoveFile(const char* path);
// Writes every byte to an output: 0, or the system's error code; not
// recorded as the last error, as for WriteStdout.
int32_t WriteOutput(FileHandle file, const char* bytes, std::size_t count);

struct tDirEntry {
  std::string Name;
  bool IsDirectory;
  // Neither a directory nor a regular file (a device, a pipe, a socket),
  // after following a link; false when the kind cannot be told, as for a
  // link that leads nowhere.
  bool IsSpecial;
};
// The entries of a directory (without "." and ".."), in no particular order;
// nothing when it cannot be read to its end (see IsNotFound for one that is
// not there). A name that is no directory cannot be read as one.
std::optional<std::vector<tDirEntry>> ListDirectory(const std::string& path);
bool IsDirectory(const std::string& path);
// Whether an error code says that nothing is there by the name asked for.
bool IsNotFound(int32_t code);

// The current directory, however long its path.
std::string CurrentDirectory();
// A relative name resolved against the current directory; an absolute one as it is.
std::string AbsolutePath(const std::string& name);
// The full name of an existing folder as the current directory would show
// it once made current (links resolved where the system resolves them
// then); the absolute name when that cannot be told.
std::string FolderPath(const std::string& folder);
char PathSeparator();

// The code of the last failed call of this layer on this thread, 0 when
// none has failed.
int32_t LastOsError();
void RecordOsError(int32_t code);
// The system's error code for a file that does not exist.
int32_t FileNotFoundError();
// The system's description of an error code, as the system gives it.
std::string OsErrorMessage(int32_t code);

// A range of address space for reading and writing whose pages cost memory
// only once touched and read as zero until then; nullptr when refused.
void* ReserveMemory(std::size_t size);
void ReleaseMemory(void* range, std::size_t size);
// Asks the system's allocator, where it has such settings, to keep freed
// blocks of up to some MB for the next ones rather than give each back to
// the system at once: the program frees and takes blocks of that size (the
// storage of each file it reads) again and again, and every fresh page costs
// a fault.
void KeepFreedBlocks();

// Makes sure standard input, output and error are open, so that no file the
// program opens later takes the place of one of them: a closed one is
// opened on the null device. A closed standard output stays unwritable
// (writes to it fail as they would have), so the report is known to be lost.
// Call it first, before anything opens a file.
void OpenClosedStandardStreams();

// Writes bytes to standard output, or to standard error, as they are: 0, or
// the system's error code when the write failed. Not recorded as the last
// error: the checker's own errors go on reporting their own causes.
int32_t WriteStdout(const char* bytes, std::size_t count);
int32_t WriteStderr(const char* bytes, std::size_t count);
// Reads from standard input what has arrived, as bytes (no line-end
// translation), waiting until something has: the count read, 0 at the end
// of the input, -1 when reading failed (recorded as the last error).
int64_t ReadStdin(char* buffer, std::size_t count);
// Makes the console show the screen buffer of standard output, when that is
// one of the console's buffers (a Windows console may hold several); nothing
// where consoles have no such buffers.
void ShowStandardOutputScreen();
// Whether standard output is a terminal that shows colour escapes (ECMA-48
// SGR sequences): not a file, a pipe or a dumb terminal. On Windows, a
// console that takes them once asked to; older ones do not.
bool StandardOutputTakesColour();

// The full path of the program file, and an address of its code relative
// to the start of the module that holds it.
std::string ModuleFileName();
uintptr_t ModuleRelativeAddress(const void* address);

struct tLocalTime {
  int Year, Month, Day, Hour, Minute, Second;
};
tLocalTime Now();
// The local time by means safe in a signal handler: universal time with the
// offset that the last call of Now found.
tLocalTime NowInSignalHandler();
uint32_t ProcessId();
uint32_t ThreadId();

// The version information a program file carries, as UTF-8 lines
// "key=value": the four numbers of the file version under "FixedFileVersion"
// ("1.0.0.1"), and the texts under their keys, at least those of keys.
// Empty when the file cannot be read or carries no version information.
std::string ReadVersionInfo(const std::string& programFile, const std::vector<std::string>& keys);

// Whether [address, address + count) lies in one readable segment of the
// program file's own mapped image. Safe to call from a signal handler once it
// has been called before (the first call finds the segments).
bool InProgramImage(const void* address, std::size_t count);

// Calls handler with the faulting address whenever the system reports a bus
// error (an unreadable mapped page). The handler may run again while it runs.
// When it returns, the fault takes its default course and ends the process.
void OnBusError(void (*handler)(const void* address));
// Reports a bus error at address to this process as the system reports an
// unreadable page, without a page that really is unreadable.
void RaiseBusError(const void* address);

// Calls handler when the process is asked to stop: an interrupt from the
// keyboard, a request to terminate, a hang-up, or a write to a pipe whose
// reader is gone while the system's default for that is to end the process.
// A request the process was started to ignore stays ignored. After the
// handler the process ends as is conventional for the request: on POSIX
// with exit code 128 + the signal's number, and for the lost reader by its
// signal, as if no handler had been there. The handler runs at most once,
// in a signal handler: it may only use the calls marked safe there. Each
// call adds a handler (up to 8); they run in the reverse order of their
// setting.
void OnStopRequest(void (*handler)());
// Keeps the stop handler from running until ResumeStopRequests, which runs
// it for a request that came meanwhile; for work it must not cut in half.
void HoldStopRequests();
void ResumeStopRequests();

// The full name of a program in one of the absolute folders of the PATH,
// the first that holds it; empty when none does. Empty and relative entries
// are passed over: they mean the current folder, which is a mod's, and a
// mod's programs are not ours to start. On Windows the name gets ".exe".
std::string FindProgramOnPath(const std::string& name);

struct tProgramOutcome {
  enum Kind {
    Exited,      // Code is its exit code
    Signalled,   // ended by signal number Code (POSIX)
    TimedOut,    // killed after the time it was given
    NotStarted,  // it could not be started; Code is the system's error code
  };
  Kind How = NotStarted;
  int Code = 0;
  std::string Output;  // what it wrote to its standard output
  std::string Errors;  // the start of what it wrote to its standard error
};
// Runs program (a full name) with argv (argv[0] is its name), no shell in
// between: feeds input to its standard input while gathering its standard
// output and error, and waits at most timeoutSeconds for it to end; then it
// is killed, with anything it started. It dies with this process, and a stop
// request (see OnStopRequest) kills and reaps it before the stop handler
// runs. One program at a time.
tProgramOutcome RunProgramWithPipes(const std::string& program,
                                    const std::vector<std::string>& argv, std::string_view input,
                                    int timeoutSeconds);

// Ends the process at once with code: no cleanup, no flushing.
[[noreturn]] void ExitProcess(int code);

}  // namespace platform
