#pragma once

#include <array>
#include <string>

namespace dorvena {

// Dates spelled out in our own language, for people rather than files.

// A month's name, 1 to 12.
std::string MonthName(int month);
// "2027. június 24., csütörtök"; empty for a date that does not exist.
std::string DateWithWeekday(int year, int month, int day);
// The weekdays' letters over a week's columns, Monday first: "H" ... "V".
std::array<std::string, 7> WeekdayLetters();

}  // namespace dorvena
