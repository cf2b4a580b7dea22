#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "icalendar/icalendar.h"
#include "platform/runtime/translation.h"
#include "search/schedule_order.h"

namespace dorvena {

class ResultsStore;

// What the results window does beyond showing the store: the order its rows
// are shown in, and the schedule Export writes. The grid reads the store's
// rows through the order.
class ResultsView {
 public:
  // The order selector's entries, as ScheduleOrder counts them.
  static constexpr std::array<const char*, 5> kOrderNames = {
      DORVENA_TRANSLATE_NOOP("ResultsView", "Megtalálás sorrendjében"),
      DORVENA_TRANSLATE_NOOP("ResultsView", "Legnagyobb legkisebb szünet elöl"),
      DORVENA_TRANSLATE_NOOP("ResultsView", "Legrövidebb időszak elöl"),
      DORVENA_TRANSLATE_NOOP("ResultsView", "Ismétlési lehetőség"),
      DORVENA_TRANSLATE_NOOP("ResultsView", "Legkevésbé zsúfolt")};

  explicit ResultsView(const ResultsStore& store) : store_(store) {}

  ScheduleOrder order() const { return order_; }
  // Orders the store's rows as they are now. When the order's memory does not
  // fit the store's budget, throws OutOfMemoryError and stays in found order.
  void setOrder(ScheduleOrder order);
  // Back to found order, which needs no permutation: while the store changes.
  void Clear();
  // The days LeastCrowded looks at; it takes effect at the next setOrder.
  int crowdWindow() const { return crowdWindow_; }
  void setCrowdWindow(int days) { crowdWindow_ = days; }

  // The store's row shown as row `row`; row 0 is the subjects' names.
  std::int64_t StoreRow(std::int64_t row) const {
    return row < 1 || row > rows_.size() ? row : rows_[row - 1];
  }
  // The schedule shown in row `row`, or the first one when row is none.
  std::vector<CalendarExam> ExamsOf(std::int64_t row) const;
  // Which subjects of the schedule shown in row `row` (the first when row is
  // none) leave no retake, as a line under the grid; empty without schedules.
  std::string RetakeNote(std::int64_t row) const;
  // Writes ExamsOf(row) as a calendar file; refuses a file that is planFileName's.
  void Export(std::int64_t row, const std::string& fileName,
              const std::string& planFileName = {}) const;

 private:
  const ResultsStore& store_;
  ScheduleOrder order_ = ScheduleOrder::Found;
  int crowdWindow_ = kDefaultCrowdWindow;
  RowOrder rows_;
};

}  // namespace dorvena
