#include "ui/results_view.h"

#include "planfile/planfile.h"
#include "platform/runtime/errors.h"
#include "search/results_store.h"

namespace dorvena {

void ResultsView::setOrder(ScheduleOrder order) {
  order_ = order;
  rows_.clear();
  // A store Generate did not fill has no dates to order by.
  if (order != ScheduleOrder::Found &&
      store_.candidateDates().size() >= static_cast<std::size_t>(store_.ColumnCount())) {
    rows_ = OrderSchedules(store_, store_.candidateDates(), order);
  }
}

void ResultsView::Clear() {
  order_ = ScheduleOrder::Found;
  rows_.clear();
  rows_.shrink_to_fit();
}

std::vector<CalendarExam> ResultsView::ExamsOf(int row) const {
  if (store_.ScheduleCount() == 0 ||
      store_.candidateDates().size() < static_cast<std::size_t>(store_.ColumnCount())) {
    throw Exception(TranslatedText("ResultsView", "Nincs exportálható megoldás"));
  }
  if (row < 1 || row > store_.ScheduleCount()) row = 1;
  const int storeRow = StoreRow(row);
  const auto& dates = store_.candidateDates();
  std::vector<CalendarExam> exams;
  for (int k = 0; k < store_.ColumnCount(); ++k) {
    exams.push_back({store_.Cell(k, 0), dates[k][store_.Choice(k, storeRow) - 1]});
  }
  // A calendar file must hold at least one event.
  if (exams.empty()) throw Exception(TranslatedText("ResultsView", "A megoldásban nincs vizsga"));
  return exams;
}

void ResultsView::Export(int row, const std::string& fileName,
                         const std::string& planFileName) const {
  RefuseOutputOverPlan(planFileName, fileName);
  WriteCalendarFile(fileName, ExamsOf(row), CalendarStampNow());
}

}  // namespace dorvena
