/*
 * Maps the row numbers a grid shows to rows of the store, through an optional sort order and then
 * an optional date filter, and answers questions about a shown row: its measures, its exams, its
 * retakes, its calendar file. Shown rows count from 1, and methods that take one turn it into a
 * store row before reading the store. Pins are kept as store rows, so a change of order or filter
 * rebuilds the filtered rows first and then looks up where each pin now stands. The store is only
 * read here, and Clear drops what was derived from it.
 */
#include "ui/results_view.h"

#include <algorithm>
#include <exception>

#include "planfile/planfile.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/file_replacement.h"
#include "platform/runtime/integers.h"
#include "results/results_store.h"
#include "results/schedule_exams.h"
#include "search/schedule_lines.h"

namespace dorvena {

ResultsView::ResultsView(const ResultsStore& store) : store_(store) {}

ResultsView::~ResultsView() = default;

// The measurer was built with the old number of days, so it is dropped and the next MeasureText
// builds one with the new number. Rows already sorted stay as they are.
void ResultsView::setCrowdWindow(int days) {
  crowdWindow_ = days;
  measurer_.reset();
}

OrderSettings ResultsView::Settings() const { return {store_.prepDays(), crowdWindow_}; }

int ResultsView::measureCount() const {
  // Every subject needs its list of dates; with none or too few there are no measure columns, and
  // MeasureText then returns empty text before it makes a measurer.
  const bool measurable =
      store_.ColumnCount() > 0 &&
      store_.candidateDates().size() >= static_cast<std::size_t>(store_.ColumnCount());
  return measurable ? static_cast<int>(kMeasureOrders.size()) : 0;
}

std::string ResultsView::MeasureName(Measure measure) const {
  switch (measure) {
    case Measure::SmallestGap:
      return TranslatedText("ResultsView", "Legkisebb szünet");
    case Measure::Span:
      return TranslatedText("ResultsView", "Időtartam");
    case Measure::Crowding:
      return FillIn(TranslatedText("ResultsView", "Legzsúfoltabb %1 nap"),
                    {IntToStr(crowdWindow_)});
    case Measure::WithoutRetake:
      break;
  }
  return TranslatedText("ResultsView", "Ismétlés nélkül");
}

std::string ResultsView::MeasureText(Measure measure, std::int64_t row) const {
  if (measureCount() == 0 || row < 1 || row > shownSchedules()) return {};
  if (!measurer_) {
    measurer_ = std::make_unique<ScheduleMeasurer>(store_, store_.candidateDates(), Settings());
  }
  const ScheduleMeasures m = measurer_->Of(StoreRow(row));
  const int subjects = store_.ColumnCount();
  switch (measure) {
    case Measure::SmallestGap:
      // A gap needs two exams, so with one subject the cell stays empty rather than showing a
      // number.
      return subjects < 2 ? std::string() : IntToStr(m.smallestGap);
    case Measure::Span:
      // The first day and the last both count.
      return IntToStr(m.span + 1);
    case Measure::Crowding:
      return IntToStr(m.crowding);
    case Measure::WithoutRetake:
      break;
  }
  // The measurer counts the subjects that keep a retake, the column those that do not: 5 subjects
  // with 3 retakes show 2.
  return IntToStr(subjects - m.retakes);
}

void ResultsView::setOrder(ScheduleOrder order) {
  // The old tables go first: the new ones may need their memory.
  shown_ = {};
  // Found order is set before the sort is tried, so if OrderSchedules throws, order_ and the empty
  // rows_ already agree.
  order_ = ScheduleOrder::Found;
  rows_ = {};
  try {
    // A store Generate did not fill has no dates to order by.
    if (order != ScheduleOrder::Found &&
        store_.candidateDates().size() >= static_cast<std::size_t>(store_.ColumnCount())) {
      rows_ = OrderSchedules(store_, store_.candidateDates(), order, Settings(),
                             &store_.memoryBudget());
    }
    order_ = order;
  } catch (const OutOfMemoryError&) {
    // The order's failure is the one to tell.
    KeepFixesIfTheyFit(false);
    // By now the fixes have been filtered again over found order, or dropped if even that did not
    // fit, so the caller catches a view it can go on showing.
    throw;
  }
  KeepFixesIfTheyFit(true);
}

// The fixes hold in every order; what they cannot keep for want of memory,
// they give up. The pins find their rows in the new order either way.
void ResultsView::KeepFixesIfTheyFit(bool tellFailure) {
  std::exception_ptr failure;
  try {
    // Filter works over the current rows_, so the order must be settled before this call. If it
    // throws, shown_ keeps the empty value setOrder gave it, which together with no fixes means
    // every row.
    shown_ = Filter(fixes_);
  } catch (const OutOfMemoryError&) {
    fixes_.clear();
    if (tellFailure) failure = std::current_exception();
  }
  LocatePins();
  // Thrown again only after LocatePins, so that the pins' shown rows match the rows even when the
  // caller gets the error.
  if (failure) std::rethrow_exception(failure);
}

void ResultsView::Clear() {
  // The measurer reads the store's dates and preparation days as they were when it was made, so it
  // must not outlive a change of the store. The crowd window is a setting and stays.
  measurer_.reset();
  order_ = ScheduleOrder::Found;
  rows_ = {};
  fixes_.clear();
  shown_ = {};
  pins_.clear();
  pinnedRows_.clear();
}

ShownRows ResultsView::Filter(const std::vector<DateFix>& fixes) const {
  if (fixes.empty()) return {};
  // A store Generate did not fill has positions only.
  const CandidateDates* dates =
      store_.candidateDates().size() >= static_cast<std::size_t>(store_.ColumnCount())
          ? &store_.candidateDates()
          : nullptr;
  // An empty rows_ stands for found order, so the filter then walks the store's rows in their own
  // sequence.
  if (rows_.size() > 0) {
    return FilterSchedules(store_, rows_, fixes, &store_.memoryBudget(), dates);
  }
  return FilterSchedules(store_, RowOrder::Found(store_.ScheduleCount()), fixes,
                         &store_.memoryBudget(), dates);
}

void ResultsView::AddFix(DateFix fix) {
  if (std::find(fixes_.begin(), fixes_.end(), fix) != fixes_.end()) return;
  std::vector<DateFix> fixes = fixes_;
  fixes.push_back(fix);
  // Filtering with a copy of the fixes comes first: if it throws, neither fixes_ nor shown_ has
  // changed. The old shown rows are still held while the new ones are made.
  shown_ = Filter(fixes);
  fixes_ = std::move(fixes);
  LocatePins();
}

void ResultsView::RemoveFix(DateFix fix) {
  std::vector<DateFix> fixes = fixes_;
  std::erase(fixes, fix);
  // Nothing was erased, so the fix was not set and the costly filtering is skipped. Removing the
  // last fix makes Filter return the empty value that shows every row.
  if (fixes.size() == fixes_.size()) return;
  shown_ = Filter(fixes);
  fixes_ = std::move(fixes);
  LocatePins();
}

bool ResultsView::IsPinned(std::int64_t storeRow) const {
  return std::find(pins_.begin(), pins_.end(), storeRow) != pins_.end();
}

bool ResultsView::Pin(std::int64_t row) {
  if (shownSchedules() == 0) return true;
  if (row < 1 || row > shownSchedules()) row = 1;
  const std::int64_t stored = StoreRow(row);
  // Tested before the limit, so pinning a pinned schedule again succeeds even when all three
  // places are taken.
  if (IsPinned(stored)) return true;
  if (pins_.size() >= kMostPins) return false;
  pins_.push_back(stored);
  pinnedRows_.push_back(row);
  return true;
}

void ResultsView::Unpin(std::int64_t storeRow) {
  const auto at = std::find(pins_.begin(), pins_.end(), storeRow);
  if (at == pins_.end()) return;
  // pins_ and pinnedRows_ run in parallel. This erase comes first because it needs `at`, which
  // erasing from pins_ makes invalid.
  pinnedRows_.erase(pinnedRows_.begin() + (at - pins_.begin()));
  pins_.erase(at);
}

void ResultsView::LocatePins() {
  // In found order, unfiltered, a row is shown where it is stored.
  if (fixes_.empty() && rows_.size() == 0) {
    pinnedRows_ = pins_;
    return;
  }
  // Zero marks a pin as not shown until the pass finds it. With pins 7 and 3 and shown store rows
  // 3, 9, 7, the result is 3 and 1. The pass ends once every pin is found, but a pin the fixes
  // leave out makes it read every shown row.
  pinnedRows_.assign(pins_.size(), 0);
  std::size_t left = pins_.size();
  const std::int64_t shown = shownSchedules();
  for (std::int64_t row = 1; row <= shown && left > 0; ++row) {
    const std::int64_t stored = StoreRow(row);
    for (std::size_t i = 0; i < pins_.size(); ++i) {
      if (pins_[i] != stored) continue;
      pinnedRows_[i] = row;
      --left;
    }
  }
}

std::vector<CalendarExam> ResultsView::StoredExams(std::int64_t storeRow) const {
  return dorvena::ExamsOf(store_, storeRow);
}

DateFix ResultsView::FixOf(int column, std::int64_t row) const {
  // The row must be a shown one, since StoreRow hands back any other number unchanged.
  return OnFirstListing({column, store_.Choice(column, StoreRow(row))}, store_.candidateDates());
}

std::int64_t ResultsView::shownSchedules() const {
  return fixes_.empty() ? store_.ScheduleCount() : shown_.size();
}

std::vector<CalendarExam> ResultsView::ExamsOf(std::int64_t row) const {
  if (store_.ScheduleCount() == 0 ||
      store_.candidateDates().size() < static_cast<std::size_t>(store_.ColumnCount())) {
    throw Exception(TranslatedText("ResultsView", "Nincs exportálható megoldás"));
  }
  if (shownSchedules() == 0) {
    throw Exception(TranslatedText("ResultsView", "Nincs exportálható megoldás"));
  }
  if (row < 1 || row > shownSchedules()) row = 1;
  // A calendar file must hold at least one event.
  if (store_.ColumnCount() == 0) {
    throw Exception(TranslatedText("ResultsView", "A megoldásban nincs vizsga"));
  }
  return dorvena::ExamsOf(store_, StoreRow(row));
}

std::string ResultsView::RetakeNote(std::int64_t row) const {
  const std::vector<std::vector<DaySerial>>& dates = store_.candidateDates();
  const std::vector<int>& prepDays = store_.prepDays();
  if (shownSchedules() == 0 || dates.size() < static_cast<std::size_t>(store_.ColumnCount())) {
    return {};
  }
  if (row < 1 || row > shownSchedules()) row = 1;
  const std::int64_t stored = StoreRow(row);
  std::string without;
  for (int k = 0; k < store_.ColumnCount(); ++k) {
    const int prep = OrderSettings::PrepDaysIn(prepDays, k);
    // Choices count from 1 and the date lists from 0: choice 2 reads dates[k][1].
    if (LeavesRetake(dates[k][store_.Choice(k, stored) - 1], dates[k], prep)) continue;
    if (!without.empty()) without += ", ";
    without += store_.Name(k);
  }
  if (without.empty()) {
    return FillIn(TranslatedText("ResultsView",
                                 "%1. megoldás – minden tantárgyból marad ismétlési lehetőség"),
                  {IntToStr(row)});
  }
  return FillIn(TranslatedText("ResultsView", "%1. megoldás – ismétlési lehetőség nélkül: %2"),
                {IntToStr(row), without});
}

void ResultsView::Export(std::int64_t row, const std::string& fileName,
                         const std::string& planFileName) const {
  // Checked before the replacement file is set up, so a refused name is left alone. ExamsOf may
  // still throw below, and then Commit is not reached.
  RefuseOutputOverPlan(planFileName, fileName);
  // Replaced whole, as the command line's --ics does.
  FileReplacement file(fileName);
  WriteCalendarFile(file.writePath(), ExamsOf(row), CalendarStampNow());
  file.Commit();
}

}  // namespace dorvena
