#pragma once

#include <cstdint>
#include <vector>

#include "icalendar/icalendar.h"

namespace dorvena {

class ResultsStore;

// Schedule `row` of the store as exams: each subject's name and its date.
// The store must hold the row and the candidate dates.
std::vector<CalendarExam> ExamsOf(const ResultsStore& results, std::int64_t row);

}  // namespace dorvena
