#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/dates.h"
#include "results/memory_budget.h"

namespace dorvena {

class MemoryBudget;
class ResultsStore;
class RowReader;
class StoredSchedules;

enum class ScheduleOrder {
  Found,         // "Found order"
  WidestGap,     // "Widest smallest gap"
  ShortestSpan,  // "Shortest period"
  MostRetakes,   // most subjects with a retake, then the widest smallest gap
  LeastCrowded   // fewest exams within the window's days, then the widest smallest gap
};

// How many consecutive days LeastCrowded looks at.
inline constexpr int kShortestCrowdWindow = 3;
inline constexpr int kLongestCrowdWindow = 14;
inline constexpr int kDefaultCrowdWindow = 7;

// What MostRetakes and LeastCrowded read beyond the dates.
struct OrderSettings {
  // prepDays[k] is subject k + 1's; a subject past the end has none.
  std::vector<int> prepDays;
  int crowdWindow = kDefaultCrowdWindow;

  int PrepDaysOf(int column) const { return PrepDaysIn(prepDays, column); }
  static int PrepDaysIn(const std::vector<int>& prepDays, int column) {
    return column < static_cast<int>(prepDays.size()) ? prepDays[column] : 0;
  }
};

// A schedule's exams in date order: the smallest gap is the fewest days
// between two neighbours (0 when two fall on one day), the span the last
// minus the first. With fewer than two exams both are 0.
struct ScheduleSpacing {
  int smallestGap = 0;
  int span = 0;
};
ScheduleSpacing SpacingOf(std::vector<DaySerial> exams);

// An exam on `exam` leaves a retake when one of the subject's candidates lies
// at least its preparation days, and at least one day, after it.
bool LeavesRetake(DaySerial exam, const std::vector<DaySerial>& candidates, int prepDays);

// The most exams within windowDays consecutive days, the first and the last
// of them included (d to d + windowDays - 1); two on one day count twice.
int CrowdingOf(std::vector<DaySerial> exams, int windowDays);

// What the orders rank a stored schedule by: its smallest gap and span (as
// SpacingOf), its most exams within the crowd window's days (as CrowdingOf)
// and the subjects whose exam leaves a retake (as LeavesRetake).
struct ScheduleMeasures {
  int smallestGap = 0;
  int span = 0;
  int crowding = 0;
  int retakes = 0;
};

// Measures stored rows one at a time with the reader the orders use, so a
// row's measures shown beside it are the ones its place in an order comes
// from. Keeps no more than the candidates' tables, however many rows.
class ScheduleMeasurer {
 public:
  // dates[k][j - 1] is subject k + 1's candidate j, as the rows count them.
  ScheduleMeasurer(const StoredSchedules& rows, const std::vector<std::vector<DaySerial>>& dates,
                   const OrderSettings& settings);
  ~ScheduleMeasurer();
  ScheduleMeasurer(const ScheduleMeasurer&) = delete;
  ScheduleMeasurer& operator=(const ScheduleMeasurer&) = delete;
  // Stored row `row`, from 1.
  ScheduleMeasures Of(std::int64_t row);

 private:
  const StoredSchedules& rows_;
  std::unique_ptr<RowReader> reader_;
  std::vector<std::uint8_t> row_;  // the row's positions as stored
};

// The stored rows in an order: operator[](i) is the row (from 1) shown i-th
// (from 0). The rows that keep their found place at the front need no table,
// so found order costs nothing and another order 4 bytes a row after them
// (8 past 2^32 rows).
class RowOrder {
 public:
  RowOrder() = default;
  static RowOrder Found(std::int64_t rows);

  std::int64_t size() const { return size_; }
  std::int64_t operator[](std::int64_t i) const {
    if (i < inPlace_) return i + 1;
    const auto at = static_cast<std::size_t>(i - inPlace_);
    return inPlace_ + 1 + static_cast<std::int64_t>(wide_.empty() ? narrow_[at] : wide_[at]);
  }
  // The rows before the first that moves.
  std::int64_t rowsInPlace() const { return inPlace_; }

 private:
  friend class RowOrderBuilder;
  std::int64_t size_ = 0;
  std::int64_t inPlace_ = 0;
  MemoryShare share_;  // the table's bytes
  // Rows after the in-place ones, counted from there.
  std::vector<std::uint32_t> narrow_;
  std::vector<std::uint64_t> wide_;
};

// The rows in the given order; ties keep the found order. dates[k][j - 1] is
// subject k + 1's candidate j, as the rows' positions count. The order's
// tables take their memory from the budget, when given, and throw
// OutOfMemoryError with kOrderOutOfMemoryMessage when it has too little left.
RowOrder OrderSchedules(const StoredSchedules& rows,
                        const std::vector<std::vector<DaySerial>>& dates, ScheduleOrder order,
                        const OrderSettings& settings, MemoryBudget* budget = nullptr);
inline RowOrder OrderSchedules(const StoredSchedules& rows,
                               const std::vector<std::vector<DaySerial>>& dates,
                               ScheduleOrder order, MemoryBudget* budget = nullptr) {
  return OrderSchedules(rows, dates, order, OrderSettings{}, budget);
}

inline constexpr std::string_view kOrderOutOfMemoryMessage =
    "Nincs elég memória a megoldások sorba rendezéséhez.";

// Writes Generate's output file again with the schedule lines in this order:
// the header, then one line per row.
void WriteOrderedOutput(const std::string& path, const ResultsStore& results,
                        const RowOrder& order);

}  // namespace dorvena
