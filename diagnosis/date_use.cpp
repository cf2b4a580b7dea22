/*
 * Finds, for each subject, the days that occur in no schedule and the day that occurs in all of
 * them. Days seen in a known schedule need no search; any other is tried as the subject's only
 * day, and a schedule found that way marks days for the other subjects too. When time runs out,
 * checked turns false and the loops end.
 */
#include "diagnosis/date_use.h"

#include <algorithm>
#include <optional>
#include <set>

#include "diagnosis/checker.h"
#include "plan/plan.h"

namespace dorvena {

DateUse FindDateUse(const Checker& checker, int subjectCount,
                    const std::vector<DaySerial>& witness) {
  const Plan& plan = checker.plan();
  const std::size_t n = static_cast<std::size_t>(subjectCount);
  std::vector<std::set<DaySerial>> used(n);
  const auto witnessed = [&](const std::vector<DaySerial>& schedule) {
    for (std::size_t i = 0; i < n && i < schedule.size(); ++i) used[i].insert(schedule[i]);
  };
  witnessed(witness);
  DateUse use;
  use.checked = true;
  for (int k = 1; k <= subjectCount && use.checked; ++k) {
    std::vector<DaySerial> days = plan.candidateDates(k);
    std::vector<DaySerial> distinct;
    for (DaySerial d : days) {
      // A day listed twice counts once, so 5, 5 is no choice between days.
      if (std::find(distinct.begin(), distinct.end(), d) == distinct.end()) distinct.push_back(d);
    }
    SubjectDays unused{k, {}};
    bool decided = true;
    for (DaySerial d : distinct) {
      if (used[k - 1].count(d) > 0) continue;
      SubjectOverride only{k, std::vector<DaySerial>{d}, std::nullopt};
      std::vector<DaySerial> schedule;
      const std::optional<bool> placed = checker.PlaceableAll(subjectCount, {&only, 1}, &schedule);
      if (!placed) {
        decided = false;
        use.checked = false;
        break;
      }
      if (*placed) {
        witnessed(schedule);
      } else {
        unused.days.push_back(d);
      }
    }
    // Days already proved unused are kept even if time ran out.
    if (!unused.days.empty()) use.unused.push_back(unused);
    // Every day in use was seen in a schedule, so one alone is in all of them.
    if (decided && distinct.size() > 1 && used[k - 1].size() == 1) {
      // With days 3, 4, 5 and only 4 placeable, 4 goes here.
      use.inEvery.push_back({k, {*used[k - 1].begin()}});
    }
  }
  return use;
}

}  // namespace dorvena
