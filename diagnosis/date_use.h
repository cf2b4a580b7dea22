#pragma once

#include <vector>

#include "platform/runtime/dates.h"

namespace dorvena {

class Checker;

// Days of one subject, in the order of its list, each once.
struct SubjectDays {
  int subject = 0;
  std::vector<DaySerial> days;
};

// Which candidate days the schedules of a plan with a schedule use.
struct DateUse {
  std::vector<SubjectDays> unused;  // in no schedule
  // In every schedule, where the subject has other days (which are unused).
  std::vector<SubjectDays> inEvery;
  // False when the time ran out first: unused holds what was found by then,
  // inEvery only subjects whose every day was decided.
  bool checked = false;
};

// For subjects 1..subjectCount of the checker's plan, which has the schedule
// witness (each subject's day in it). Each day is tried by the search with
// the subject fixed to it; a schedule found shows every day it takes in use.
DateUse FindDateUse(const Checker& checker, int subjectCount,
                    const std::vector<DaySerial>& witness);

}  // namespace dorvena
