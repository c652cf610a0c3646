#pragma once
// Where the program writes a document (-o, --graph): never a file half
// written, never a file destroyed, never a link or a device replaced.
//
// A regular file, or a name where nothing is yet, gets the document in a
// new temporary file beside it: in the folder of the file that the name's
// links lead to, under an unpredictable short name, created so that no
// existing file or planted link is ever opened. Commit puts it in the old
// file's place in one step, with the old file's permission bits; a link
// stays a link to the file written. Until then the old file stays as it
// was, and it stays so when the target is abandoned: when the run fails,
// when the target is destroyed uncommitted, or when the process is asked to
// stop (the temporary file is removed then too).
//
// Anything else is written where it is as the document is produced, never
// replaced: a device, a pipe, a terminal, or a descriptor the process has
// open (/dev/stdout, /dev/fd/N, a shell's process substitution), whose
// writes go on where that descriptor's go (appended, when it appends).
//
// Use: construct, check Problem(), write through Text() (or hand Handle()
// to a program that writes the document), then Commit(). The target owns
// its open file and its temporary file; the console of Text() lives as long
// as the target.

#include <optional>
#include <string>
#include <string_view>

#include "check/Problem.h"
#include "library/Console.h"
#include "library/Platform.h"

class tOutputTarget {
 public:
  // Opens the target at once: creates the temporary file, or opens what is
  // written in place (which, for a pipe, waits for a reader).
  explicit tOutputTarget(const std::string& path);
  ~tOutputTarget();
  tOutputTarget(const tOutputTarget&) = delete;
  tOutputTarget& operator=(const tOutputTarget&) = delete;

  // Empty when the target is open; else what went wrong.
  const tProblem& Problem() const { return problem_; }
  // Where the document goes. Only while the target is open.
  tConsole& Text() { return *text_; }
  // The open file, for another program to write the document into; flush
  // Text() first if it holds anything. The target keeps owning it.
  platform::FileHandle Handle() const { return file_; }
  // Whether Commit puts a new file in place (else it is written in place).
  bool Replaces() const { return !temporary_.empty(); }

  // Flushes Text() and installs the document. Empty when done; else what
  // went wrong (a write that failed, a file that could not be replaced),
  // and the target is abandoned.
  tProblem Commit();
  // Drops the document: the temporary file goes, the old file stays. What
  // was written in place stays written.
  void Abandon();

 private:
  void Close();

  std::string path_;       // as asked for, for messages
  std::string target_;     // the file replaced, links followed
  std::string temporary_;  // empty when written in place
  platform::FileHandle file_ = platform::kNoFile;
  std::optional<tConsole> text_;
  int pendingSlot_ = -1;  // where the temporary file waits to be removed on a stop
  tProblem problem_;
};

// Writes bytes to path as a whole, through a tOutputTarget. Empty when
// written; else what went wrong.
tProblem WriteFileWhole(const std::string& path, std::string_view bytes);
