#include "search/search.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "plan/plan.h"
#include "platform/runtime/assertions.h"
// The search's parts, one technique each, are headers of this one translation
// unit in an unnamed namespace, as when they were one file: local to it, they
// are inlined as freely.
#include "search/bitset_search.h"
#include "search/bounds.h"
#include "search/dead_ends.h"
#include "search/domains.h"
#include "search/early_pruning.h"
#include "search/matching_bound.h"
#include "search/pairwise_bounds.h"
#include "search/pairwise_search.h"
#include "search/sat_oracle.h"
#include "search/scouts.h"
#include "search/search_context.h"
#include "search/spacing_bound.h"

namespace dorvena {

namespace {

Problem ReadProblem(const Plan& plan, int n, PrepDaysRule rule) {
  Problem problem;
  problem.subjectCount = n;
  problem.rule = rule;
  problem.dates.resize(n);
  problem.prepDays.resize(n);
  for (int k = 0; k < n; ++k) {
    static_assert(std::is_same_v<DaySerial, SearchDay>);
    problem.dates[k] = plan.candidateDates(k + 1);
    // The calendar's years, on which Compatible's 64-bit difference and the
    // ranges' 32-bit ends rest.
    for (const SearchDay d : problem.dates[k]) DORVENA_ASSERT(d >= -693593 && d <= 2958465);
    problem.prepDays[k] = plan.prepDays(k + 1);
  }
  return problem;
}

// What a bitset search needs, in bytes: the rows of the tables, and the rest.
struct Footprint {
  double rows = 0;
  double rest = 0;
};

Footprint FootprintOf(const Problem& problem, std::size_t distinct) {
  double maxC = 0;
  std::vector<int> days;
  for (int k = 0; k < problem.subjectCount; ++k) {
    maxC = std::max(maxC, static_cast<double>(problem.dates[k].size()));
    if (problem.prepDays[k] > 0) days.push_back(problem.prepDays[k]);
  }
  // Before each exam a subject with days <= 0 beside one with more keeps
  // the exam's own day free, a spacing of 1 that may be extra.
  if (problem.rule == PrepDaysRule::BeforeEachExam && !days.empty()) days.push_back(1);
  std::sort(days.begin(), days.end());
  const double kinds = static_cast<double>(std::unique(days.begin(), days.end()) - days.begin());
  const double n = problem.subjectCount;
  const double bytes = static_cast<double>((distinct + 63) / 64 * sizeof(Word));
  const double dates = static_cast<double>(distinct);
  // The rest: domains, positions, the ranges, the candidates' ranks and the
  // spacing test's steps.
  return {n * maxC * n * bytes, (n + 1) * n * bytes + n * maxC * sizeof(int) +
                                    2 * kinds * dates * sizeof(int) + n * dates * sizeof(int) +
                                    n * n / 2 * sizeof(PackStep)};
}

template <bool HasTables>
void SearchBitsets(const Problem& problem, const std::vector<SearchDay>& distinct,
                   Reporter& reporter, const SearchOptions& options) {
  if (distinct.size() <= 64) {
    BitsetSearch<1, HasTables>(problem, distinct, reporter, options).Run();
  } else {
    BitsetSearch<0, HasTables>(problem, distinct, reporter, options).Run();
  }
}

void Search(const Problem& problem, Reporter& reporter, const SearchOptions& options) {
  // A subject without a candidate leaves nothing to search, however large the rest.
  for (const auto& dates : problem.dates) {
    if (dates.empty()) return;
  }
  std::vector<SearchDay> distinct;
  std::size_t total = 0;
  for (const auto& dates : problem.dates) total += dates.size();
  distinct.reserve(total);
  for (const auto& dates : problem.dates)
    distinct.insert(distinct.end(), dates.begin(), dates.end());
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  const Footprint need = FootprintOf(problem, distinct.size());
  SearchOptions chosen = options;
  // Each scout has the rest of its own; the tables it shares.
  if (need.rest * (chosen.scouts < 0 ? SearchTuning::kMaxScouts : chosen.scouts) >
      static_cast<double>(SearchTuning::kScoutBudgetBytes))
    chosen.scouts = 0;
  if (need.rest > static_cast<double>(chosen.domainBudgetBytes)) {
    PairwiseSearch(problem, distinct, reporter, chosen).Run();
  } else if (need.rows + need.rest <= static_cast<double>(chosen.tableBudgetBytes)) {
    SearchBitsets<true>(problem, distinct, reporter, chosen);
  } else {
    SearchBitsets<false>(problem, distinct, reporter, chosen);
  }
}

}  // namespace

void RunSearch(const Plan& plan, int subjectCount, SearchState& state, SearchReports& reports,
               const SearchOptions& options) {
  const int n = std::max(subjectCount, 0);
  const Problem problem = ReadProblem(plan, n, options.rule);
  Reporter reporter(n, reports, options.stop, options.firstPass);
  bool stopped = false;
  try {
    reporter.CheckStop();
    if (n == 0) {
      reporter.Schedule();
    } else {
      Search(problem, reporter, options);
    }
  } catch (const StopRequested&) {
    stopped = true;
  }
  reporter.Finish(state, stopped);
}

}  // namespace dorvena
