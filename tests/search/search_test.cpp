#include "search/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "reference/reference_search.h"
#include "reference/workloads.h"
#include "tests/support/search_reports.h"

namespace dorvena {
namespace {

using testing::EndIn;
using testing::March;
using testing::PlanOf;
using testing::Recorder;
using testing::Report;
using testing::Sched;
using testing::Subject;

// With and without the compatibility tables, and without even the domains, each with the pruning of
// later dates from the start (the property tests' plans are too small to reach it otherwise) and
// from its usual node count; then with two scouts from the start, which the search either waits
// for, so that it meets everything they found, or races as it does in use.
SearchOptions Options(std::size_t tableBudget, std::int64_t pruneAfterNodes) {
  SearchOptions options;
  options.tableBudgetBytes = tableBudget;
  options.pruneAfterNodes = pruneAfterNodes;
  options.scouts = 0;
  return options;
}
SearchOptions Pairwise() {
  SearchOptions options = Options(0, 0);
  options.domainBudgetBytes = 0;
  return options;
}
// The solver asked about every subtree from the first node: its "no" skips them, with the levels
// it names as the dead end's.
SearchOptions Asking(std::size_t tableBudget) {
  SearchOptions options = Options(tableBudget, 0);
  options.solver = true;
  options.solverAfterNodes = 0;
  return options;
}
SearchOptions Scouted(std::size_t tableBudget, int depth, bool first) {
  SearchOptions options = Options(tableBudget, 0);
  options.scouts = 2;
  options.scoutAfterNodes = 0;
  options.scoutDepth = depth;
  options.scoutsFirst = first;
  return options;
}
const SearchOptions kBothPaths[] = {
    Options(std::size_t{256} << 20, 0),
    Options(std::size_t{256} << 20, SearchOptions{}.pruneAfterNodes),
    Options(0, 0),
    Options(0, SearchOptions{}.pruneAfterNodes),
    Pairwise(),
    Scouted(std::size_t{256} << 20, 2, true),
    Scouted(0, 3, true),
    Scouted(std::size_t{256} << 20, 3, false),
    Asking(std::size_t{256} << 20),
    Asking(0)};

std::vector<Report> Search(const Plan& plan, int n, SearchState& state,
                           const SearchOptions& options = {}) {
  Recorder recorder;
  RunSearch(plan, n, state, recorder, options);
  return recorder.reports;
}

TEST(Search, ReportsTheSchedulesInOrderThenTheEnd) {
  const DaySerial feb22 = EncodeDate(2003, 2, 22);
  struct Case {
    const char* name;
    std::vector<Subject> subjects;
    std::vector<Report> reports;
  } cases[] = {
      {"7 days each: (1,5) and (10,5) March clash",
       {{{March(1), March(10)}, 7}, {{March(5), March(20)}, 7}},
       {Sched(1, {1, 2}), Sched(2, {2, 2}), EndIn(3)}},
      {"second subject 0 days: every tuple",
       {{{March(1), March(10)}, 7}, {{March(5), March(20)}, 0}},
       {Sched(1, {1, 1}), Sched(2, {1, 2}), Sched(3, {2, 1}), Sched(4, {2, 2}), EndIn(5)}},
      {"the first subject's days never count",
       {{{March(1), March(10)}, 100}, {{March(5), March(20)}, 0}},
       {Sched(1, {1, 1}), Sched(2, {1, 2}), Sched(3, {2, 1}), Sched(4, {2, 2}), EndIn(5)}},
      {"a gap of exactly the days is accepted, after or before",
       {{{March(1)}, 0}, {{March(8), March(7), feb22, EncodeDate(2003, 2, 23)}, 7}},
       {Sched(1, {1, 1}), Sched(2, {1, 3}), EndIn(3)}},
      {"negative days allow the same day",
       {{{March(1)}, 0}, {{March(1)}, -3}},
       {Sched(1, {1, 1}), EndIn(2)}},
      {"one day short is a clash", {{{March(1)}, 0}, {{March(7)}, 7}}, {EndIn(1)}},
      {"a subject with no candidate", {{{March(1), March(20)}, 0}, {{}, 0}}, {EndIn(1)}},
      {"no candidate in the first subject", {{{}, 0}, {{March(1)}, 0}}, {EndIn(1)}},
      {"one subject with three candidates",
       {{{March(3), March(1), March(2)}, 5}},
       {Sched(1, {1}), Sched(2, {2}), Sched(3, {3}), EndIn(4)}},
      {"a date listed twice gives two schedules",
       {{{March(1), March(1)}, 0}, {{March(20)}, 3}},
       {Sched(1, {1, 1}), Sched(2, {2, 1}), EndIn(3)}},
      {"later subjects test against every earlier one",
       {{{March(1)}, 0}, {{March(20)}, 5}, {{March(4), March(17), March(10)}, 5}},
       {Sched(1, {1, 1, 3}), EndIn(2)}},
      {"no subjects: one empty schedule and no end", {}, {Sched(1, {})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Plan plan = PlanOf(c.subjects);
    const int n = static_cast<int>(c.subjects.size());
    for (std::size_t budget : {std::size_t{256} << 20, std::size_t{0}}) {
      SearchState state;
      EXPECT_EQ(Search(plan, n, state, {budget}), c.reports) << "table budget " << budget;
      EXPECT_EQ(state.solutionCounter, c.reports.back().number);
      EXPECT_EQ(state.solutionFound, !c.reports.back().end);
      EXPECT_EQ(state.choice, std::vector<int>(n, 0));
    }
  }
}

// Plans that the search must settle at once on either path, though a plain
// enumeration of them would outlast anyone: a table budget of 0 keeps the
// tables out, as a plan above the real budget does.
TEST(Search, SettlesHopelessPlansAtOnceWithOrWithoutTables) {
  struct Case {
    const char* name;
    Plan plan;
    int n;
  };
  std::vector<Subject> wide(6);
  for (int k = 0; k < 5; ++k) {
    for (int d = 0; d < 400; ++d) wide[k].dates.push_back(March(1) + d);
  }
  const bench::Workload pigeons = bench::W5(60);
  const Case cases[] = {
      {"five subjects of 400 days and a sixth with none", PlanOf(wide), 6},
      {"61 subjects, 60 of them pairwise apart on 59 days", pigeons.plan, 61},
  };
  for (const Case& c : cases) {
    for (std::size_t budget : {std::size_t{256} << 20, std::size_t{0}}) {
      SearchState state;
      EXPECT_EQ(Search(c.plan, c.n, state, {budget}), std::vector<Report>{EndIn(1)})
          << c.name << ", table budget " << budget;
      EXPECT_EQ(state.choice, std::vector<int>(c.n, 0));
      EXPECT_EQ(state.solutionCounter, 1);
    }
  }
}

TEST(Search, TestsPairByPairWhereEvenTheDomainsWouldNotFit) {
  // 6000 subjects: a domain per subject and depth would take far more than
  // the plan, so each pair is tested as it comes.
  const int n = 6000;
  std::vector<Subject> subjects(n, {{March(1)}, 0});
  subjects[n - 2].dates = {March(2), March(1)};
  subjects[n - 1] = {{March(1), March(2), March(4)}, 2};
  const Plan plan = PlanOf(subjects);
  Recorder expected;
  SearchState expectedState;
  reference::RunSearch(plan, n, expectedState, expected);
  ASSERT_EQ(expected.reports.size(), 3u);  // the last on March 4 either way, then the end
  SearchState state;
  EXPECT_EQ(Search(plan, n, state), expected.reports);
  EXPECT_EQ(state.choice, expectedState.choice);
}

// Subjects with two days of their own each, and a last one too close to both
// days of the first: no schedule, which the first choice shows, as it leaves
// the last subject no date. With a thousand subjects the domains pass their
// budget; the small plan is sent past it.
TEST(Search, WithoutTheDomainsAChoiceThatLeavesALaterSubjectNoDateIsDropped) {
  for (const int n : {1000, 40}) {
    SCOPED_TRACE(n);
    std::vector<Subject> subjects;
    for (int k = 1; k < n; ++k) subjects.push_back({{March(1) + 3 * k, March(1) + 3 * k + 1}, 1});
    subjects.push_back({{March(1) + 3, March(1) + 4}, 2});
    SearchOptions options;
    if (n < 1000) options.domainBudgetBytes = 0;
    // The spacing bound would see it before the first choice.
    options.bounds = false;
    // Without the check the search goes through 2^(n - 1) choices.
    options.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    SearchState state;
    EXPECT_EQ(Search(PlanOf(subjects), n, state, options), std::vector<Report>{EndIn(1)});
    ASSERT_FALSE(state.stopped) << "the search did not end";
    EXPECT_EQ(state.nodes, 2) << "the first subject's two dates, no more";
  }
}

// Subjects with two days of their own each, then twelve that cannot all have
// a date: two days apart on 21 days, where they need 23, or a day apart on 11.
// Forward checking meets that only after every choice of the others; the
// spacing and the matching bound before the first, past the domain budget as
// under it. With 1200 subjects the domains pass their budget; the small plans
// are sent past it.
std::vector<Subject> FreeSubjectsThenTwelveThatDoNotFit(int free, int days, int prepDays) {
  std::vector<Subject> subjects;
  for (int k = 1; k <= free; ++k) subjects.push_back({{March(1) + 3 * k, March(1) + 3 * k + 1}, 1});
  std::vector<DaySerial> shared;
  for (int d = 0; d < days; ++d) shared.push_back(March(1) + 3 * free + 10 + d);
  for (int k = 0; k < 12; ++k) subjects.push_back({shared, prepDays});
  return subjects;
}

TEST(Search, PastTheDomainBudgetTheBoundsStillSettleAPlanBeforeItsFirstChoice) {
  struct Case {
    const char* name;
    int free;
    int days;
    int prepDays;
  } cases[] = {
      {"1200 subjects, then twelve two days apart on 21 days", 1200, 21, 2},
      {"1200 subjects, then twelve a day apart on 11 days", 1200, 11, 1},
      {"40 subjects, then twelve two days apart on 21 days", 40, 21, 2},
      {"40 subjects, then twelve a day apart on 11 days", 40, 11, 1},
  };
  for (const Case& c : cases) {
    const std::vector<Subject> subjects =
        FreeSubjectsThenTwelveThatDoNotFit(c.free, c.days, c.prepDays);
    const int n = static_cast<int>(subjects.size());
    for (const PrepDaysRule rule : {PrepDaysRule::ListOrder, PrepDaysRule::BeforeEachExam}) {
      SCOPED_TRACE(std::string(c.name) +
                   (rule == PrepDaysRule::BeforeEachExam ? ", before each exam" : ""));
      SearchOptions options;
      if (c.free < 1000) options.domainBudgetBytes = 0;
      options.rule = rule;
      options.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      SearchState state;
      EXPECT_EQ(Search(PlanOf(subjects), n, state, options), std::vector<Report>{EndIn(1)});
      ASSERT_FALSE(state.stopped) << "the search did not end";
      EXPECT_EQ(state.nodes, 0);
    }
  }
}

TEST(Search, CountsOnlyTheSubjectsInTheList) {
  // Slot 3 holds a subject the list no longer has: it takes no part.
  const Plan plan = PlanOf({{{March(1)}, 0}, {{March(20)}, 3}, {{}, 0}});
  SearchState state;
  EXPECT_EQ(Search(plan, 2, state), (std::vector<Report>{Sched(1, {1, 1}), EndIn(2)}));
}

TEST(Search, StartsFromNothingWhateverTheLastSearchLeft) {
  const Plan plan = PlanOf({{{March(1), March(2)}, 0}, {{March(3)}, 0}});
  SearchState state;
  state.choice = {2, 1};
  state.solutionCounter = 9;
  EXPECT_EQ(Search(plan, 2, state),
            (std::vector<Report>{Sched(1, {1, 1}), Sched(2, {2, 1}), EndIn(3)}));
  EXPECT_EQ(state.choice, (std::vector<int>{0, 0}));
}

// Subjects that need days of their own crowded into fewer days than they
// number, among subjects with days <= 0 that may share them.
Plan CrowdedPlan(std::mt19937_64& rng, int& n) {
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  n = pick(3, 8);
  const int pool = pick(1, n - 1);
  std::vector<Subject> subjects(n);
  for (Subject& s : subjects) {
    const bool crowded = pick(0, 3) != 0;
    const int count = pick(crowded ? 1 : 0, crowded ? pool : 4);
    for (int j = 0; j < count; ++j)
      s.dates.push_back(March(1) + (crowded ? pick(0, pool - 1) : pick(0, 2 * n)));
    const int days[] = {-2, 0, 0, 1, 1, 1, 2};
    s.prepDays = days[pick(0, 6)];
  }
  return PlanOf(subjects);
}

// Random plans of several shapes, each searched by the baseline, by the
// bitset search and by the search without tables: the reports and the state
// left behind must be the same.
Plan RandomPlan(std::uint64_t seed, int& n) {
  std::mt19937_64 rng(seed);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int maxN, minCount, maxCount, window, minPrep, maxPrep;
  switch (seed % 6) {
    case 0:  // small and loose, dates repeating, days of either sign
      maxN = 5, minCount = 0, maxCount = 6, window = pick(1, 30), minPrep = -2, maxPrep = 8;
      n = pick(0, maxN);
      break;
    case 1:  // many subjects in few days: deep searches that the spacing test cuts
      maxN = 10, minCount = 3, maxCount = 7, window = pick(12, 30), minPrep = 1, maxPrep = 4;
      n = pick(6, maxN);
      break;
    case 2:  // more than 64 distinct dates
      maxN = 4, minCount = 10, maxCount = 25, window = pick(100, 400), minPrep = 30, maxPrep = 120;
      n = pick(2, maxN);
      break;
    case 3:  // candidate lists longer than 64
      maxN = 3, minCount = 60, maxCount = 80, window = 500, minPrep = 100, maxPrep = 300;
      n = pick(1, maxN);
      break;
    default:
      return CrowdedPlan(rng, n);
  }
  std::vector<Subject> subjects(n);
  for (Subject& s : subjects) {
    const int count = pick(minCount, maxCount);
    for (int j = 0; j < count; ++j) s.dates.push_back(March(1) + pick(0, window - 1));
    s.prepDays = pick(minPrep, maxPrep);
  }
  return PlanOf(subjects);
}

// The fast search on every path gives the reference search's reports and
// ends in its state.
void ExpectTheBaselinesReports(const Plan& plan, int n, std::uint64_t seed,
                               PrepDaysRule rule = PrepDaysRule::ListOrder) {
  Recorder expected;
  SearchState expectedState;
  reference::RunSearch(plan, n, expectedState, expected, rule);
  for (SearchOptions options : kBothPaths) {
    options.rule = rule;
    SearchState state;
    ASSERT_EQ(Search(plan, n, state, options), expected.reports)
        << (rule == PrepDaysRule::BeforeEachExam ? "before each exam, " : "") << "seed " << seed
        << ", table budget " << options.tableBudgetBytes << ", domain budget "
        << options.domainBudgetBytes << ", pruning from " << options.pruneAfterNodes << ", scouts "
        << options.scouts << " at depth " << options.scoutDepth
        << (options.scoutsFirst ? " first" : "") << ", solver after " << options.solverAfterNodes
        << " nodes";
    ASSERT_EQ(state.choice, expectedState.choice) << "seed " << seed;
    ASSERT_EQ(state.solutionCounter, expectedState.solutionCounter) << "seed " << seed;
    ASSERT_EQ(state.solutionFound, expectedState.solutionFound) << "seed " << seed;
  }
}

TEST(Search, AgreesWithTheBaselineOnRandomPlans) {
  for (std::uint64_t seed = 1; seed <= 900; ++seed) {
    int n = 0;
    const Plan plan = RandomPlan(seed, n);
    ExpectTheBaselinesReports(plan, n, seed);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// Plans where subjects that need days of their own crowd few dates, with
// preparation days 0 to 5, dates shared between subjects and repeated within
// one: where the search's dead ends lie deep and its jumps go far. With a
// stretch, the dates and days are that many times as far apart, less a little
// off the days.
Plan CrowdedTiesPlan(std::uint64_t seed, int& n, int stretch = 1) {
  std::mt19937_64 rng(seed);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  n = pick(3, 10);
  const int pool = pick(2, 2 * n);
  std::vector<DaySerial> days;
  for (int d = 0; d < pool; ++d) days.push_back(March(1) + stretch * pick(0, 3 * pool));
  std::vector<Subject> subjects(n);
  for (Subject& s : subjects) {
    const int count = pick(1, 6);
    for (int j = 0; j < count; ++j) s.dates.push_back(days[pick(0, pool - 1)]);
    s.prepDays = stretch * pick(0, 5);
    if (stretch > 1) s.prepDays -= pick(0, stretch - 1);
  }
  return PlanOf(subjects);
}

TEST(Search, AgreesWithTheBaselineOnCrowdedPlansWithTies) {
  for (std::uint64_t seed = 1; seed <= 1200; ++seed) {
    int n = 0;
    const Plan plan = CrowdedTiesPlan(seed, n);
    ExpectTheBaselinesReports(plan, n, seed);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// Over consecutive days the search spaces dates by shifting their bits; over
// dates with gaps between, as here, by its tables of the dates far enough apart.
TEST(Search, AgreesWithTheBaselineOnCrowdedPlansOverManyDays) {
  for (std::uint64_t seed = 1; seed <= 600; ++seed) {
    int n = 0;
    const Plan plan = CrowdedTiesPlan(seed, n, 5);
    ExpectTheBaselinesReports(plan, n, seed);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// The same random plans with most subjects' dates in date order, each once:
// the search finds those subjects' candidates from their domains' bits.
TEST(Search, AgreesWithTheBaselineWithDatesInDateOrder) {
  for (std::uint64_t seed = 1; seed <= 900; ++seed) {
    int n = 0;
    const Plan drawn = seed % 2 ? RandomPlan(seed, n) : CrowdedTiesPlan(seed, n);
    std::vector<Subject> subjects(n);
    for (int k = 0; k < n; ++k) {
      subjects[k] = {drawn.candidateDates(k + 1), drawn.prepDays(k + 1)};
      if ((seed + k) % 4 == 0) continue;  // left as drawn
      std::vector<DaySerial>& dates = subjects[k].dates;
      std::sort(dates.begin(), dates.end());
      dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    }
    const Plan plan = PlanOf(subjects);
    ExpectTheBaselinesReports(plan, n, seed);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// Before each exam: the same plans, every path and the scouts against the
// reference search written for that rule.
TEST(Search, AgreesWithTheBaselineBeforeEachExam) {
  for (std::uint64_t seed = 1; seed <= 900; ++seed) {
    int n = 0;
    const Plan drawn = seed % 3 == 0   ? RandomPlan(seed, n)
                       : seed % 3 == 1 ? CrowdedTiesPlan(seed, n)
                                       : CrowdedTiesPlan(seed, n, 5);
    std::vector<Subject> subjects(n);
    for (int k = 0; k < n; ++k) {
      subjects[k] = {drawn.candidateDates(k + 1), drawn.prepDays(k + 1)};
      // Some in date order, each once, for the search that reads them off the bits.
      if ((seed + k) % 3 != 0) continue;
      std::vector<DaySerial>& dates = subjects[k].dates;
      std::sort(dates.begin(), dates.end());
      dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    }
    ExpectTheBaselinesReports(PlanOf(subjects), n, seed, PrepDaysRule::BeforeEachExam);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// The schedules of a plan as sets of dates by subject, whatever the subjects'
// order: sorted tuples of (subject, date) per schedule.
std::vector<std::vector<std::pair<int, DaySerial>>> SchedulesByDate(
    const Plan& plan, int n, const std::vector<int>& subjectOf, const SearchOptions& options) {
  SearchState state;
  std::vector<std::vector<std::pair<int, DaySerial>>> schedules;
  for (const Report& r : Search(plan, n, state, options)) {
    if (r.end) continue;
    auto& schedule = schedules.emplace_back();
    for (int k = 0; k < n; ++k)
      schedule.push_back({subjectOf[k], plan.candidateDate(k + 1, r.choice[k])});
    std::sort(schedule.begin(), schedule.end());
  }
  std::sort(schedules.begin(), schedules.end());
  return schedules;
}

// Before each exam the schedules do not depend on the subjects' order: a
// plan with its subjects shuffled has the same ones. In list order they do,
// which the plans here show often enough to make the check mean something.
TEST(Search, BeforeEachExamTheOrderOfTheSubjectsChangesNoSchedule) {
  int orderMattered = 0;
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    int n = 0;
    const Plan plan = seed % 2 ? CrowdedTiesPlan(seed, n) : RandomPlan(seed, n);
    std::vector<int> order(n);
    for (int k = 0; k < n; ++k) order[k] = k;
    std::mt19937_64 rng(seed);
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<Subject> shuffled;
    for (const int k : order)
      shuffled.push_back({plan.candidateDates(k + 1), plan.prepDays(k + 1)});
    std::vector<int> same(n);
    for (int k = 0; k < n; ++k) same[k] = k;
    for (SearchOptions options : {Options(std::size_t{256} << 20, 0), Pairwise()}) {
      options.rule = PrepDaysRule::BeforeEachExam;
      ASSERT_EQ(SchedulesByDate(plan, n, same, options),
                SchedulesByDate(PlanOf(shuffled), n, order, options))
          << "seed " << seed << ", domain budget " << options.domainBudgetBytes;
    }
    const SearchOptions listed = Options(std::size_t{256} << 20, 0);
    orderMattered += SchedulesByDate(plan, n, same, listed) !=
                     SchedulesByDate(PlanOf(shuffled), n, order, listed);
  }
  EXPECT_GT(orderMattered, 10);
}

// Pairs by hand: whose days count, on which side, and on one day.
TEST(Search, BeforeEachExamTheSecondExamInTimeNeedsItsDays) {
  struct Case {
    const char* name;
    std::vector<Subject> subjects;
    std::vector<Report> list, before;
  } cases[] = {
      {"the first subject's days count when its exam comes second",
       {{{March(1), March(8)}, 10}, {{March(5)}, 0}},
       {Sched(1, {1, 1}), Sched(2, {2, 1}), EndIn(3)},
       {Sched(1, {1, 1}), EndIn(2)}},
      {"the later-listed subject's days count only before its exam",
       {{{March(1), March(8)}, 0}, {{March(5)}, 5}},
       {EndIn(1)},
       {Sched(1, {2, 1}), EndIn(2)}},
      {"a gap of exactly the days is enough",
       {{{March(1)}, 3}, {{March(4)}, 3}},
       {Sched(1, {1, 1}), EndIn(2)},
       {Sched(1, {1, 1}), EndIn(2)}},
      {"one day holds two exams only when neither needs days",
       {{{March(5)}, 1}, {{March(5)}, 0}},
       {Sched(1, {1, 1}), EndIn(2)},
       {EndIn(1)}},
      {"days <= 0 on both sides let them share a day",
       {{{March(5)}, -3}, {{March(5), March(6)}, 0}},
       {Sched(1, {1, 1}), Sched(2, {1, 2}), EndIn(3)},
       {Sched(1, {1, 1}), Sched(2, {1, 2}), EndIn(3)}},
  };
  for (const Case& c : cases) {
    const Plan plan = PlanOf(c.subjects);
    const int n = static_cast<int>(c.subjects.size());
    for (const PrepDaysRule rule : {PrepDaysRule::ListOrder, PrepDaysRule::BeforeEachExam}) {
      const std::vector<Report>& expected = rule == PrepDaysRule::ListOrder ? c.list : c.before;
      Recorder reference;
      SearchState ignored;
      reference::RunSearch(plan, n, ignored, reference, rule);
      EXPECT_EQ(reference.reports, expected) << c.name << ", the reference search";
      for (SearchOptions options : kBothPaths) {
        options.rule = rule;
        SearchState state;
        EXPECT_EQ(Search(plan, n, state, options), expected)
            << c.name << (rule == PrepDaysRule::ListOrder ? ", list order" : ", before each exam")
            << ", domain budget " << options.domainBudgetBytes;
      }
    }
  }
}

// The spacing bound: subjects whose days say they stand q apart must fit in
// their dates q apart, or nothing is tried at all; but only the later
// subject's days count, so one with fewer days may stand closer.
TEST(Search, TheSpacingBoundPrunesOnlyWhatCannotFit) {
  auto on = [](int from, int count, int step = 1) {
    std::vector<DaySerial> dates;
    for (int d = 0; d < count; ++d) dates.push_back(March(from + d * step));
    return dates;
  };
  struct Case {
    const char* name;
    std::vector<Subject> subjects;
    bool pruned;  // decided before a single choice
  } cases[] = {
      {"five subjects two days apart fit in 9 days",
       {{on(1, 9), 2}, {on(1, 9), 2}, {on(1, 9), 2}, {on(1, 9), 2}, {on(1, 9), 2}},
       false},
      {"six do not", std::vector<Subject>(6, {on(1, 9), 2}), true},
      {"six do not, whatever a 0-day subject after them",
       {{on(1, 9), 2},
        {on(1, 9), 2},
        {on(1, 9), 2},
        {on(1, 9), 2},
        {on(1, 9), 2},
        {on(1, 9), 2},
        {on(1, 9), 0}},
       true},
      {"three days apart on every other day is four apart",
       std::vector<Subject>(4, {on(1, 6, 2), 3}), true},
      {"the first subject's days do not count", {{on(1, 2), 9}, {on(1, 2), 1}}, false},
      {"a later subject with fewer days may stand closer",
       {{on(1, 4), 0}, {on(1, 4), 2}, {on(1, 4), 1}},
       false},
      {"the subjects with 3 days cannot fit though all four would with 1",
       {{on(1, 6), 0}, {on(1, 6), 3}, {on(1, 6), 3}, {on(1, 6), 1}},
       true},
  };
  for (const Case& c : cases) {
    const Plan plan = PlanOf(c.subjects);
    const int n = static_cast<int>(c.subjects.size());
    Recorder expected;
    SearchState ignored;
    reference::RunSearch(plan, n, ignored, expected);
    for (std::size_t budget : {std::size_t{256} << 20, std::size_t{0}}) {
      SearchState state;
      EXPECT_EQ(Search(plan, n, state, {budget}), expected.reports) << c.name;
      EXPECT_EQ(state.nodes == 0, c.pruned) << c.name << ", table budget " << budget;
    }
  }
}

TEST(Search, FindsTheBenchmarkWorkloadsCounts) {
  // Deep searches too slow for the baseline here; their counts are known.
  for (const bench::Workload& w : {bench::W2(), bench::W3(), bench::W4(), bench::W5(20)}) {
    SearchState state;
    const std::vector<Report> reports = Search(w.plan, static_cast<int>(w.names.size()), state);
    EXPECT_EQ(static_cast<long long>(reports.size()) - 1, w.expectedSchedules) << w.name;
    EXPECT_EQ(reports.back(), EndIn(static_cast<int>(w.expectedSchedules) + 1)) << w.name;
  }
}

TEST(Search, MatchesTheBaselineOnTheTypicalWorkload) {
  for (const bench::Workload& w : {bench::W4(), bench::W5(7)}) {
    const int n = static_cast<int>(w.names.size());
    Recorder expected;
    SearchState ignored;
    reference::RunSearch(w.plan, n, ignored, expected);
    SearchState state;
    EXPECT_EQ(Search(w.plan, n, state), expected.reports) << w.name;
  }
}

// Asks for a stop from inside the report of schedule `after`.
class StopAfter final : public SearchReports {
 public:
  StopAfter(int after, std::atomic<bool>& stop) : after_(after), stop_(stop) {}
  void Schedule(std::int64_t number, std::span<const int> choice) override {
    recorder.Schedule(number, choice);
    if (number == after_) stop_ = true;
  }
  void End(std::int64_t pass) override { recorder.End(pass); }
  Recorder recorder;

 private:
  int after_;
  std::atomic<bool>& stop_;
};

TEST(Search, StopsAfterTheScheduleWhoseReportAskedForIt) {
  const bench::Workload w = bench::W4();  // 472 schedules
  const int n = static_cast<int>(w.names.size());
  SearchState whole;
  const std::vector<Report> all = Search(w.plan, n, whole);
  for (int after : {1, 2, 300, 471}) {
    for (std::size_t budget : {std::size_t{256} << 20, std::size_t{0}}) {
      std::atomic<bool> stop{false};
      StopAfter reports(after, stop);
      SearchState state;
      RunSearch(w.plan, n, state, reports, {budget, &stop});
      const std::vector<Report> expected(all.begin(), all.begin() + after);
      EXPECT_EQ(reports.recorder.reports, expected) << after << " schedules, budget " << budget;
      EXPECT_TRUE(state.stopped);
      EXPECT_FALSE(state.solutionFound);
      EXPECT_EQ(state.solutionCounter, after + 1);
      EXPECT_EQ(state.choice, all[after - 1].choice) << "the last schedule's choices";
    }
  }
}

// Scouts as the program has them start thousands of nodes in, where the
// property tests' plans have long ended: on a long search every report and
// the state left behind are as without them, and a stop while they run ends
// it as it would have.
TEST(Search, ScoutsAsInUseChangeNothingAboutALongSearch) {
  const bench::Workload w = bench::W8(3);  // 3264 schedules, the first after 31,000 nodes
  const int n = static_cast<int>(w.names.size());
  SearchOptions alone;
  alone.scouts = 0;
  SearchOptions scouted;
  scouted.scouts = 3;
  SearchState expectedState;
  const std::vector<Report> all = Search(w.plan, n, expectedState, alone);
  SearchState state;
  EXPECT_EQ(Search(w.plan, n, state, scouted), all);
  EXPECT_EQ(state.solutionCounter, expectedState.solutionCounter);
  EXPECT_EQ(state.choice, expectedState.choice);
  EXPECT_GT(state.scoutNodes, 0);

  for (int after : {1, 1000}) {
    std::atomic<bool> stop{false};
    StopAfter reports(after, stop);
    SearchOptions options = scouted;
    options.stop = &stop;
    SearchState stopped;
    RunSearch(w.plan, n, stopped, reports, options);
    EXPECT_EQ(reports.recorder.reports, std::vector<Report>(all.begin(), all.begin() + after));
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.solutionCounter, after + 1);
  }
}

// The solver asked from the first node on a plan of many schedules, and one that cannot have the
// memory it needs: the same reports either way, the second from the search alone.
TEST(Search, TheSolverChangesNothingAndItsFailureLeavesTheSearchAlone) {
  const bench::Workload w = bench::W4();
  const int n = static_cast<int>(w.names.size());
  SearchState plain;
  const std::vector<Report> expected = Search(w.plan, n, plain);
  SearchOptions asking;
  asking.solver = true;
  asking.solverAfterNodes = 0;
  SearchState state;
  EXPECT_EQ(Search(w.plan, n, state, asking), expected);
  EXPECT_EQ(state.choice, plain.choice);
  EXPECT_GT(state.solverCalls, 0);

  asking.solverBudgetBytes = 0;
  SearchState alone;
  EXPECT_EQ(Search(w.plan, n, alone, asking), expected);
  EXPECT_EQ(alone.solverCalls, 0);
  EXPECT_EQ(alone.nodes, plain.nodes);
}

TEST(Search, AStopAfterTheLastScheduleStillEndsWithoutTheEnd) {
  const Plan plan = PlanOf({{{March(1), March(2)}, 0}});
  std::atomic<bool> stop{false};
  StopAfter reports(2, stop);
  SearchState state;
  RunSearch(plan, 1, state, reports, {std::size_t{256} << 20, &stop});
  EXPECT_EQ(reports.recorder.reports, (std::vector<Report>{Sched(1, {1}), Sched(2, {2})}));
  EXPECT_TRUE(state.stopped);
}

TEST(Search, CountsPastTheLargest32BitNumber) {
  const Plan plan = PlanOf({{{March(1), March(2), March(3)}, 0}});
  const std::int64_t first = std::numeric_limits<std::int32_t>::max();
  Recorder recorder;
  SearchState state;
  SearchOptions options;
  options.firstPass = first;
  RunSearch(plan, 1, state, recorder, options);
  EXPECT_EQ(recorder.reports, (std::vector<Report>{Sched(first, {1}), Sched(first + 1, {2}),
                                                   Sched(first + 2, {3}), EndIn(first + 3)}));
  EXPECT_EQ(state.solutionCounter, first + 3);
}

TEST(Search, AFlagNeverSetChangesNothing) {
  const bench::Workload w = bench::W4();
  const int n = static_cast<int>(w.names.size());
  SearchState plain;
  const std::vector<Report> expected = Search(w.plan, n, plain);
  const std::atomic<bool> stop{false};
  SearchState state;
  EXPECT_EQ(Search(w.plan, n, state, {std::size_t{256} << 20, &stop}), expected);
  EXPECT_FALSE(state.stopped);
  EXPECT_EQ(state.solutionCounter, plain.solutionCounter);
}

TEST(Search, AStopRequestedBeforeTheStartReportsNothing) {
  const std::atomic<bool> stop{true};
  for (int n : {0, 2}) {
    const Plan plan = PlanOf({{{March(1)}, 0}, {{March(20)}, 3}});
    Recorder recorder;
    SearchState state;
    RunSearch(plan, n, state, recorder, {std::size_t{256} << 20, &stop});
    EXPECT_EQ(recorder.reports, std::vector<Report>{}) << n << " subjects";
    EXPECT_TRUE(state.stopped);
  }
}

TEST(Search, StopsALongSearchWithoutSchedulesFromAnotherThread) {
  // Twenty subjects two days apart cannot fit in 37 days; with the bounds off
  // the search would go on far longer than anyone waits.
  const bench::Workload w = bench::W6(20);
  const Plan& plan = w.plan;
  for (std::size_t budget : {std::size_t{256} << 20, std::size_t{0}}) {
    std::atomic<bool> stop{false};
    Recorder recorder;
    SearchState state;
    SearchOptions options{budget, &stop};
    options.bounds = false;
    // With the tables, the solver too: the stop ends its calls as well.
    options.solver = budget != 0;
    options.solverAfterNodes = 0;
    std::thread search([&] { RunSearch(plan, 21, state, recorder, options); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop = true;
    search.join();
    EXPECT_EQ(recorder.reports, std::vector<Report>{}) << "budget " << budget;
    EXPECT_TRUE(state.stopped) << "budget " << budget;
    EXPECT_EQ(state.solutionCounter, 1);
  }
}

// A deadline ends the search as a stop does, from the same looks between
// schedules: a long search without schedules, and a far one changes nothing.
TEST(Search, ADeadlineEndsTheSearchAsAStopDoes) {
  const bench::Workload endless = bench::W6(20);
  for (std::size_t budget : {std::size_t{256} << 20, std::size_t{0}}) {
    SearchOptions options{budget};
    options.bounds = false;
    options.solver = budget != 0;
    options.solverAfterNodes = 0;
    options.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    Recorder recorder;
    SearchState state;
    RunSearch(endless.plan, 21, state, recorder, options);
    EXPECT_EQ(recorder.reports, std::vector<Report>{}) << "budget " << budget;
    EXPECT_TRUE(state.stopped) << "budget " << budget;
    EXPECT_FALSE(state.solutionFound);
    EXPECT_EQ(state.solutionCounter, 1);
  }

  const bench::Workload w = bench::W4();
  const int n = static_cast<int>(w.names.size());
  SearchState plain;
  const std::vector<Report> expected = Search(w.plan, n, plain);
  SearchOptions far;
  far.deadline = std::chrono::steady_clock::now() + std::chrono::hours(1);
  SearchState state;
  EXPECT_EQ(Search(w.plan, n, state, far), expected);
  EXPECT_FALSE(state.stopped);
}

}  // namespace
}  // namespace dorvena
