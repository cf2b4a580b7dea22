#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "plan/plan.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/spelled_dates.h"

namespace dorvena {

inline constexpr std::string_view kMarkedCaption = "Vizsga";

// The month the year and month selectors show: year 2003 + year index, month
// month index + 1. A selector without a selection has index -1, hence the
// year 2002 or the month 0, which no date has.
struct ShownMonth {
  int yearIndex;
  int monthIndex;
  static constexpr int kFirstYear = 2003;
  int year() const { return kFirstYear + yearIndex; }
  int month() const { return monthIndex + 1; }
};

// Throws EConvertError("Invalid argument to date encode") for a month or day
// that does not exist.
DaySerial ShownDate(ShownMonth shown, int day);

// Whether the month of `date` has a 31st, which decides whether the day-31
// button is used.
bool HasDay31(DaySerial date);

// The button of dayButtons[column][row], column 1..6 and row 1..5, stands for
// this day; day31Button for 31.
constexpr int DayNumber(int column, int row) { return (row - 1) * 6 + column; }

// The day an arrow key moves the focus to from day's button, as the buttons
// lie: rows of six, and day 31 under the fifth row's third and fourth days.
// At an edge, with nothing that way, day itself.
enum class Arrow { Left, Right, Up, Down };
int DayToward(int day, Arrow arrow);

struct DayCell {
  std::string caption;  // the date text, "Vizsga", or empty for a missing day
  bool enabled;
  friend bool operator==(const DayCell&, const DayCell&) = default;
};

// Gives every button its cell, column by column and within a column
// row by row, then day 31. A date that fails stops it at that button: the
// buttons before it keep what they were given.
void RefreshCalendar(const Plan& plan, ShownMonth shown, const FormatSettings& settings,
                     const std::function<void(int day, const DayCell& cell)>& apply);

// What a screen reader says for a day button, whatever its caption shows,
// in our own language: "2005. március 24.", "2005. március 24., vizsga", or
// for a day the month does not have "2003. február 30. – nincs ilyen nap".
// Without a month, only "30. nap".
std::string DayName(ShownMonth shown, int day, bool marked);

// A day button's tooltip, its full date and weekday: "2027. június 24.,
// csütörtök"; empty for a day the month does not have.
std::string DayToolTip(ShownMonth shown, int day);

// A click on a day: a button showing its date text marks the day, one showing
// "Vizsga" unmarks it. Returns the button's new caption; fails before any
// change when the shown month has no such date.
std::string ClickDay(Plan& plan, ShownMonth shown, int day, std::string_view caption,
                     const FormatSettings& settings);
// Whether that click unmarks; the same failure.
bool ClickUnmarks(ShownMonth shown, int day, std::string_view caption,
                  const FormatSettings& settings);

}  // namespace dorvena
