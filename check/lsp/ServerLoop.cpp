#include "check/lsp/ServerLoop.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "check/lsp/Framing.h"
#include "check/lsp/Server.h"
#include "library/LiveBlocks.h"
#include "library/Platform.h"

namespace {

// The frames read and not yet handled; shared by the reading thread, which
// may outlive the loop while it waits for input that never comes.
class tFrameQueue {
 public:
  void Push(tFrame frame) {
    {
      std::lock_guard lock(mutex_);
      frames_.push_back(std::move(frame));
    }
    arrived_.notify_one();
  }

  // The next frame, waiting until due at the latest (forever without one);
  // nullopt when none came by then.
  std::optional<tFrame> Pop(std::optional<tLanguageServer::tClock::time_point> due) {
    std::unique_lock lock(mutex_);
    auto ready = [this] { return !frames_.empty(); };
    if (due)
      arrived_.wait_until(lock, *due, ready);
    else
      arrived_.wait(lock, ready);
    if (frames_.empty()) return std::nullopt;
    tFrame frame = std::move(frames_.front());
    frames_.pop_front();
    return frame;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<tFrame> frames_;
};

void ReadFrames(const std::shared_ptr<tFrameQueue>& queue) {
  tMessageReader reader([](char* buffer, std::size_t count) -> std::size_t {
    int64_t read = platform::ReadStdin(buffer, count);
    return read > 0 ? static_cast<std::size_t>(read) : 0;
  });
  for (;;) {
    tFrame frame = reader.Next();
    bool end = frame.Kind == tFrame::tKind::End;
    queue->Push(std::move(frame));
    if (end) return;
  }
}

void Send(const std::string& body) {
  const std::string frame = FramedMessage(body);
  if (platform::WriteStdout(frame.data(), frame.size()) != 0) {
    constexpr std::string_view kLost = "evcheck: cannot write to the client\n";
    platform::WriteStderr(kLost.data(), kLost.size());
  }
}

}  // namespace

int RunLanguageServer(const tServerDefaults& defaults) {
  auto queue = std::make_shared<tFrameQueue>();
  // Not joined: at exit it may still wait for input, and reading standard
  // input cannot be cancelled on every system. Its frames come from the
  // program's heap, which takes a lock from now on.
  ProgramHeap().Share();
  std::thread([queue] { ReadFrames(queue); }).detach();
  tLanguageServer server(defaults, &Send);
  for (;;) {
    std::optional<tLanguageServer::tClock::time_point> due = server.CheckDue();
    std::optional<tFrame> frame = queue->Pop(due);
    if (!frame) {
      server.Check();
      continue;
    }
    if (frame->Kind == tFrame::tKind::End) break;
    if (frame->Kind == tFrame::tKind::Malformed)
      server.Malformed(frame->Problem);
    else
      server.Handle(frame->Body);
    // Every message that has arrived is handled before a check that is
    // due: Pop returns the waiting ones first.
    if (server.Exited()) break;
  }
  return server.ExitCode();
}
