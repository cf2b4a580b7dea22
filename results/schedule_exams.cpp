/*
 * Turns one stored row into named, dated exams in column order; choices count from 1, hence the -
 * 1 indexing the dates.
 */
#include "results/schedule_exams.h"

#include "results/results_store.h"

namespace dorvena {

std::vector<CalendarExam> ExamsOf(const ResultsStore& results, std::int64_t row) {
  const auto& dates = results.candidateDates();
  std::vector<CalendarExam> exams;
  for (int k = 0; k < results.ColumnCount(); ++k) {
    exams.push_back({results.Name(k), dates[k][results.Choice(k, row) - 1]});
  }
  return exams;
}

}  // namespace dorvena
