#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/dates.h"

namespace dorvena {

class DateCounts;
class Plan;

// A subject as the overview shows it: its name and its candidate days, the
// current subject's as the calendar has them now.
struct OverviewSubject {
  std::string name;
  std::vector<DaySerial> dates;
};

// The subjects of the selector's entries, slot 1 first: the current one's
// days from the working list, the others' as committed.
std::vector<OverviewSubject> OverviewSubjectsOf(const Plan& plan,
                                                const std::vector<std::string>& names);

// How many schedules of a Generate took each date: counts[k][j] for subject
// k + 1's date dates[k][j] of that run, over `schedules` schedules. A stopped
// run counted only the schedules it found.
struct ScheduleDateCounts {
  std::vector<std::string> names;
  std::vector<std::vector<DaySerial>> dates;
  std::vector<std::vector<std::int64_t>> counts;
  std::int64_t schedules = 0;
  bool complete = false;
};

// A copy of a Generate's counts over the subjects `names`, for the overview
// to show while the plan changes and other runs count; complete unless the
// run was stopped.
ScheduleDateCounts CountsOfRun(const DateCounts& counts, std::vector<std::string> names,
                               bool complete);

struct OverviewChip {
  int subject = 0;  // slot, from 1
  std::string name;
  // Set only for a date the last Generate ran over, for this subject.
  std::optional<std::int64_t> count;
  // No schedule of a run that went to its end takes the date.
  bool struck = false;
  // The date is the subject's in the schedule the results window selects.
  bool outlined = false;
  friend bool operator==(const OverviewChip&, const OverviewChip&) = default;
};

// What a reader hears for a chip: "Ökológia (0 megoldás)", "Fizika (kijelölt)".
std::string OverviewChipName(const OverviewChip& chip);

struct OverviewDay {
  DaySerial date = 0;
  int day = 0;           // of its month, 1 to 31
  bool inMonth = false;  // the weeks' days before and after the month are not
  bool weekend = false;
  bool today = false;
  std::vector<OverviewChip> chips;  // in slot order; none outside the month
  // "2027. január 13., szerda: Lineáris algebra (48 megoldás), Ökológia (0 megoldás)"
  std::string accessibleName;
};

// One month of the overview, in weeks from Monday: six of them, so that
// every month's grid has the same size.
struct OverviewMonth {
  int year = 0;
  int month = 0;
  std::string title;  // "2027. január"
  std::array<OverviewDay, 42> days;
  // Under the calendar after a stopped Generate: "az első 12 megoldás alapján".
  std::string countNote;
};

// The month of the earliest date of any subject; today's when none has one.
CivilDate FirstOverviewMonth(const std::vector<OverviewSubject>& subjects, DaySerial today);

// The month as the overview shows it. counts, when given, are the last
// Generate's; outlined, when given, holds the selected schedule's date for
// each slot from 1 (outlined[k - 1]).
OverviewMonth LayOutOverview(const std::vector<OverviewSubject>& subjects, int year, int month,
                             DaySerial today, const ScheduleDateCounts* counts = nullptr,
                             const std::vector<DaySerial>* outlined = nullptr);

}  // namespace dorvena
