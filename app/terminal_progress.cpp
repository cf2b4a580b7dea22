#include "app/terminal_progress.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace dorvena {

namespace {
constexpr auto kRedraw = std::chrono::milliseconds(250);

void WriteAll(const char* text, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(STDERR_FILENO, text, size);
    if (written <= 0) return;  // nothing to be done about a failing terminal
    text += written;
    size -= static_cast<std::size_t>(written);
  }
}
}  // namespace

TerminalProgress::TerminalProgress(const std::atomic<std::int64_t>& found) : found_(found) {
  if (!::isatty(STDERR_FILENO)) return;
  thread_ = std::thread([this] {
    // Ctrl-C and SIGTERM go to the thread that runs the program.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, kRedraw, [this] { return done_; })) Draw();
    ClearLocked();
  });
}

TerminalProgress::~TerminalProgress() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void TerminalProgress::Clear() {
  std::lock_guard lock(mutex_);
  ClearLocked();
}

void TerminalProgress::Draw() {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const long long found = found_.load(std::memory_order_relaxed);
  char line[128];
  // Back to the line's start, the text, then erase what an older, longer
  // text left.
  const int size = std::snprintf(line, sizeof line, "\r%lld megoldás, %.1f s, %.0f/s\x1b[K", found,
                                 seconds, seconds > 0 ? found / seconds : 0.0);
  if (size > 0) WriteAll(line, std::min<std::size_t>(size, sizeof line - 1));
  shown_ = true;
}

void TerminalProgress::ClearLocked() {
  if (!shown_) return;
  static constexpr char kErase[] = "\r\x1b[K";
  WriteAll(kErase, sizeof kErase - 1);
  shown_ = false;
}

}  // namespace dorvena
