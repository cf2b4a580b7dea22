#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "icalendar/icalendar.h"
#include "printing/print_table.h"

namespace dorvena {

class ResultsStore;

// The most schedules a printed table holds: some 250 pages.
inline constexpr std::int64_t kMostPrintedSchedules = 10000;

// Schedule `number` for a student's wall: its exams by date (a day's exams
// in subject order), each with the subject, the date with its weekday, and
// the days since the exam before.
PrintTable SchedulePrint(const std::vector<CalendarExam>& exams, std::int64_t number);

// The first schedules as the results table shows them: storeRows[i] is the
// store's row shown as row i + 1, its cells the grid's date texts.
PrintTable ScheduleTablePrint(const ResultsStore& results,
                              const std::vector<std::int64_t>& storeRows);

// What a page's heading says besides the title.
struct PrintContext {
  std::string planFileName;             // empty: the plan was never saved
  std::string orderName;                // as the order selector names it
  std::vector<std::string> fixedDates;  // "Fizika: 2027. 01. 14.", as the fix bar shows them
};

// The heading's lines: the plan file's name, the order, and the dates fixed
// by hand when there are any.
std::vector<std::string> PrintHeading(const PrintContext& context);

// Writes a PDF file's bytes under a hidden name and renames it over path once
// whole; refuses a path that is the plan file. Throws EInOutError as the
// other files do.
void SavePdfFile(const std::string& path, const std::string& bytes,
                 const std::string& planFileName = {});

}  // namespace dorvena
