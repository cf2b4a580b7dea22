/*
 * Checks the schedule counter against slower ways of reaching the same numbers: a reference search
 * that reports schedules one by one, and the size of the file Generate writes. A plan goes through
 * CountOutput, or through CountInputOf and then CountSchedules when one input is counted
 * repeatedly, and comes back as a ScheduleCount that is exact, an estimate with a range, or
 * stopped. Later tests pass such counts on to TreePosition, which turns a schedule's number and
 * choices into a share of the work done, and to the functions that word them in Hungarian. Random
 * plans come from fixed seeds, so the order of draws matters.
 */
#include "search/schedule_count.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "plan/plan.h"
#include "reference/reference_search.h"
#include "search/count_text.h"
#include "search/generate.h"
#include "search/generate_progress.h"
#include "search/output_count.h"
#include "tests/support/formats.h"
#include "tests/support/messages.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/search_reports.h"

namespace dorvena {
namespace {

using testing::March;
using testing::PlanOf;
using testing::Subject;

// Keeps a tally and no schedules, so large reference runs need no memory for their reports.
class Counter final : public SearchReports {
 public:
  void Schedule(std::int64_t, std::span<const int>) override { ++schedules; }
  void End(std::int64_t) override {}
  std::int64_t schedules = 0;
};

// Takes time in proportion to the schedules found, so it suits small plans or small parts of a
// large one.
std::int64_t ReferenceCount(const Plan& plan, int n, PrepDaysRule rule = PrepDaysRule::ListOrder) {
  Counter counter;
  SearchState state;
  reference::RunSearch(plan, n, state, counter, rule);
  return counter.schedules;
}

// The accented letter takes two bytes in UTF-8, so a size worked out in characters instead of
// bytes would come out wrong.
std::vector<std::string> NamesFor(std::size_t n) {
  std::vector<std::string> names;
  for (std::size_t k = 0; k < n; ++k) names.push_back("Tárgy " + std::to_string(k + 1));
  return names;
}

CountOptions Unhurried() {
  CountOptions options;
  // Both deadlines are one moment, a minute from this call. The tests call this anew for each
  // count, since options kept across a loop would run out of time.
  options.exactUntil = options.until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  return options;
}

// Only the estimate: the exact count's time is over before it starts. Fewer
// probes than the program takes, as when its time runs out: the range is
// then at its least sure.
CountOptions EstimateOnly(std::uint64_t seed) {
  CountOptions options = Unhurried();
  // Only this deadline is moved; until stays a minute away, which leaves the estimate time for its
  // probes.
  options.exactUntil = std::chrono::steady_clock::now();
  options.seed = seed;
  options.probes = 1000;
  return options;
}

// Up to seven subjects of up to eight dates, dates repeating within and
// across subjects, days of either sign, some subjects without a date.
std::vector<Subject> RandomSubjects(std::mt19937_64& random) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  std::vector<Subject> subjects(pick(0, 7));
  const int window = pick(1, 40);
  for (Subject& s : subjects) {
    // One subject in seven may draw zero dates, and then does so one time in nine, so about 1 in
    // 63 has none. The others get one to eight. A window of 1 allows just two different days,
    // which forces repeats.
    for (int j = pick(pick(0, 6) == 0 ? 0 : 1, 8); j > 0; --j)
      s.dates.push_back(March(1) + pick(0, window));
    s.prepDays = pick(-2, 6);
  }
  return subjects;
}

// The count and the output's size against the reference search and the file
// Generate writes, under either rule, in a date format whose texts differ in
// length.
TEST(ScheduleCount, IsTheReferenceSearchsCountAndTheOutputsSize) {
  testing::ScratchFolder folder;
  const FormatSettings settings = testing::SlashedSettings();
  std::mt19937_64 random(2027);
  for (int plan = 0; plan < 400; ++plan) {
    const PrepDaysRule rule = plan % 2 ? PrepDaysRule::BeforeEachExam : PrepDaysRule::ListOrder;
    SCOPED_TRACE("plan " + std::to_string(plan));
    const std::vector<Subject> subjects = RandomSubjects(random);
    const std::vector<std::string> names = NamesFor(subjects.size());
    Plan counted = PlanOf(subjects);
    const ScheduleCount count = CountOutput(counted, names, settings, rule, Unhurried());
    ASSERT_TRUE(count.exact());
    // A plan without subjects counts as one schedule, the empty choice, and the reference search
    // is not run for it. The cast loses nothing: seven subjects of eight dates give at most 8^7 =
    // 2097152 schedules.
    EXPECT_EQ(
        static_cast<std::int64_t>(count.schedules),
        subjects.empty() ? 1 : ReferenceCount(counted, static_cast<int>(subjects.size()), rule));

    testing::RecordingSink messages;
    // The plans share one file name, so the size read below is right only if Generate replaces
    // what the previous plan left.
    const std::string output = folder.File("out.txt");
    GenerateRequest request{names, "7", output, settings, &messages};
    request.rule = rule;
    Generate(counted, request);
    EXPECT_EQ(static_cast<std::uintmax_t>(count.outputBytes), std::filesystem::file_size(output));
  }
}

// Subjects that cannot conflict multiply, also past 64 bits and on plans
// whose schedules no enumeration would go through.
TEST(ScheduleCount, ConflictFreeGroupsMultiply) {
  auto days = [](int first, int count, int step) {
    std::vector<DaySerial> dates;
    for (int j = 0; j < count; ++j) dates.push_back(March(1) + first + j * step);
    return dates;
  };
  std::vector<Subject> free(20, Subject{days(0, 20, 1), 0});
  // Multiplied out in WideCount because 20^20 is about 1.05·10^26, while 64 bits end near
  // 1.8·10^19.
  WideCount twentyToTheTwentieth = 1;
  for (int k = 0; k < 20; ++k) twentyToTheTwentieth *= 20;
  // Two subjects 5 days apart in each of 12 blocks, each block 100 days past
  // the one before: 12 independent pairs.
  std::vector<Subject> blocks;
  // A block's dates span ten days, so 90 days or more separate it from the next, far above the 5
  // days asked for. No choice in one block can limit another.
  for (int b = 0; b < 12; ++b) {
    blocks.push_back({days(100 * b, 10, 1), 0});
    blocks.push_back({days(100 * b, 10, 1), 5});
  }
  const Plan pair = PlanOf({blocks[0], blocks[1]});
  WideCount pairsProduct = 1;
  // The blocks are shifted copies of the first, so one small reference count raised to the twelfth
  // power gives the whole product without enumerating it.
  for (int b = 0; b < 12; ++b) pairsProduct *= static_cast<WideCount>(ReferenceCount(pair, 2));
  // The first count is 12^8 = 429981696. An empty text means that the wording is not checked for
  // that case.
  struct Case {
    const char* name;
    std::vector<Subject> subjects;
    WideCount schedules;
    std::string text;
  } cases[] = {
      {"no days to prepare", std::vector<Subject>(8, Subject{days(0, 12, 1), 0}), 429981696,
       "429\u00a0981\u00a0696 megoldás"},
      {"20^20, past 64 bits", free, twentyToTheTwentieth,
       "104\u00a0857\u00a0600\u00a0000\u00a0000\u00a0000\u00a0000\u00a0000\u00a0000 megoldás"},
      {"twelve pairs far apart", blocks, pairsProduct, ""},
  };
  for (const Case& c : cases) {
    const Plan plan = PlanOf(c.subjects);
    const auto start = std::chrono::steady_clock::now();
    const ScheduleCount count =
        CountOutput(plan, NamesFor(c.subjects.size()), testing::DottedSettings(),
                    PrepDaysRule::ListOrder, Unhurried());
    ASSERT_TRUE(count.exact()) << c.name;
    EXPECT_TRUE(count.schedules == c.schedules) << c.name;
    if (!c.text.empty()) {
      EXPECT_EQ(CountText(count), c.text) << c.name;
    }
    // The limit shows that groups are multiplied: walking through 20^20 schedules could not end in
    // a second.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.name;
  }
}

// Plans whose count is known, estimated with many seeds: the range holds the
// count in at least 95 runs of 100, and the estimate is near it on average.
TEST(ScheduleCount, TheEstimatesRangeHoldsTheCount) {
  struct Case {
    const char* name;
    std::vector<Subject> subjects;
    PrepDaysRule rule = PrepDaysRule::ListOrder;
  };
  // The cases draw from this one generator in turn, so adding or reordering a case changes the
  // dates of those after it.
  std::mt19937_64 random(12);
  auto dates = [&](int count, int window) {
    std::vector<DaySerial> d;
    for (int j = 0; j < count; ++j)
      d.push_back(March(1) + std::uniform_int_distribution<int>(0, window)(random));
    return d;
  };
  std::vector<Case> cases;
  {
    Case crowded{"eight subjects in a month, 2 to 4 days apart", {}};
    for (int k = 0; k < 8; ++k) crowded.subjects.push_back({dates(12, 30), 2 + k % 3});
    cases.push_back(crowded);
    Case uneven{"ten subjects, most of the tree dead", {}};
    for (int k = 0; k < 10; ++k) uneven.subjects.push_back({dates(8, 45), k % 2 ? 5 : 1});
    cases.push_back(uneven);
    Case mixed{"free subjects beside a tight group", {}};
    for (int k = 0; k < 6; ++k) mixed.subjects.push_back({dates(10, 20), k < 3 ? 0 : 4});
    cases.push_back(mixed);
    // Takes over the crowded case's very dates, so the two differ in the rule alone.
    Case before{"the crowded month, each subject's days before its exam", crowded.subjects,
                PrepDaysRule::BeforeEachExam};
    cases.push_back(before);
  }
  constexpr int kSeeds = 200;
  for (const Case& c : cases) {
    const Plan plan = PlanOf(c.subjects);
    const CountInput input =
        CountInputOf(plan, NamesFor(c.subjects.size()), testing::DottedSettings(), c.rule);
    const ScheduleCount known = CountSchedules(input, Unhurried());
    ASSERT_TRUE(known.exact()) << c.name;
    // The averages below are divided by this count, so a plan with no schedule would make them
    // meaningless.
    ASSERT_GT(known.schedules, 0) << c.name;
    const double truth = static_cast<double>(known.schedules);
    int covered = 0;
    double sum = 0, bytes = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
      const ScheduleCount estimate = CountSchedules(input, EstimateOnly(seed));
      ASSERT_EQ(estimate.kind, ScheduleCount::Kind::Estimate) << c.name;
      EXPECT_LE(estimate.low, estimate.estimate);
      EXPECT_GE(estimate.high, estimate.estimate);
      if (estimate.low <= truth && truth <= estimate.high) ++covered;
      sum += estimate.estimate;
      bytes += estimate.estimatedBytes;
    }
    // 190 of the 200 seeds must cover the count, with both ends of the range included.
    EXPECT_GE(covered, kSeeds * 95 / 100) << c.name << ": the count is " << truth;
    // Coverage alone would accept a wide range around a skewed estimate. The mean over all seeds
    // has to lie within 2 percent of the count, which a steady bias beyond that would fail.
    EXPECT_NEAR(sum / kSeeds / truth, 1, 0.02) << c.name;
    EXPECT_NEAR(bytes / kSeeds / static_cast<double>(known.outputBytes), 1, 0.03) << c.name;
  }
}

// The exact count's schedules under each of the first subject's dates are
// the reference search's, also beside groups that multiply them.
TEST(ScheduleCount, SplitsTheCountByTheFirstSubjectsDates) {
  std::mt19937_64 random(3031);
  for (int plan = 0; plan < 300; ++plan) {
    const PrepDaysRule rule = plan % 2 ? PrepDaysRule::BeforeEachExam : PrepDaysRule::ListOrder;
    SCOPED_TRACE("plan " + std::to_string(plan));
    const std::vector<Subject> subjects = RandomSubjects(random);
    if (subjects.empty()) continue;
    const Plan counted = PlanOf(subjects);
    const ScheduleCount count = CountOutput(counted, NamesFor(subjects.size()),
                                            testing::DottedSettings(), rule, Unhurried());
    ASSERT_TRUE(count.exact());
    if (count.schedules == 0) continue;
    testing::Recorder reports;
    SearchState state;
    reference::RunSearch(counted, static_cast<int>(subjects.size()), state, reports, rule);
    // One slot for each listed date, so a date given twice keeps two separate counts.
    std::vector<double> truth(subjects[0].dates.size(), 0);
    for (const testing::Report& r : reports.reports) {
      // Choices are numbered from 1 and slots from 0. Reports marking an end are not schedules and
      // are left out.
      if (!r.end) truth[r.choice[0] - 1] += 1;
    }
    // Compared without a tolerance: whole numbers of this size are exact in a double.
    EXPECT_EQ(count.firstSubtrees, truth);
  }
}

// A plan whose first subject's first date leaves almost nothing and its last
// nearly everything, with a free subject after it that multiplies them all.
std::vector<Subject> LopsidedSubjects() {
  // Thirty days before these dates lie March(1) - 21, March(1) - 6 and March(1) + 31. The early
  // dates run from March(1) - 24 to March(9), so the first choice leaves a handful of them, the
  // second about half and the third all 33.
  std::vector<Subject> subjects{{{March(10), March(25), March(1) + 61}, 30}};
  std::vector<DaySerial> early;
  for (DaySerial d = March(1) - 24; d < March(10); ++d) early.push_back(d);
  for (int k = 0; k < 3; ++k) subjects.push_back({early, 1});
  subjects.push_back({{March(1) + 92, March(1) + 93, March(1) + 94}, 0});
  return subjects;
}

// The share done after each of the first subject's subtrees is that of the
// schedules before it, estimated or exact.
TEST(TreePosition, WeighsTheFirstSubjectsDatesByTheirSchedules) {
  const std::vector<Subject> subjects = LopsidedSubjects();
  const Plan plan = PlanOf(subjects);
  const int n = static_cast<int>(subjects.size());
  const CountInput input = CountInputOf(plan, NamesFor(subjects.size()), testing::DottedSettings(),
                                        PrepDaysRule::BeforeEachExam);
  const ScheduleCount exact = CountSchedules(input, Unhurried());
  ASSERT_TRUE(exact.exact());
  CountOptions estimateOnly = Unhurried();
  estimateOnly.exactUntil = std::chrono::steady_clock::now();
  const ScheduleCount estimate = CountSchedules(input, estimateOnly);
  ASSERT_EQ(estimate.kind, ScheduleCount::Kind::Estimate);

  testing::Recorder reports;
  SearchState state;
  SearchOptions options;
  options.rule = PrepDaysRule::BeforeEachExam;
  RunSearch(plan, n, state, reports, options);
  const double total = static_cast<double>(exact.schedules);
  std::vector<int> candidates;
  for (const Subject& s : subjects) candidates.push_back(static_cast<int>(s.dates.size()));
  const TreePosition estimated(candidates, &estimate);
  const TreePosition counted(candidates, &exact);
  // Zero matches no choice, as those start at 1, so the first schedule already counts as opening a
  // subtree.
  int subtree = 0;
  for (const testing::Report& r : reports.reports) {
    if (r.end) continue;
    if (r.choice[0] != subtree) {
      subtree = r.choice[0];
      // The schedules numbered below this one are those of the earlier subtrees, which makes this
      // the true share done when a subtree opens.
      const double before = static_cast<double>(r.number - 1) / total;
      SCOPED_TRACE("subtree " + std::to_string(subtree) + ", truly " + std::to_string(before));
      EXPECT_NEAR(estimated.Share(r.number, r.choice), before, 0.02);
      // The subtrees are far from equal: the equal slices would be far off.
      if (subtree > 1) {
        // Without a count the three dates get equal slices, starting at 0, 1/3 and 2/3. The first
        // is exempt because both ways start near 0.
        EXPECT_GT(std::abs(TreePosition(candidates).Share(r.number, r.choice) - before), 0.1);
      }
    }
    // With an exact count the share has to be right at each schedule, not just where a subtree
    // opens.
    EXPECT_DOUBLE_EQ(counted.Share(r.number, r.choice), static_cast<double>(r.number) / total);
  }
  // Proves that the last date was reached; with no schedules reported, the loop would have checked
  // nothing.
  EXPECT_EQ(subtree, 3);
}

TEST(ScheduleCount, EndsOnAStopAndAtItsTime) {
  // Twelve subjects of 40 days, each 3 from the others: far beyond an exact
  // count in no time.
  std::vector<Subject> subjects;
  for (int k = 0; k < 12; ++k) {
    std::vector<DaySerial> d;
    for (int j = 0; j < 40; ++j) d.push_back(March(1) + j);
    subjects.push_back({d, 3});
  }
  const Plan plan = PlanOf(subjects);
  const CountInput input =
      CountInputOf(plan, NamesFor(12), testing::DottedSettings(), PrepDaysRule::ListOrder);
  // Raised before the count starts, so the result must be Stopped and not an estimate made in
  // spite of it.
  std::atomic<bool> stop{true};
  EXPECT_EQ(CountSchedules(input, CountOptionsFromNow(&stop)).kind, ScheduleCount::Kind::Stopped);

  // Read before the options are made, so the measured time includes the whole allowance. The extra
  // 200 milliseconds cover finishing after the deadline.
  const auto start = std::chrono::steady_clock::now();
  const ScheduleCount count = CountSchedules(input, CountOptionsFromNow(nullptr));
  EXPECT_LT(std::chrono::steady_clock::now() - start, kCountTime + std::chrono::milliseconds(200));
  EXPECT_EQ(count.kind, ScheduleCount::Kind::Estimate);
  EXPECT_GT(count.estimate, 1e9);
}

TEST(CountText, NumbersAndSizesAsAHungarianReaderWritesThem) {
  // Rounding may carry: 9.96 becomes 10,0 and has to turn into 1,0 with the next power, and 999.96
  // MB likewise moves on to 1,0 GB. Units step by 1000, and past the last one, EB, the number
  // itself is written as a power of ten.
  struct Case {
    std::string got;
    std::string wanted;
  } cases[] = {
      {GroupedDigits(0), "0"},
      {GroupedDigits(999), "999"},
      {GroupedDigits(1000), "1\u00a0000"},
      {GroupedDigits(12199978), "12\u00a0199\u00a0978"},
      {ApproximateNumber(4.3e12), "4,3·10^12"},
      {ApproximateNumber(9.96e12), "1,0·10^13"},
      {ApproximateNumber(4321.4), "4\u00a0321"},
      {SizeText(999), "999 bájt"},
      {SizeText(1000), "1,0 kB"},
      {SizeText(6.75e9), "6,8 GB"},
      {SizeText(999.96e6), "1,0 GB"},
      {SizeText(4.2e24), "4,2·10^6 EB"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.wanted);

  // Filled by hand, so the wording is tested apart from any counting. The three texts use
  // different parts: the number with its range, the size with the number, and the size alone.
  ScheduleCount estimate;
  estimate.kind = ScheduleCount::Kind::Estimate;
  estimate.estimate = 4.3e12;
  estimate.low = 1.1e12;
  estimate.high = 9.8e12;
  estimate.estimatedBytes = 6.8e12 / 1000;
  EXPECT_EQ(CountText(estimate), "kb. 4,3·10^12 megoldás (1,1·10^12 – 9,8·10^12)");
  EXPECT_EQ(LargeOutputQuestion(estimate),
            "A kimenet kb. 6,8 GB lesz (4,3·10^12 megoldás). Folytatja?");
  EXPECT_EQ(OutputSizeText(estimate), "A kimenet kb. 6,8 GB lesz.");
}

// Past 1 GiB, or past the folder's free space, Generate asks first.
TEST(CountText, AsksBeforeAnOutputTooLargeForItsFolderOrPastAGibibyte) {
  auto exactly = [](WideCount bytes) {
    ScheduleCount count;
    count.kind = ScheduleCount::Kind::Exact;
    count.outputBytes = bytes;
    return count;
  };
  // 2^50 bytes free is far above the size limit, so in the next two checks that limit alone
  // decides. Both limits are inclusive: an output exactly at one is written without asking, and
  // one byte more asks.
  constexpr std::uint64_t kPlenty = std::uint64_t{1} << 50;
  EXPECT_FALSE(AsksBeforeWriting(exactly(kLargeOutputBytes), kPlenty));
  EXPECT_TRUE(AsksBeforeWriting(exactly(kLargeOutputBytes + 1), kPlenty));
  EXPECT_FALSE(AsksBeforeWriting(exactly(5000), 5000));
  EXPECT_TRUE(AsksBeforeWriting(exactly(5001), 5000));
  // A count never filled in gives no size to judge, so nothing is asked even with no space free.
  ScheduleCount unknown;
  EXPECT_FALSE(AsksBeforeWriting(unknown, 0));
}

}  // namespace
}  // namespace dorvena
