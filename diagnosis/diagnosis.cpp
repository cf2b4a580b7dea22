#include "diagnosis/diagnosis.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>

#include "plan/plan.h"
#include "results/memory_budget.h"
#include "search/search.h"

namespace dorvena {

namespace {

using SteadyClock = std::chrono::steady_clock;
// A day serial as a whole number, so that a day plus preparation days of any
// size is exact.
using Day = std::int64_t;

Day ToDay(DaySerial serial) { return static_cast<Day>(serial); }
DaySerial ToSerial(Day day) { return static_cast<DaySerial>(day); }
Day FirstDay() { return ToDay(EncodeDate(1, 1, 1)); }
Day LastDay() { return ToDay(EncodeDate(9999, 12, 31)); }

struct FirstSchedule {};

// Ends the search at its first schedule.
class StopAtFirst final : public SearchReports {
 public:
  void Schedule(std::int64_t, std::span<const int>) override { throw FirstSchedule{}; }
  void End(std::int64_t) override {}
};

// A change to the last subject of a set while it is checked.
struct LastSubjectChange {
  std::optional<Day> onlyDay;
  std::optional<int> prepDays;
};

// Runs the checks, each a search stopped at its first schedule, against one
// deadline, which the search keeps too.
class Checker {
 public:
  Checker(const Plan& plan, SteadyClock::time_point deadline, const std::atomic<bool>* stop,
          MemoryBudget* memory, PrepDaysRule rule)
      : plan_(plan), deadline_(deadline), stop_(stop), memory_(memory), rule_(rule) {}

  PrepDaysRule rule() const { return rule_; }

  bool StopRequested() const { return stop_ != nullptr && stop_->load(std::memory_order_relaxed); }
  bool TimeUp() const { return StopRequested() || SteadyClock::now() >= deadline_; }

  // Is there a schedule of these subjects, kept in list order? Nothing once
  // the time is up.
  std::optional<bool> Placeable(
      const std::vector<int>& subjects, const LastSubjectChange& change = {},
      std::size_t tableBudgetBytes = SearchOptions{}.tableBudgetBytes) const {
    if (TimeUp()) return std::nullopt;
    Plan sub;
    const int n = static_cast<int>(subjects.size());
    for (int i = 0; i < n; ++i) {
      const int k = subjects[i];
      std::vector<DaySerial> dates = plan_.candidateDates(k);
      int prep = plan_.prepDays(k);
      if (i == n - 1) {
        if (change.onlyDay) dates = {ToSerial(*change.onlyDay)};
        if (change.prepDays) prep = *change.prepDays;
      }
      sub.SetCandidateCount(i + 1, static_cast<int>(dates.size()));
      for (std::size_t j = 0; j < dates.size(); ++j) {
        sub.SetCandidateDate(i + 1, static_cast<int>(j) + 1, dates[j]);
      }
      sub.SetPrepDays(i + 1, prep);
    }
    SearchState state;
    StopAtFirst reports;
    SearchOptions options;
    std::optional<MemoryShare> tables;
    if (memory_) {
      tableBudgetBytes = std::min(tableBudgetBytes, memory_->left());
      tables = memory_->Take(tableBudgetBytes);
      if (!tables) tableBudgetBytes = 0;
    }
    options.tableBudgetBytes = tableBudgetBytes;
    options.stop = stop_;
    options.deadline = deadline_;
    options.rule = rule_;
    try {
      RunSearch(sub, n, state, reports, options);
    } catch (const FirstSchedule&) {
      return true;
    }
    if (state.stopped) return std::nullopt;
    return false;
  }

 private:
  const Plan& plan_;
  SteadyClock::time_point deadline_;
  const std::atomic<bool>* stop_;
  MemoryBudget* memory_;
  PrepDaysRule rule_;
};

// A stretch of days before it is held against the calendar's years.
struct Candidate {
  bool openStart = false;
  bool openEnd = false;
  Day first = 0;
  Day last = 0;
};

// Offers of these stretches what lies in the calendar's years and what the
// search confirms at both ends there, and the fewer preparation days when the
// search confirms them too. False when the time ran out first.
bool Offer(const Checker& checker, BlockingSet& set, const std::vector<Candidate>& stretches,
           std::optional<int> fewerPrepDays, std::size_t tableBudgetBytes) {
  std::vector<DayStretch> days;
  for (const Candidate& c : stretches) {
    const Day first = c.openStart ? FirstDay() : std::max(c.first, FirstDay());
    const Day last = c.openEnd ? LastDay() : std::min(c.last, LastDay());
    if (first > last) continue;
    bool confirmed = true;
    for (Day d : {first, last}) {
      const std::optional<bool> placed = checker.Placeable(set.subjects, {d, {}}, tableBudgetBytes);
      if (!placed) return false;
      confirmed = confirmed && *placed;
    }
    if (confirmed) days.push_back({c.openStart, c.openEnd, ToSerial(first), ToSerial(last)});
  }
  int fewer = -1;
  if (fewerPrepDays) {
    const std::optional<bool> placed =
        checker.Placeable(set.subjects, {{}, *fewerPrepDays}, tableBudgetBytes);
    if (!placed) return false;
    if (*placed) fewer = *fewerPrepDays;
  }
  set.days = std::move(days);
  set.fewerPrepDays = fewer;
  set.unblockingWorkedOut = true;
  return true;
}

// A subject's days as far as the pair test needs them.
struct Extent {
  bool any = false;
  DaySerial low = 0;
  DaySerial high = 0;
  int prepDays = 0;
};

Extent ExtentOf(const Plan& plan, int k) {
  Extent extent;
  extent.prepDays = plan.prepDays(k);
  const std::vector<DaySerial> dates = plan.candidateDates(k);
  if (dates.empty()) return extent;
  const auto [low, high] = std::minmax_element(dates.begin(), dates.end());
  return {true, *low, *high, extent.prepDays};
}

// Pairs: every day of the later subject is too close to every day of the
// earlier one. The farthest apart any two of their days are, either way in
// time, is one's latest against the other's earliest, so the extremes decide
// it under either rule.
bool Blocks(const Extent& earlier, const Extent& later, PrepDaysRule rule) {
  if (!earlier.any || !later.any) return false;
  return !Compatible(later.high, later.prepDays, earlier.low, earlier.prepDays, rule) &&
         !Compatible(later.low, later.prepDays, earlier.high, earlier.prepDays, rule);
}

// The pair as it is told: b's days are more than the widest gap. In list
// order b is the later subject. Before each exam the pair is the same either
// way round, and b is the one that would come second across the widest gap:
// its days are more than that gap, as the pair blocks.
BlockingSet BlockingPair(const Extent& a, const Extent& b, int first, int second) {
  BlockingSet pair;
  pair.subjects = {first, second};
  pair.widestGap =
      static_cast<int>(std::max(ToDay(b.high) - ToDay(a.low), ToDay(a.high) - ToDay(b.low)));
  pair.needs = b.prepDays;
  return pair;
}

// Some day of a, the first subject, must be far enough away: at most its
// latest day less the days before it, or at least its earliest plus the
// second subject's days; or those days no more than the widest gap. In list
// order both are the second subject's; before each exam the first one's own
// count before it, and either at least 1. Checking a pair without tables is
// one pass over one subject's days for each of the other's, cheaper than
// building them.
bool FindPairUnblocking(const Checker& checker, const Extent& a, BlockingSet& pair) {
  Day before = pair.needs, after = pair.needs;
  if (checker.rule() == PrepDaysRule::BeforeEachExam) {
    before = std::max(a.prepDays, 1);
    after = std::max(pair.needs, 1);
  }
  return Offer(checker, pair,
               {{true, false, ToDay(a.high) - before, ToDay(a.high) - before},
                {false, true, ToDay(a.low) + after, ToDay(a.low) + after}},
               pair.widestGap, 0);
}

// What single change to the set's last subject would let the set be placed.
// Whether a day d of the last subject fits depends only on which days of the
// others are far enough from it: in list order p or more away, which changes
// only at e - p + 1 and at e + p for each of their days e; before each exam
// e's own days q before it and p after it (each at least 1), which changes
// at e - q + 1 and e + p. One search per stretch in between decides every
// day of it. False when the time ran out first.
bool FindUnblocking(const Checker& checker, const Plan& plan, BlockingSet& set) {
  const int last = set.subjects.back();
  const bool beforeEachExam = checker.rule() == PrepDaysRule::BeforeEachExam;
  const Day p = plan.prepDays(last);
  const Day after = beforeEachExam ? std::max<Day>(p, 1) : p;
  Day from = std::numeric_limits<Day>::max(), high = std::numeric_limits<Day>::min();
  std::vector<Day> starts;
  for (std::size_t i = 0; i + 1 < set.subjects.size(); ++i) {
    const Day before = beforeEachExam ? std::max(plan.prepDays(set.subjects[i]), 1) : p;
    for (DaySerial serial : plan.candidateDates(set.subjects[i])) {
      const Day e = ToDay(serial);
      from = std::min(from, e - before);
      high = std::max(high, e);
      starts.push_back(e - before + 1);
      starts.push_back(e + after);
    }
  }
  // A day far enough from every other day always fits, since the others can
  // be placed; so the stretches at either end of these are open.
  from = std::max(from, FirstDay());
  const Day to = std::min(high + after, LastDay());
  std::vector<Candidate> stretches;
  if (from <= to) {
    starts.push_back(from);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    const auto begin = std::lower_bound(starts.begin(), starts.end(), from);
    const auto end = std::upper_bound(starts.begin(), starts.end(), to);
    for (auto s = begin; s != end; ++s) {
      const Day until = std::next(s) != end ? *std::next(s) - 1 : to;
      const std::optional<bool> placed = checker.Placeable(set.subjects, {*s, {}});
      if (!placed) return false;
      if (!*placed) continue;
      if (!stretches.empty() && stretches.back().last + 1 == *s) {
        stretches.back().last = until;
      } else {
        stretches.push_back({*s == from, false, *s, until});
      }
    }
    if (!stretches.empty() && stretches.back().last == to) stretches.back().openEnd = true;
  }

  // Fewer days only loosen the last subject's tests, so the largest count
  // that fits is found by halving.
  std::optional<int> fewer;
  const std::optional<bool> atZero = checker.Placeable(set.subjects, {{}, 0});
  if (!atZero) return false;
  if (*atZero) {
    int fits = 0, fails = static_cast<int>(p);
    while (fails - fits > 1) {
      const int mid = fits + (fails - fits) / 2;
      const std::optional<bool> placed = checker.Placeable(set.subjects, {{}, mid});
      if (!placed) return false;
      (*placed ? fits : fails) = mid;
    }
    fewer = fits;
  }
  return Offer(checker, set, stretches, fewer, SearchOptions{}.tableBudgetBytes);
}

// The pairs of the plan, the first kReportedAtMost kept and the rest counted.
// False when the time ran out before all were looked at.
bool FindPairs(const Checker& checker, const std::vector<Extent>& extents, Diagnosis& diagnosis) {
  const int n = static_cast<int>(extents.size());
  std::int64_t looked = 0;
  for (int later = 2; later <= n; ++later) {
    for (int earlier = 1; earlier < later; ++earlier) {
      // The clock is read seldom enough to cost nothing against a pair's test.
      if (++looked % 4096 == 0 && checker.TimeUp()) return false;
      const Extent& a = extents[earlier - 1];
      const Extent& b = extents[later - 1];
      if (!Blocks(a, b, checker.rule())) continue;
      if (diagnosis.pairs.size() < kReportedAtMost) {
        const Day bAfter = ToDay(b.high) - ToDay(a.low), aAfter = ToDay(a.high) - ToDay(b.low);
        // On one day the one with days is told; else the one short across the widest gap.
        const bool swap = checker.rule() == PrepDaysRule::BeforeEachExam &&
                          (aAfter > bAfter || (aAfter == bAfter && b.prepDays < a.prepDays));
        diagnosis.pairs.push_back(swap ? BlockingPair(b, a, later, earlier)
                                       : BlockingPair(a, b, earlier, later));
      } else {
        ++diagnosis.morePairs;
      }
    }
  }
  return true;
}

Diagnosis Narrow(const Checker& checker, const Plan& plan, int subjectCount, Diagnosis diagnosis) {
  std::vector<int> set(subjectCount);
  for (int k = 1; k <= subjectCount; ++k) set[k - 1] = k;
  const std::optional<bool> whole = checker.Placeable(set);
  if (!whole) {
    diagnosis.verdict = Diagnosis::Verdict::Undecided;
    return diagnosis;
  }
  if (*whole) return diagnosis;

  // Deletion filter: whatever can go while the rest still cannot be placed
  // goes, so what stays is minimal.
  diagnosis.verdict = Diagnosis::Verdict::Blocked;
  for (int k = 1; k <= subjectCount; ++k) {
    std::vector<int> without;
    std::copy_if(set.begin(), set.end(), std::back_inserter(without),
                 [k](int s) { return s != k; });
    const std::optional<bool> placed = checker.Placeable(without);
    if (!placed) {
      diagnosis.verdict = Diagnosis::Verdict::Undecided;
      diagnosis.sets.emplace_back().subjects = set;
      return diagnosis;
    }
    if (!*placed) set = std::move(without);
  }
  BlockingSet blocking;
  blocking.subjects = set;
  FindUnblocking(checker, plan, blocking);
  diagnosis.sets.push_back(std::move(blocking));
  return diagnosis;
}

}  // namespace

Diagnosis Diagnose(const Plan& plan, int subjectCount, const DiagnosisOptions& options) {
  Diagnosis diagnosis;
  diagnosis.timeLimit = options.timeLimit;
  const Checker checker(plan, SteadyClock::now() + options.timeLimit, options.stop, options.memory,
                        options.rule);

  std::vector<Extent> extents;
  for (int k = 1; k <= subjectCount; ++k) {
    extents.push_back(ExtentOf(plan, k));
    if (extents.back().any) continue;
    if (diagnosis.withoutDays.size() < kReportedAtMost) {
      diagnosis.withoutDays.push_back(k);
    } else {
      ++diagnosis.moreWithoutDays;
    }
  }
  diagnosis.pairsChecked = FindPairs(checker, extents, diagnosis);
  if (!diagnosis.withoutDays.empty() || !diagnosis.pairs.empty()) {
    diagnosis.verdict = Diagnosis::Verdict::Blocked;
    for (BlockingSet& pair : diagnosis.pairs) {
      if (!FindPairUnblocking(checker, extents[pair.subjects.front() - 1], pair)) break;
    }
  } else if (!diagnosis.pairsChecked) {
    diagnosis.verdict = Diagnosis::Verdict::Undecided;
  } else {
    diagnosis = Narrow(checker, plan, subjectCount, std::move(diagnosis));
  }
  diagnosis.stopped = checker.StopRequested();
  return diagnosis;
}

}  // namespace dorvena
