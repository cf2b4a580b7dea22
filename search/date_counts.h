#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/runtime/dates.h"

namespace dorvena {

// How many of a run's schedules give each candidate date its subject's exam:
// one counter per candidate, added to as Generate reports a schedule, so the
// counts need no stored schedules and cost one add per subject a schedule.
class DateCounts {
 public:
  // A counter at 0 for every candidate: dates[k][j - 1] is subject k + 1's
  // candidate j, as a schedule's positions count.
  void Start(std::vector<std::vector<DaySerial>> dates);
  // choice[k] is subject k + 1's candidate position, from 1.
  void Add(std::span<const int> choice) {
    std::int64_t* const counts = counts_.data();
    const std::size_t* const starts = starts_.data();
    for (std::size_t k = 0; k < choice.size(); ++k) ++counts[starts[k] + choice[k]];
    ++schedules_;
  }

  int subjectCount() const { return static_cast<int>(dates_.size()); }
  // Subject column + 1's candidates, in list order.
  const std::vector<DaySerial>& dates(int column) const { return dates_[column]; }
  // The schedules counted so far.
  std::int64_t schedules() const { return schedules_; }
  // The schedules that took subject column + 1's candidate `choice` (from 1);
  // 0 outside the candidates.
  std::int64_t count(int column, int choice) const;
  // The schedules that give subject column + 1 its exam on `date`, through
  // any of its listings (a date listed twice is reached through either); 0
  // for a date the subject does not list.
  std::int64_t countOn(int column, DaySerial date) const;

 private:
  std::vector<std::vector<DaySerial>> dates_;
  // Subject k's counter for candidate j is counts_[starts_[k] + j]; a
  // schedule's positions start at 1, so starts_[k] is one before its first.
  std::vector<std::size_t> starts_;
  std::vector<std::int64_t> counts_;
  std::int64_t schedules_ = 0;
};

}  // namespace dorvena
