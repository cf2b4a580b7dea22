#include "app/generate_choices.h"

#include <cstdio>

#include "diagnosis/diagnosis.h"
#include "icalendar/icalendar.h"
#include "plan/plan.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/integers.h"
#include "search/results_store.h"

namespace dorvena {

int ExplainPlan(const Plan& plan, const std::vector<std::string>& names,
                const FormatSettings& settings) {
  const Diagnosis diagnosis = Diagnose(plan, static_cast<int>(names.size()));
  if (diagnosis.verdict == Diagnosis::Verdict::Placeable) {
    std::printf("%s\n", kScheduleExistsSentence);
    return 0;
  }
  for (const std::string& line : DescribeDiagnosis(diagnosis, names, settings)) {
    std::printf("%s\n", line.c_str());
  }
  return 1;
}

void WriteChosenOutputs(const GenerateArguments& arguments, const Plan& plan,
                        const ResultsStore& results) {
  if (arguments.order == ScheduleOrder::Found && arguments.calendarRow == 0) return;
  const int n = results.ColumnCount();
  std::vector<std::vector<DaySerial>> dates(n);
  for (int k = 0; k < n; ++k) dates[k] = plan.candidateDates(k + 1);
  const std::vector<std::uint32_t> rows = OrderSchedules(results, dates, arguments.order);
  if (arguments.order != ScheduleOrder::Found && !rows.empty()) {
    WriteOrderedOutput(arguments.output, results, rows);
  }
  if (arguments.calendarRow != 0) {
    if (arguments.calendarRow > static_cast<int>(rows.size())) {
      throw Exception("There is no schedule " + IntToStr(arguments.calendarRow));
    }
    // A calendar file must hold at least one event.
    if (n == 0) throw Exception("Schedule 1 has no exams");
    const int row = static_cast<int>(rows[arguments.calendarRow - 1]);
    std::vector<CalendarExam> exams;
    for (int k = 0; k < n; ++k) {
      exams.push_back({results.Cell(k, 0), dates[k][results.Choice(k, row) - 1]});
    }
    WriteCalendarFile(arguments.calendarFile, exams, CalendarStampNow());
  }
}

}  // namespace dorvena
