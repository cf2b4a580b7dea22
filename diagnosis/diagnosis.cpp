#include "diagnosis/diagnosis.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "diagnosis/checker.h"
#include "plan/plan.h"
#include "search/search.h"

namespace dorvena {

namespace {

// A day serial as a whole number, so that a day plus preparation days of any
// size is exact.
using Day = std::int64_t;

Day ToDay(DaySerial serial) { return static_cast<Day>(serial); }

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

Diagnosis Narrow(const Checker& checker, int subjectCount, Diagnosis diagnosis) {
  std::vector<int> set(subjectCount);
  for (int k = 1; k <= subjectCount; ++k) set[k - 1] = k;
  std::vector<DaySerial> witness;
  const std::optional<bool> whole = checker.Placeable(set, {}, &witness);
  if (!whole) {
    diagnosis.verdict = Diagnosis::Verdict::Undecided;
    return diagnosis;
  }
  if (*whole) {
    diagnosis.dates = FindDateUse(checker, subjectCount, witness);
    return diagnosis;
  }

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
  diagnosis.sets.emplace_back().subjects = set;
  return diagnosis;
}

}  // namespace

Diagnosis Diagnose(const Plan& plan, int subjectCount, const DiagnosisOptions& options) {
  Diagnosis diagnosis;
  diagnosis.timeLimit = options.timeLimit;
  const Checker checker(plan, Checker::Clock::now() + options.timeLimit, options.stop,
                        options.memory, options.rule);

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
  } else if (!diagnosis.pairsChecked) {
    diagnosis.verdict = Diagnosis::Verdict::Undecided;
  } else {
    diagnosis = Narrow(checker, subjectCount, std::move(diagnosis));
  }
  if (diagnosis.verdict == Diagnosis::Verdict::Blocked) {
    // A single change can help only a subject that is in every set that blocks.
    std::vector<std::vector<int>> blocking;
    for (int k : diagnosis.withoutDays) blocking.push_back({k});
    for (const BlockingSet& set : diagnosis.pairs) blocking.push_back(set.subjects);
    for (const BlockingSet& set : diagnosis.sets) blocking.push_back(set.subjects);
    diagnosis.advice = FindAdvice(checker, subjectCount, blocking, options.defaultDay);
  }
  diagnosis.stopped = checker.StopRequested();
  return diagnosis;
}

}  // namespace dorvena
