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

// What the enumeration tells its caller, in the order it finds things.
class SearchReports {
 public:
  virtual ~SearchReports() = default;
  // Schedule `number` (the pass number); choice[k - 1] is the 1-based position
  // of subject k's date in its candidate list.
  virtual void Schedule(std::int64_t number, std::span<const int> choice) = 0;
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
};

// A date inside the search: whole days since 30 December 1899. The calendar's
// years 1..9999 give [-693593, 2958465], so a difference of two never leaves
// 32 bits either.
using SearchDay = std::int32_t;

// May subject i (the later one) take date d while an earlier subject holds e?
// Only the later subject's preparation days count: d >= e + p or d <= e - p,
// which is |d - e| >= p whichever date comes first in time; the search's
// bounds rely on exactly that, so a change here must change them too.
constexpr bool Compatible(SearchDay d, SearchDay e, int prepDays) {
  const std::int64_t gap = std::int64_t{d} - e;
  return (gap < 0 ? -gap : gap) >= prepDays;
}

// Every schedule of subjects 1..subjectCount of the plan's tables, in
// lexicographic order of the choice tuples.
void RunSearch(const Plan& plan, int subjectCount, SearchState& state, SearchReports& reports,
               const SearchOptions& options = {});

}  // namespace dorvena
