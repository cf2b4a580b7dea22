#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "icalendar/icalendar.h"
#include "platform/runtime/dates.h"

namespace dorvena {

// One exam of a schedule as the timeline draws it.
struct TimelineExam {
  int subject = 0;  // slot, from 1: its colour
  std::string name;
  DaySerial date = 0;
  int prepDays = 0;  // the days before it shaded in its colour
};

// A schedule the timeline draws: its row number in the results table (0
// when the rows shown leave it out) and its exams in subject order.
struct TimelineSchedule {
  std::int64_t number = 0;
  std::vector<TimelineExam> exams;
  bool selected = false;  // the results table's selected one
  bool pinned = false;    // kept for comparing, until its label is clicked
};

// Subject k + 1's exam of `exams` with prepDays[k] days before it (none past
// the list's end).
TimelineSchedule ScheduleOnTimeline(std::int64_t number, const std::vector<CalendarExam>& exams,
                                    const std::vector<int>& prepDays);

struct TimelineDay {
  DaySerial date = 0;
  int day = 0;          // of its month
  std::string weekday;  // "H" ... "V"
  bool weekend = false;
  bool monthStart = false;  // the first day of a month, or of the strip
  std::string monthName;    // its month's: "2027. január"
  bool today = false;
};

// One strip: which exam falls on, and which preparation covers, each day.
struct TimelineRow {
  std::int64_t number = 0;
  std::string label;  // "12.", or "–" for a schedule the rows shown leave out
  bool selected = false;
  bool pinned = false;
  // Per day of the strip: the slots whose exam is that day, and those
  // preparing for one.
  std::vector<std::vector<int>> exams;
  std::vector<std::vector<int>> preparing;
  // The slots whose date differs from the first row's.
  std::vector<int> differing;
  std::vector<TimelineExam> byDate;
};

// The exam period of the drawn schedules, from the first preparation day to
// the last exam, one entry a day.
struct Timeline {
  std::vector<TimelineDay> days;
  std::vector<TimelineRow> rows;
  // The rows carry their labels: there are several, or one is pinned.
  bool labelled = false;
  // A day's tooltip: its date and what falls on it in each row.
  std::vector<std::string> toolTips;
  // "2027. január 4., hétfő: Analízis I; 2027. január 8., péntek: Fizika"
  // for one unpinned schedule; labelled, a line a row, each with its label,
  // what it is and, after the first, where it differs from the first.
  std::string description;
};

// The first schedule first; the others are compared with it. Empty without
// schedules.
Timeline LayOutTimeline(const std::vector<TimelineSchedule>& schedules, DaySerial today);

}  // namespace dorvena
