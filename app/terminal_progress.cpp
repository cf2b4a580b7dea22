/*
 * Shows a progress line on standard error from a thread of its own. The constructor starts the
 * thread only when standard error is a terminal, and the destructor wakes it, lets it clear the
 * line and joins it. The mutex guards done_ and shown_ and keeps Clear from writing in the middle
 * of a redraw; the search's counters are read as relaxed atomics, without it.
 */
#include "app/terminal_progress.h"

#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "platform/runtime/translation.h"
#include "search/count_text.h"

namespace dorvena {

namespace {
constexpr auto kRedraw = std::chrono::milliseconds(250);

void WriteAll(const char* text, std::size_t size) {
  while (size > 0) {
    // write may take only part of the text; the loop then offers the rest.
    const ssize_t written = ::write(STDERR_FILENO, text, size);
    if (written <= 0) return;  // nothing to be done about a failing terminal
    text += written;
    size -= static_cast<std::size_t>(written);
  }
}
}  // namespace

TerminalProgress::TerminalProgress(const std::atomic<std::int64_t>& found,
                                   const GenerateProgress* generate)
    : found_(found), generate_(generate) {
  if (!::isatty(STDERR_FILENO)) return;
  thread_ = std::thread([this] {
    // Ctrl-C and SIGTERM go to the thread that runs the program.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    // The mutex is released only while waiting, so Draw and ClearLocked run with it held. wait_for
    // returns false on a timeout, which draws, and true once done_ is set, which ends the loop.
    // The first line appears after 250 ms, so a shorter run shows none.
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, kRedraw, [this] { return done_; })) Draw();
    ClearLocked();
  });
}

TerminalProgress::~TerminalProgress() {
  if (!thread_.joinable()) return;
  {
    // Set under the mutex, or the thread could test done_, miss the notification and sleep on for
    // a whole interval.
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
  const double share = generate_ ? generate_->share.load(std::memory_order_relaxed) : 0;
  char numbers[64];
  // 12000 schedules after 8 seconds give "8.0 s, 1500/s"; the test for zero avoids a division by
  // it.
  std::snprintf(numbers, sizeof numbers, "%.1f s, %.0f/s", seconds,
                seconds > 0 ? static_cast<double>(found) / seconds : 0.0);
  const std::string count = GroupedDigits(static_cast<WideCount>(found));
  // A share of 0, also the value used when generate_ is null, leaves the percentage out.
  const std::string text =
      share > 0 ? FillIn(TranslatedText("TerminalProgress", "%1 megoldás, kész: %2, %3"),
                         {count, PercentText(share), numbers})
                : FillIn(TranslatedText("TerminalProgress", "%1 megoldás, %2"), {count, numbers});
  // Back to the line's start, the text, then erase what an older, longer
  // text left.
  const std::string line = "\r" + text + "\x1b[K";
  WriteAll(line.data(), line.size());
  shown_ = true;
}

void TerminalProgress::ClearLocked() {
  if (!shown_) return;
  static constexpr char kErase[] = "\r\x1b[K";
  // sizeof is 5 with the terminating zero; only the 4 bytes before it are written.
  WriteAll(kErase, sizeof kErase - 1);
  shown_ = false;
}

}  // namespace dorvena
