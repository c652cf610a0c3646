#include "check/OutputTarget.h"

namespace {

// The temporary files not yet installed or removed, for a stop request to
// remove: their names stay put while they are listed here.
constexpr int kMostPending = 8;
const char* volatile pendingTemporaries[kMostPending] = {};

void RemovePendingTemporaries() {
  for (const char* volatile& name : pendingTemporaries)
    if (const char* pending = name) platform::RemoveFile(pending);
}

// Sets, once, the stop handler that removes them.
void HandleStopRequests() {
  static const bool handled = [] {
    platform::OnStopRequest(&RemovePendingTemporaries);
    return true;
  }();
  (void)handled;
}

// The slot the name is listed in; -1 when every slot is taken (the file is
// then left behind by a stopped run).
int ListPending(const char* name) {
  for (int slot = 0; slot < kMostPending; ++slot)
    if (pendingTemporaries[slot] == nullptr) {
      pendingTemporaries[slot] = name;
      return slot;
    }
  return -1;
}

}  // namespace

tOutputTarget::tOutputTarget(const std::string& path) : path_(path) {
  platform::tOutputPlace place = platform::FindOutputPlace(path);
  switch (place.Kind) {
    case platform::OutputKind::Refused: {
      const int32_t error = platform::LastOsError();
      problem_ = ProblemOf(problems::kCannotWrite, {path}, error);
      return;
    }
    case platform::OutputKind::InPlace:
      file_ = place.Handle;
      break;
    case platform::OutputKind::Replaced: {
      target_ = std::move(place.Path);
      std::size_t separator = target_.find_last_of(platform::PathSeparator() == '/' ? "/" : "/\\");
      std::string folder = separator == std::string::npos ? "." : target_.substr(0, separator + 1);
      // Short whatever the name: a name the system takes gets its temporary.
      std::string temporary;
      // A stop request between the file's creation and its listing would
      // leave it behind: it waits until the file is listed.
      HandleStopRequests();
      platform::HoldStopRequests();
      file_ = platform::CreateTemporaryFile(folder, ".evcheck-", temporary);
      if (file_ == platform::kNoFile) {
        const int32_t error = platform::LastOsError();
        platform::ResumeStopRequests();
        problem_ = ProblemOf(problems::kNoTemporary, {folder, path}, error);
        return;
      }
      temporary_ = std::move(temporary);
      pendingSlot_ = ListPending(temporary_.c_str());
      platform::ResumeStopRequests();
      platform::TakePermissions(file_, target_);
      break;
    }
  }
  text_.emplace(file_);
}

tOutputTarget::~tOutputTarget() {
  if (file_ != platform::kNoFile) Abandon();
}

tProblem tOutputTarget::Commit() {
  if (file_ == platform::kNoFile) return problem_;
  text_->Flush();
  if (int32_t error = text_->WriteError(); error != 0) {
    Abandon();
    return ProblemOf(problems::kCannotWrite, {path_}, error);
  }
  if (!Replaces()) {
    Close();
    return {};
  }
  // Installed whole or removed whole: a stop request waits for it.
  platform::HoldStopRequests();
  text_.reset();
  bool installed = platform::InstallFile(file_, temporary_, target_);
  file_ = platform::kNoFile;
  const int32_t error = installed ? 0 : platform::LastOsError();
  tProblem problem = installed ? tProblem{} : ProblemOf(problems::kCannotReplace, {path_}, error);
  if (!installed) platform::RemoveFile(temporary_.c_str());
  Close();
  platform::ResumeStopRequests();
  return problem;
}

void tOutputTarget::Abandon() {
  platform::HoldStopRequests();
  Close();
  if (Replaces()) platform::RemoveFile(temporary_.c_str());
  platform::ResumeStopRequests();
}

// Lets go of the console, the open file and the listing of the temporary
// one, whatever became of them. The console's last bytes still reach the
// file: a temporary file that is removed anyway, or what is written in place.
void tOutputTarget::Close() {
  text_.reset();
  if (file_ != platform::kNoFile) platform::CloseFile(file_);
  file_ = platform::kNoFile;
  if (pendingSlot_ >= 0) pendingTemporaries[pendingSlot_] = nullptr;
  pendingSlot_ = -1;
}

tProblem WriteFileWhole(const std::string& path, std::string_view bytes) {
  tOutputTarget target(path);
  if (!target.Problem().empty()) return target.Problem();
  target.Text().Write(bytes);
  return target.Commit();
}
