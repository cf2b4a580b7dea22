/*
 * Keeps one counter per candidate date in a flat array, which Start sizes before Add runs, and
 * reads them back by list position or by date.
 */
#include "search/date_counts.h"

#include <utility>

namespace dorvena {

void DateCounts::Start(std::vector<std::vector<DaySerial>> dates) {
  dates_ = std::move(dates);
  starts_.clear();
  // Slot 0 is never counted: it lets the first subject's start be one before
  // its first counter without wrapping.
  std::size_t next = 1;
  for (const std::vector<DaySerial>& list : dates_) {
    // Lists of 3 and 2 dates get starts 0 and 3, so their counters are slots 1 to 3 and 4 to 5.
    starts_.push_back(next - 1);
    next += list.size();
  }
  counts_.assign(next, 0);
  schedules_ = 0;
}

std::int64_t DateCounts::count(int column, int choice) const {
  // The column is tested first because the last test indexes dates_ with it.
  if (column < 0 || column >= subjectCount() || choice < 1 ||
      static_cast<std::size_t>(choice) > dates_[column].size()) {
    return 0;
  }
  return counts_[starts_[column] + static_cast<std::size_t>(choice)];
}

std::int64_t DateCounts::countOn(int column, DaySerial date) const {
  if (column < 0 || column >= subjectCount()) return 0;
  std::int64_t total = 0;
  const std::vector<DaySerial>& list = dates_[column];
  for (std::size_t j = 0; j < list.size(); ++j) {
    if (list[j] == date) total += counts_[starts_[column] + j + 1];
  }
  return total;
}

}  // namespace dorvena
