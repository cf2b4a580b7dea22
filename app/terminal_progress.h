#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "search/generate_progress.h"

namespace dorvena {

// One line on standard error, while it is a terminal: the schedules found,
// with their digits grouped, the share of the search done when `generate` is
// given, the time since the start and the rate, redrawn four times a second
// and cleared by Clear or at the end. On anything but a terminal it does
// nothing.
class TerminalProgress {
 public:
  explicit TerminalProgress(const std::atomic<std::int64_t>& found,
                            const GenerateProgress* generate = nullptr);
  // Whether the line is drawn at all.
  bool shown() const { return thread_.joinable(); }
  ~TerminalProgress();
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  // Takes the line away, so that other output starts on a clean line; the
  // next redraw brings it back.
  void Clear();

 private:
  void Draw();
  void ClearLocked();

  const std::atomic<std::int64_t>& found_;
  const GenerateProgress* const generate_;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  bool shown_ = false;
  std::thread thread_;
};

}  // namespace dorvena
