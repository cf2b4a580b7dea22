#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "search/search_tuning.h"

namespace dorvena {

class Plan;

// Whose preparation days a pair of exams has to leave free between them.
enum class PrepDaysRule : std::uint8_t {
  // The later-listed subject's, on both sides of its exam; the first
  // subject's never count. The program's rule from the start.
  ListOrder,
  // The days before each exam: the subject examined later in time needs its
  // own. The schedules then do not depend on the order of the subjects.
  BeforeEachExam,
};

// What the enumeration tells its caller, in the order it finds things.
class SearchReports {
 public:
  virtual ~SearchReports() = default;
  // Schedule `number` (the pass number); choice[k - 1] is the 1-based position
  // of subject k's date in its candidate list.
  virtual void Schedule(std::int64_t number, std::span<const int> choice) = 0;
  // Schedules number, number + 1, ... that differ only in the last subject:
  // choice with its last position set to each of lastPositions in turn.
  // Returns how many were reported: after one, once stop holds true, the rest
  // are not. Reports them one by one unless a caller has a faster way.
  virtual std::size_t Schedules(std::int64_t number, std::span<int> choice,
                                std::span<const int> lastPositions,
                                const std::atomic<bool>& stop) {
    std::size_t done = 0;
    for (const int position : lastPositions) {
      choice.back() = position;
      Schedule(number + static_cast<std::int64_t>(done), choice);
      ++done;
      if (stop.load(std::memory_order_relaxed)) break;
    }
    return done;
  }
  // The possibilities ran out in pass `pass`, so pass - 1 schedules were found.
  // Never reported when there are no subjects, nor after a stop.
  virtual void End(std::int64_t pass) = 0;
};

// What the search leaves behind: the last choices (all 0 after an exhausted
// search) and the pass number. After a stop, solutionCounter is the pass that
// was running, one more than the schedules reported.
struct SearchState {
  std::vector<int> choice;  // choice[k - 1] for subject k
  std::int64_t solutionCounter = 0;
  bool solutionFound = false;
  bool stopped = false;
  // The partial schedules the search went through, schedules among them: a
  // measure of its work for the benchmark.
  std::int64_t nodes = 0;
  // Those the scouts went through (see SearchOptions::scouts).
  std::int64_t scoutNodes = 0;
  // The times the solver was asked (see SearchOptions::solver).
  std::int64_t solverCalls = 0;
};

struct SearchOptions {
  // Above this the compatibility tables are not built: each candidate's
  // narrowing of the later subjects is worked out as the search meets it.
  std::size_t tableBudgetBytes = SearchTuning::kTableBudgetBytes;
  // When set, the search looks at it after every schedule and every few
  // milliseconds between, and once it holds true ends without an end report.
  const std::atomic<bool>* stop = nullptr;
  // When set, the search looks at the clock whenever it looks at `stop`
  // between schedules, and once this has passed ends as after a stop.
  std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt;
  // The first pass's number; only a test of the count near a 32-bit
  // boundary starts elsewhere than 1.
  std::int64_t firstPass = 1;
  // Only tests turn off the spacing and matching bounds, to have a search
  // that runs long enough to be stopped.
  bool bounds = true;
  // The nodes a search goes through before it starts taking later subjects'
  // dates out ahead of time, which a short search would pay more for than it
  // saves. Tests start it at once.
  std::int64_t pruneAfterNodes = SearchTuning::kPruneAfterNodes;
  // Threads that work out, ahead of the search, which subtrees have no schedule, so that the
  // search skips them; it still finds every schedule itself, in order. Negative: one fewer than
  // the processors, at most three. They start after scoutAfterNodes nodes and end once a third
  // of the subtrees they work out have a schedule.
  int scouts = -1;
  std::int64_t scoutAfterNodes = SearchTuning::kScoutAfterNodes;
  // Only tests set these: the depth of the subtrees the scouts work out (0: the search chooses),
  // and whether the search waits for the scouts to go through them all before it goes on, so
  // that it meets everything they found.
  int scoutDepth = 0;
  bool scoutsFirst = false;
  // Above this even the domains are not kept as sets: each later subject's
  // candidates are counted as the choices rule them out.
  std::size_t domainBudgetBytes = SearchTuning::kDomainBudgetBytes;
  // Which exams are far enough apart; every technique, bound and scout of
  // the search follows it, and the order found stays that of the list.
  PrepDaysRule rule = PrepDaysRule::ListOrder;
  // Whether a CDCL solver is asked, once a subtree has taken solverAfterNodes nodes without a
  // schedule, if any schedule lies below it; on "no" the subtree is skipped. It finds nothing the
  // search would not. Off unless asked for: on the benchmark's dense plans it proved no subtree
  // empty within its conflicts that the search had not ended sooner. Tests ask it from the
  // first node (0).
  bool solver = false;
  std::int64_t solverAfterNodes = SearchTuning::kSolverAfterNodes;
  // What the solver may hold; past it the search goes on alone.
  std::size_t solverBudgetBytes = SearchTuning::kSolverBudgetBytes;
};

// A date inside the search: whole days since 30 December 1899. The calendar's
// years 1..9999 give [-693593, 2958465], so a difference of two never leaves
// 32 bits either.
using SearchDay = std::int32_t;

// May a subject listed later take day `later` while one listed earlier holds
// `earlier`? Each comes with its preparation days. In list order only the
// later-listed subject's count, on both sides: |later - earlier| >= its days.
// Before each exam the subject examined second in time needs its own, and
// one day takes two exams only when neither needs any. Either way the days
// too close to an exam form one stretch around it, from the earlier-listed
// subject's days before it to the later one's after it, which the search's
// ranges and bounds rely on: a change here must change them too.
constexpr bool Compatible(SearchDay later, int laterDays, SearchDay earlier, int earlierDays,
                          PrepDaysRule rule) {
  const std::int64_t gap = std::int64_t{later} - earlier;
  if (rule == PrepDaysRule::ListOrder) return (gap < 0 ? -gap : gap) >= laterDays;
  if (gap > 0) return gap >= laterDays;
  if (gap < 0) return -gap >= earlierDays;
  return laterDays <= 0 && earlierDays <= 0;
}

// Every schedule of subjects 1..subjectCount of the plan's tables, in
// lexicographic order of the choice tuples.
void RunSearch(const Plan& plan, int subjectCount, SearchState& state, SearchReports& reports,
               const SearchOptions& options = {});

}  // namespace dorvena
