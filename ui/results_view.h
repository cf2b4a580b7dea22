#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "icalendar/icalendar.h"
#include "platform/runtime/translation.h"
#include "results/schedule_filter.h"
#include "results/schedule_order.h"

namespace dorvena {

class ResultsStore;

// What the results window does beyond showing the store: the order its rows
// are shown in, the dates fixed by hand that pick which of them are shown,
// and the schedule Export writes. The grid reads the store's rows through
// the order and the fixes.
class ResultsView {
 public:
  // The order selector's entries, as ScheduleOrder counts them.
  static constexpr std::array<const char*, 5> kOrderNames = {
      DORVENA_TRANSLATE_NOOP("ResultsView", "Megtalálás sorrendjében"),
      DORVENA_TRANSLATE_NOOP("ResultsView", "Legnagyobb legkisebb szünet elöl"),
      DORVENA_TRANSLATE_NOOP("ResultsView", "Legrövidebb időszak elöl"),
      DORVENA_TRANSLATE_NOOP("ResultsView", "Ismétlési lehetőség"),
      DORVENA_TRANSLATE_NOOP("ResultsView", "Legkevésbé zsúfolt")};

  // The columns after the subjects': each schedule's measure that an order
  // ranks by, in this order, and that order.
  enum class Measure { SmallestGap, Span, Crowding, WithoutRetake };
  static constexpr std::array<ScheduleOrder, 4> kMeasureOrders = {
      ScheduleOrder::WidestGap, ScheduleOrder::ShortestSpan, ScheduleOrder::LeastCrowded,
      ScheduleOrder::MostRetakes};

  explicit ResultsView(const ResultsStore& store);
  ~ResultsView();

  ScheduleOrder order() const { return order_; }
  // Orders the store's rows as they are now, keeping the fixes. When the
  // order's memory does not fit the store's budget, throws OutOfMemoryError
  // and stays in found order; when the fixes' rows do not fit the new order,
  // throws it too and shows every row.
  void setOrder(ScheduleOrder order);
  // Back to found order and no fixes, which need no tables: while the store
  // changes.
  void Clear();
  // The days LeastCrowded looks at; it takes effect at the next setOrder.
  // The days LeastCrowded and the crowding column look at; the column shows
  // them at once, the order at the next setOrder.
  int crowdWindow() const { return crowdWindow_; }
  void setCrowdWindow(int days);

  // The measures' columns: none while the store has no dates to measure.
  int measureCount() const;
  // Row 0's text of a measure's column.
  std::string MeasureName(Measure measure) const;
  // The measure of the schedule shown in row `row` (from 1), as its cell
  // shows it: worked out as it is asked for, so the rows cost nothing more.
  // Empty where it means nothing (a gap with one exam, a row not shown).
  std::string MeasureText(Measure measure, std::int64_t row) const;

  // Shows only the schedules that also have this subject's date, the fixes
  // so far still holding; a fix made again changes nothing. The fix of the
  // date shown in a cell is FixOf(column, row).
  void AddFix(DateFix fix);
  // Shows the schedules the other fixes let through again.
  void RemoveFix(DateFix fix);
  // When the rows the fixes let through do not fit the store's budget, both
  // throw OutOfMemoryError and leave the fixes and the rows as they were.
  const std::vector<DateFix>& fixes() const { return fixes_; }
  // The fix of the date in shown row `row` (from 1) and column `column`.
  DateFix FixOf(int column, std::int64_t row) const;

  // The number of schedules the grid shows, rows 1 to shownSchedules().
  std::int64_t shownSchedules() const;
  // The store's row shown as row `row`; row 0 is the subjects' names.
  std::int64_t StoreRow(std::int64_t row) const {
    if (row < 1 || row > shownSchedules()) return row;
    const std::int64_t i = row - 1;
    if (!fixes_.empty() && !shown_.everyRow()) return shown_[i];
    return i < rows_.size() ? rows_[i] : row;
  }
  // The schedule shown in row `row`, or the first one when row is none.
  std::vector<CalendarExam> ExamsOf(std::int64_t row) const;
  // Which subjects of the schedule shown in row `row` (the first when row is
  // none) leave no retake, as a line under the grid; empty without schedules.
  std::string RetakeNote(std::int64_t row) const;
  // The schedules pinned for the timeline to compare, by their store rows,
  // the oldest first: the same schedules whatever the order and the fixes,
  // until the store changes.
  static constexpr std::size_t kMostPins = 3;
  const std::vector<std::int64_t>& pins() const { return pins_; }
  bool IsPinned(std::int64_t storeRow) const;
  // Pins the schedule shown in row `row` (the first when row is none); one
  // pinned already stays as it is. False, pinning nothing, when kMostPins
  // other schedules are pinned.
  bool Pin(std::int64_t row);
  void Unpin(std::int64_t storeRow);
  // Where pins()[i] is shown now; 0 while the fixes leave it out.
  std::int64_t PinnedRow(std::size_t i) const { return pinnedRows_[i]; }
  // The schedule in the store's row `storeRow`, shown or not.
  std::vector<CalendarExam> StoredExams(std::int64_t storeRow) const;

  // Writes ExamsOf(row) as a calendar file; refuses a file that is planFileName's.
  void Export(std::int64_t row, const std::string& fileName,
              const std::string& planFileName = {}) const;

 private:
  // What the orders and the measures read beyond the dates, for both alike.
  OrderSettings Settings() const;
  // The shown rows for these fixes over the current order.
  ShownRows Filter(const std::vector<DateFix>& fixes) const;
  void KeepFixesIfTheyFit(bool tellFailure);
  // After a change of the order or the fixes: one pass over the shown rows,
  // none without pins.
  void LocatePins();

  const ResultsStore& store_;
  ScheduleOrder order_ = ScheduleOrder::Found;
  int crowdWindow_ = kDefaultCrowdWindow;
  RowOrder rows_;  // none in found order
  std::vector<DateFix> fixes_;
  ShownRows shown_;  // without a fix, none: every row
  std::vector<std::int64_t> pins_;
  std::vector<std::int64_t> pinnedRows_;  // pins_[i]'s shown row, 0 when not shown
  // Made when a measure is first asked for after a change of the store or
  // the days.
  mutable std::unique_ptr<ScheduleMeasurer> measurer_;
};

}  // namespace dorvena
