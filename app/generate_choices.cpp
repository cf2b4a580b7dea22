#include "app/generate_choices.h"

#include <cstdio>

#include "diagnosis/diagnosis.h"
#include "icalendar/icalendar.h"
#include "plan/plan.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/integers.h"
#include "search/results_store.h"
#include "search/schedule_lines.h"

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

void WriteChosenOutputs(const GenerateArguments& arguments, const ResultsStore& results) {
  if (arguments.order == ScheduleOrder::Found && arguments.calendarRow == 0) return;
  const RowOrder rows =
      OrderSchedules(results, results.candidateDates(), arguments.order, &results.memoryBudget());
  if (arguments.order != ScheduleOrder::Found && rows.size() > 0) {
    WriteOrderedOutput(arguments.output, results, rows);
  }
  if (arguments.calendarRow != 0) {
    if (arguments.calendarRow > rows.size()) {
      throw Exception("There is no schedule " + IntToStr(arguments.calendarRow));
    }
    // A calendar file must hold at least one event.
    if (results.ColumnCount() == 0) throw Exception("Schedule 1 has no exams");
    WriteCalendarFile(arguments.calendarFile, ExamsOf(results, rows[arguments.calendarRow - 1]),
                      CalendarStampNow());
  }
}

}  // namespace dorvena
