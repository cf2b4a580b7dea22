#pragma once

// What every technique of the search works with: the problem as read from
// the plan, the looks at the stop request and the reports.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "search/search.h"

namespace dorvena {
namespace {

using Word = std::uint64_t;

// Subjects and positions count from 0 inside; choice_ holds the 1-based
// positions the reports carry.
struct Problem {
  int subjectCount = 0;
  std::vector<std::vector<SearchDay>> dates;
  std::vector<int> prepDays;
  PrepDaysRule rule = PrepDaysRule::ListOrder;
};

// Thrown out of the search when a stop is requested, and caught where it began.
struct StopRequested {};

// Looks at the stop request every stepsPerLook steps of the search: often
// enough to stop within milliseconds, seldom enough to cost nothing.
class StopCheck {
 public:
  StopCheck(const SearchOptions& options, long stepsPerLook)
      : stop_(options.stop),
        deadline_(options.deadline),
        stepsPerLook_(std::max(stepsPerLook, 1L)),
        countdown_(stepsPerLook_) {}

  void Step() {
    if (--countdown_ == 0) {
      countdown_ = stepsPerLook_;
      Now();
    }
  }
  void Now() const {
    if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) throw StopRequested{};
    if (deadline_ && std::chrono::steady_clock::now() >= *deadline_) throw StopRequested{};
  }

 private:
  const std::atomic<bool>* stop_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  long stepsPerLook_;
  long countdown_;
};

class Reporter {
 public:
  Reporter(int n, SearchReports& reports, const std::atomic<bool>* stop, std::int64_t firstPass)
      : choice_(n, 0),
        counter_(firstPass),
        reports_(reports),
        stop_(stop != nullptr ? stop : &kNever) {}

  // A stop requested from inside the report takes effect before the next
  // one. The caller holds the flag, so that a schedule costs one load.
  void Schedule(const std::atomic<bool>& stop) {
    reports_.Schedule(counter_++, choice_);
    if (stop.load(std::memory_order_relaxed)) throw StopRequested{};
  }
  void Schedule() { Schedule(*stop_); }
  // The last subject's positions, each a schedule with the choices before it.
  void Schedules(std::span<const int> lastPositions, const std::atomic<bool>& stop) {
    const std::size_t done = reports_.Schedules(counter_, choice_, lastPositions, stop);
    counter_ += static_cast<std::int64_t>(done);
    nodes_ += static_cast<std::int64_t>(done);
    if (done < lastPositions.size() || stop.load(std::memory_order_relaxed)) throw StopRequested{};
  }
  const std::atomic<bool>& stop() const { return *stop_; }
  int& choice(int k) { return choice_[k]; }
  // Sets a choice as the search visits it, counting the visits.
  void Choose(int k, int position) {
    choice_[k] = position;
    ++nodes_;
  }
  std::int64_t nodes() const { return nodes_; }
  void CheckStop() const {
    if (stop_->load(std::memory_order_relaxed)) throw StopRequested{};
  }

  void Finish(SearchState& state, bool stopped) {
    if (!choice_.empty() && !stopped) reports_.End(counter_);
    const std::size_t n = choice_.size();
    if (state.choice.size() < n) state.choice.resize(n);
    std::copy(choice_.begin(), choice_.end(), state.choice.begin());
    state.solutionCounter = counter_ - (choice_.empty() && !stopped ? 1 : 0);
    state.solutionFound = choice_.empty() && !stopped;
    state.stopped = stopped;
    state.nodes = nodes_;
    state.scoutNodes = scoutNodes_;
    state.solverCalls = solverCalls_;
  }
  void AddScoutNodes(std::int64_t nodes) { scoutNodes_ += nodes; }
  void CountSolverCall() { ++solverCalls_; }

 private:
  static constexpr std::atomic<bool> kNever{false};
  std::vector<int> choice_;
  std::int64_t counter_;
  std::int64_t nodes_ = 0;
  std::int64_t scoutNodes_ = 0;
  std::int64_t solverCalls_ = 0;
  SearchReports& reports_;
  const std::atomic<bool>* stop_;  // never null
};

}  // namespace
}  // namespace dorvena
