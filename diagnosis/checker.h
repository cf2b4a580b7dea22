#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "platform/runtime/dates.h"
#include "search/search.h"
#include "search/search_tuning.h"

namespace dorvena {

class MemoryBudget;
class Plan;

// What a check puts in place of a subject's own: its dates, its preparation
// days, or both.
struct SubjectOverride {
  int subject = 0;
  std::optional<std::vector<DaySerial>> dates;
  std::optional<int> prepDays;
};

// Runs the checks of the diagnosis, each a search stopped at its first
// schedule, against one deadline, which the search keeps too.
class Checker {
 public:
  using Clock = std::chrono::steady_clock;

  Checker(const Plan& plan, Clock::time_point deadline, const std::atomic<bool>* stop,
          MemoryBudget* memory, PrepDaysRule rule)
      : plan_(plan), deadline_(deadline), stop_(stop), memory_(memory), rule_(rule) {}

  const Plan& plan() const { return plan_; }
  PrepDaysRule rule() const { return rule_; }
  // The same limits and rule over another plan, which must outlive it.
  Checker Over(const Plan& other) const { return {other, deadline_, stop_, memory_, rule_}; }
  bool StopRequested() const { return stop_ != nullptr && stop_->load(std::memory_order_relaxed); }
  bool TimeUp() const { return StopRequested() || Clock::now() >= deadline_; }

  // Is there a schedule of these subjects, kept in list order, with the
  // overrides in place? Nothing once the time is up. When there is one and
  // witness is given, it gets the schedule's date for each of the subjects.
  std::optional<bool> Placeable(
      const std::vector<int>& subjects, std::span<const SubjectOverride> overrides = {},
      std::vector<DaySerial>* witness = nullptr,
      std::size_t tableBudgetBytes = SearchTuning::kTableBudgetBytes) const;
  // The same for every subject of the plan, 1..subjectCount.
  std::optional<bool> PlaceableAll(int subjectCount,
                                   std::span<const SubjectOverride> overrides = {},
                                   std::vector<DaySerial>* witness = nullptr) const;

 private:
  const Plan& plan_;
  Clock::time_point deadline_;
  const std::atomic<bool>* stop_;
  MemoryBudget* memory_;
  PrepDaysRule rule_;
};

// The calendar's first and last day, which every offered day lies between.
DaySerial FirstCalendarDay();
DaySerial LastCalendarDay();

}  // namespace dorvena
