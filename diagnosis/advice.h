#pragma once

#include <vector>

#include "platform/runtime/dates.h"

namespace dorvena {

class Checker;
class Plan;

// A stretch of days a subject could take: first..last, either end open. An
// open end reaches the calendar's first or last day (1 January 1, 31 December
// 9999), which first or last then holds.
struct DayStretch {
  bool openStart = false;  // "on or before last"
  bool openEnd = false;    // "on or after first"
  DaySerial first = 0;
  DaySerial last = 0;
};

// One change to a subject of the plan.
struct PlanChange {
  enum class Kind { AddDay, LowerPrepDays, RemoveDay };
  Kind kind = Kind::AddDay;
  int subject = 0;
  DaySerial day = 0;    // AddDay, RemoveDay
  int prepDays = 0;     // LowerPrepDays: the new count
  int oldPrepDays = 0;  // LowerPrepDays: the count it replaces
  // AddDay: every day of it would do as well; day lies in it.
  DayStretch stretch;
};

// What one press of Apply does: one change, or several made together.
struct Offer {
  std::vector<PlanChange> changes;
};

// Changes that give the plan a schedule, each confirmed by the search on the
// whole plan with it applied.
struct Advice {
  // Each gives a schedule alone; with together, the one offer holds changes
  // that give one only all at once, none of which can be left out.
  std::vector<Offer> offers;
  bool together = false;
  // Every single change was looked at: no single offer means none would do.
  bool singleChangesChecked = false;
  // The time ran out before changes together were found.
  bool timeRanOut = false;
  // Changes together were looked for, but those found were too many.
  bool tooManyTogether = false;
};

// At most this many offers are kept, this many days for one subject, and
// this many changes made together: more would not be advice one follows.
inline constexpr std::size_t kOffersAtMost = 20;
inline constexpr std::size_t kDayOffersPerSubject = 2;
inline constexpr std::size_t kChangesTogetherAtMost = 20;

// Advice for subjects 1..subjectCount of the checker's plan, which has no
// schedule. A change can help only a subject in every set of subjects known
// to block (blockingSets), so only those are looked at for a single change.
// defaultDay is offered when no subject has a day to offer one near.
Advice FindAdvice(const Checker& checker, int subjectCount,
                  const std::vector<std::vector<int>>& blockingSets, DaySerial defaultDay);

// Makes the offer's changes in the committed tables: a day goes after the
// subject's others (unless it has it already), a removed day goes wherever
// it is, the order of the rest kept.
void ApplyOffer(Plan& plan, const Offer& offer);

}  // namespace dorvena
