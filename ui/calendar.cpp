/*
 * Turns a shown month and a plan into the captions, enabled states and spoken names of 31 day
 * buttons, and turns clicks on them back into marks in the plan. Nothing is kept between calls: a
 * click learns from the button's caption whether the day is marked. So the refresh and the click
 * must use the same date settings, or an unmarked day's caption no longer equals its date text and
 * the click unmarks.
 */
#include "ui/calendar.h"

#include <chrono>

#include "platform/runtime/translation.h"

namespace dorvena {

DaySerial ShownDate(ShownMonth shown, int day) {
  return EncodeDate(shown.year(), shown.month(), day);
}

bool HasDay31(DaySerial date) {
  namespace chr = std::chrono;
  const CivilDate civil = DecodeDate(date);
  const chr::year_month_day_last last{
      chr::year{civil.year}, chr::month_day_last{chr::month{static_cast<unsigned>(civil.month)}}};
  return last.day() == chr::day{31};
}

namespace {
DayCell CellFor(const Plan& plan, DaySerial date, const FormatSettings& settings) {
  return {plan.Contains(date) ? std::string(kMarkedCaption) : DateToStr(date, settings), true};
}
}  // namespace

void RefreshCalendar(const Plan& plan, ShownMonth shown, const FormatSettings& settings,
                     const std::function<void(int day, const DayCell& cell)>& apply) {
  const bool february = shown.month() == 2;
  // Column 6 is visited last, so this ends as day 30, or in February as day 24 because 30 is
  // skipped. Either lies in the shown month, which is what HasDay31 needs.
  DaySerial last = 0;
  for (int column = 1; column <= 6; ++column) {
    for (int row = 1; row <= 5; ++row) {
      const int day = DayNumber(column, row);
      if (february && (day > 29 || (day == 29 && !IsLeapYear(shown.year())))) {
        apply(day, {"", false});
        continue;
      }
      last = ShownDate(shown, day);
      apply(day, CellFor(plan, last, settings));
    }
  }
  if (HasDay31(last)) {
    apply(31, CellFor(plan, ShownDate(shown, 31), settings));
  } else {
    apply(31, {"", false});
  }
}

int DayToward(int day, Arrow arrow) {
  // Day 31 is outside the grid, and only Up leaves it: (5 - 1) * 6 + 3 = 27.
  if (day == 31) return arrow == Arrow::Up ? DayNumber(3, 5) : day;
  // The inverse of DayNumber: day 27 gives 26 % 6 + 1 = column 3 and 26 / 6 + 1 = row 5, from
  // where Down leads to 31.
  const int column = (day - 1) % 6 + 1;  // [1, 6]
  const int row = (day - 1) / 6 + 1;     // [1, 5]
  switch (arrow) {
    case Arrow::Left:
      return column > 1 ? day - 1 : day;
    case Arrow::Right:
      return column < 6 ? day + 1 : day;
    case Arrow::Up:
      return row > 1 ? day - 6 : day;
    case Arrow::Down:
      if (row < 5) return day + 6;
      return column == 3 || column == 4 ? 31 : day;
  }
  return day;
}

std::string ClickDay(Plan& plan, ShownMonth shown, int day, std::string_view caption,
                     const FormatSettings& settings) {
  // Encoded before the plan is touched, so a missing date throws with the plan unchanged.
  const DaySerial date = ShownDate(shown, day);
  if (!ClickUnmarks(shown, day, caption, settings)) {
    plan.Mark(date);
    return std::string(kMarkedCaption);
  }
  plan.Unmark(date);
  return DateToStr(date, settings);
}

bool ClickUnmarks(ShownMonth shown, int day, std::string_view caption,
                  const FormatSettings& settings) {
  return caption != DateToStr(ShownDate(shown, day), settings);
}

std::string DayName(ShownMonth shown, int day, bool marked) {
  const std::string number = std::to_string(day);
  // Without a selected month the month is 0, which would index kLengths before its start.
  if (shown.month() < 1 || shown.month() > 12) {
    return FillIn(TranslatedText("Calendar", "%1. nap"), {number});
  }
  const std::string year = std::to_string(shown.year());
  const std::string month = MonthName(shown.month());
  static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The condition counts as 0 or 1: February 2004 gets 28 + 1 = 29 days.
  const int length = kLengths[shown.month() - 1] + (shown.month() == 2 && IsLeapYear(shown.year()));
  if (day > length) {
    return FillIn(TranslatedText("Calendar", "%1. %2 %3. – nincs ilyen nap"),
                  {year, month, number});
  }
  const std::string date = FillIn(TranslatedText("Calendar", "%1. %2 %3."), {year, month, number});
  return marked ? FillIn(TranslatedText("Calendar", "%1, vizsga"), {date}) : date;
}

std::string DayToolTip(ShownMonth shown, int day) {
  if (shown.month() < 1 || shown.month() > 12 || day < 1) return "";
  return DateWithWeekday(shown.year(), shown.month(), day);
}

}  // namespace dorvena
