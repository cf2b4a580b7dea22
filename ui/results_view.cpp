#include "ui/results_view.h"

#include "planfile/planfile.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/integers.h"
#include "search/results_store.h"
#include "search/schedule_lines.h"

namespace dorvena {

void ResultsView::setOrder(ScheduleOrder order) {
  // The old table goes first: the new one may need its memory.
  Clear();
  // A store Generate did not fill has no dates to order by.
  if (order != ScheduleOrder::Found &&
      store_.candidateDates().size() >= static_cast<std::size_t>(store_.ColumnCount())) {
    rows_ = OrderSchedules(store_, store_.candidateDates(), order,
                           {store_.prepDays(), crowdWindow_}, &store_.memoryBudget());
  }
  order_ = order;
}

void ResultsView::Clear() {
  order_ = ScheduleOrder::Found;
  rows_ = {};
}

std::vector<CalendarExam> ResultsView::ExamsOf(std::int64_t row) const {
  if (store_.ScheduleCount() == 0 ||
      store_.candidateDates().size() < static_cast<std::size_t>(store_.ColumnCount())) {
    throw Exception(TranslatedText("ResultsView", "Nincs exportálható megoldás"));
  }
  if (row < 1 || row > store_.ScheduleCount()) row = 1;
  // A calendar file must hold at least one event.
  if (store_.ColumnCount() == 0) {
    throw Exception(TranslatedText("ResultsView", "A megoldásban nincs vizsga"));
  }
  return dorvena::ExamsOf(store_, StoreRow(row));
}

std::string ResultsView::RetakeNote(std::int64_t row) const {
  const std::vector<std::vector<DaySerial>>& dates = store_.candidateDates();
  const std::vector<int>& prepDays = store_.prepDays();
  if (store_.ScheduleCount() == 0 ||
      dates.size() < static_cast<std::size_t>(store_.ColumnCount())) {
    return {};
  }
  if (row < 1 || row > store_.ScheduleCount()) row = 1;
  const std::int64_t stored = StoreRow(row);
  std::string without;
  for (int k = 0; k < store_.ColumnCount(); ++k) {
    const int prep = k < static_cast<int>(prepDays.size()) ? prepDays[k] : 0;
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
  RefuseOutputOverPlan(planFileName, fileName);
  WriteCalendarFile(fileName, ExamsOf(row), CalendarStampNow());
}

}  // namespace dorvena
