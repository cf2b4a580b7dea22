#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace dorvena {

class MemoryShare;

// One ceiling for a Generate and everything that works on its schedules
// afterwards: the results store, the results window's rows, the orders and
// the diagnosis each take their bytes here before they allocate and give
// them back when they let go, so that together they stay under it. Taking
// and giving may happen on different threads.
class MemoryBudget {
 public:
  explicit MemoryBudget(std::size_t ceiling = DefaultCeiling()) : ceiling_(ceiling) {}
  MemoryBudget(const MemoryBudget&) = delete;
  MemoryBudget& operator=(const MemoryBudget&) = delete;

  std::size_t ceiling() const { return ceiling_.load(std::memory_order_relaxed); }
  void setCeiling(std::size_t bytes) { ceiling_.store(bytes, std::memory_order_relaxed); }
  std::size_t used() const { return used_.load(std::memory_order_relaxed); }
  std::size_t left() const;

  // False, taking nothing, when the bytes would pass the ceiling.
  bool TryTake(std::size_t bytes);
  void Give(std::size_t bytes);
  // The same, held by a share that gives them back when it goes.
  std::optional<MemoryShare> Take(std::size_t bytes);

  // A quarter of the memory the process may use: of the machine's, or of its
  // control group's limit when that is lower. No limit when neither is known.
  static std::size_t DefaultCeiling();
  // The ceiling for these figures, each 0 when unknown.
  static std::size_t CeilingFor(std::size_t physicalBytes, std::size_t groupLimitBytes);
  // The lowest memory limit of the process's control groups, version 1 or 2,
  // from its own group up to its hierarchy's root: /proc/self/cgroup and
  // /proc/self/mountinfo are read below root ("/" for the system's own), as
  // are the groups' files. 0 when no limit is known.
  static std::size_t GroupLimit(const std::string& root);
  // A control group's memory.max (version 2) or memory.limit_in_bytes
  // (version 1): 0 for "max", for no number and for a number too large.
  static std::size_t ParseGroupLimit(std::string_view text);

 private:
  std::atomic<std::size_t> used_{0};
  std::atomic<std::size_t> ceiling_;
};

// Bytes taken from a budget for as long as the share lives.
class MemoryShare {
 public:
  MemoryShare() = default;
  MemoryShare(MemoryShare&& other) noexcept
      : budget_(std::exchange(other.budget_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}
  MemoryShare& operator=(MemoryShare&& other) noexcept {
    if (this != &other) {
      Release();
      budget_ = std::exchange(other.budget_, nullptr);
      bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
  }
  ~MemoryShare() { Release(); }

  std::size_t bytes() const { return bytes_; }
  void Release() {
    if (budget_) budget_->Give(bytes_);
    budget_ = nullptr;
    bytes_ = 0;
  }

 private:
  friend class MemoryBudget;
  MemoryShare(MemoryBudget& budget, std::size_t bytes) : budget_(&budget), bytes_(bytes) {}

  MemoryBudget* budget_ = nullptr;
  std::size_t bytes_ = 0;
};

}  // namespace dorvena
