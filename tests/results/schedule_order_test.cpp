/*
 * Checks how schedules are ranked by exam spacing, retakes and crowding, first on single lists of
 * exam days, then through OrderSchedules on whole stores. A typical test fills a ResultsStore with
 * candidate lists and one-based choices, passes the same dates to OrderSchedules and compares the
 * row numbers that Rows reads back. Expected orders are worked out by hand or come from a plain
 * stable sort over random plans. The last two tests cover row numbers past 2^31 and the memory an
 * order takes from the store's budget.
 */
#include "results/schedule_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "reference/store_filler.h"
#include "reference/workloads.h"
#include "results/results_store.h"
#include "search/schedule_lines.h"
#include "tests/support/search_reports.h"

namespace dorvena {
namespace {

using testing::March;

// Positions in a RowOrder count from 0 and the row numbers it yields from 1, so three rows in
// found order read {1, 2, 3}. The order is copied whole, which suits small stores only.
std::vector<std::int64_t> Rows(const RowOrder& order) {
  std::vector<std::int64_t> rows;
  for (std::int64_t i = 0; i < order.size(); ++i) rows.push_back(order[i]);
  return rows;
}

// Gaps are measured between neighbours in date order: 20, 1, 8 is taken as 1, 8, 20, with gaps 7
// and 12 and a span of 19. A repeated day makes the smallest gap 0; fewer than two exams give 0
// for both.
TEST(ScheduleOrder, SpacingOfOneSchedule) {
  struct {
    const char* name;
    std::vector<DaySerial> exams;
    int gap, span;
  } cases[] = {
      {"no exams", {}, 0, 0},
      {"one exam", {March(5)}, 0, 0},
      {"neighbours in date order, not list order", {March(20), March(1), March(8)}, 7, 19},
      {"two on one day", {March(3), March(9), March(3)}, 0, 6},
  };
  for (const auto& c : cases) {
    const ScheduleSpacing s = SpacingOf(c.exams);
    EXPECT_EQ(s.smallestGap, c.gap) << c.name;
    EXPECT_EQ(s.span, c.span) << c.name;
  }
}

// A retake is left when some candidate lies at least max(prepDays, 1) days after the exam. With
// the exam on the 10th and 3 days of preparation, the 12th is too early and the 13th is enough.
// The floor of 1 keeps the exam's own date from counting as its retake.
TEST(ScheduleOrder, RetakeRule) {
  struct {
    const char* name;
    int exam;
    std::vector<int> candidates;  // days of March
    int prepDays;
    bool retake;
  } cases[] = {
      {"no later date", 10, {1, 5, 10}, 3, false},
      {"a later date too close", 10, {10, 12}, 3, false},
      {"a later date just far enough", 10, {13, 10}, 3, true},
      {"preparation 0 still needs the next day", 10, {10, 11}, 0, true},
      {"preparation 0 and no later day", 10, {9, 10}, 0, false},
      {"negative preparation counts as 0", 10, {11}, -4, true},
      {"an earlier date far enough is no retake", 10, {1, 10}, 3, false},
  };
  for (const auto& c : cases) {
    std::vector<DaySerial> candidates;
    for (int day : c.candidates) candidates.push_back(March(day));
    EXPECT_EQ(LeavesRetake(March(c.exam), candidates, c.prepDays), c.retake) << c.name;
  }
}

// A window of n days covers its first day and the n - 1 after it, so 1 and 7 share a 7-day window
// while 1 and 8 do not. For 1, 10, 12, 14, 20 and a window of 5, the stretch from 10 to 14 holds
// three.
TEST(ScheduleOrder, CrowdingCountsTheBusiestWindow) {
  struct {
    const char* name;
    std::vector<int> exams;  // days of March
    int window;
    int crowding;
  } cases[] = {
      {"no exams", {}, 7, 0},
      {"one exam", {5}, 7, 1},
      {"the window's first and last day", {1, 7}, 7, 2},
      {"one day past the window", {1, 8}, 7, 1},
      {"two on one day count twice", {5, 9, 5}, 3, 2},
      {"two on one day and the window's last", {7, 5, 5}, 3, 3},
      {"the busiest window starts later", {1, 10, 12, 14, 20}, 5, 3},
      {"the shortest window", {1, 3, 4}, 3, 2},
      {"the longest window", {1, 14, 15}, 14, 2},
  };
  for (const auto& c : cases) {
    std::vector<DaySerial> exams;
    for (int day : c.exams) exams.push_back(March(day));
    EXPECT_EQ(CrowdingOf(exams, c.window), c.crowding) << c.name;
  }
}

// The names and candidate texts are placeholders. Their numbers have to match the date lists,
// because a schedule added later refers to a candidate by its position in the subject's list.
// Start comes first, then the texts, then the schedules.
void Fill(ResultsStore& store, const std::vector<std::vector<DaySerial>>& dates) {
  std::vector<std::string> names(dates.size(), "x");
  store.Start(names);
  std::vector<std::vector<std::string>> texts;
  for (const auto& list : dates) texts.emplace_back(list.size(), "d");
  store.SetCandidateTexts(texts);
}

// Nine schedules of three subjects with ties in gap, span and both.
TEST(ScheduleOrder, OrdersWithTiesKeepTheFoundOrder) {
  // Days of March; each row lists the three exams.
  const std::vector<std::vector<int>> rows = {
      {1, 5, 9},   // 1: gap 4, span 8
      {1, 3, 9},   // 2: gap 2, span 8
      {2, 6, 10},  // 3: gap 4, span 8
      {1, 5, 7},   // 4: gap 2, span 6
      {9, 5, 1},   // 5: gap 4, span 8
      {1, 1, 9},   // 6: gap 0, span 8
      {3, 7, 9},   // 7: gap 2, span 6
      {2, 6, 9},   // 8: gap 3, span 7
      {1, 5, 10},  // 9: gap 4, span 9
  };
  // Widest gap first, then the shorter span, then the found order. Schedules 1, 3 and 5 tie fully
  // at gap 4 and span 8 and keep their order; 9 has the same gap but span 9, so it follows them.
  const std::vector<std::int64_t> byGap = {1, 3, 5, 9, 8, 4, 7, 2, 6};
  // The keys swap: shortest span first, then the wider gap. The five schedules of span 8 have gap
  // 4 (1, 3, 5), gap 2 (2) and gap 0 (6), hence 1, 3, 5, 2, 6.
  const std::vector<std::int64_t> bySpan = {4, 7, 8, 1, 3, 5, 2, 6, 9};
  struct {
    const char* name;
    int extraDays;      // a candidate this far off that no row uses
    int longListExtra;  // more unused candidates, for wider stored positions
  } variants[] = {
      {"dates within 64 days", 0, 0},
      {"dates wider than a word", 100, 0},
      {"dates years apart", 1000, 0},
      {"lists longer than 255", 0, 300},
  };
  for (const auto& v : variants) {
    SCOPED_TRACE(v.name);
    std::vector<std::vector<DaySerial>> dates(3);
    ResultsStore store;
    std::vector<std::vector<int>> choices;
    for (const auto& row : rows) {
      std::vector<int> choice;
      // Dates enter a list when a row first uses them, so the lists are not in date order. The
      // first subject's list becomes 1, 2, 9, 3, and row 5 with day 9 is stored as choice 3.
      for (int k = 0; k < 3; ++k) {
        auto& list = dates[k];
        const auto at = std::find(list.begin(), list.end(), March(row[k]));
        if (at == list.end()) list.push_back(March(row[k]));
        choice.push_back(
            static_cast<int>(std::find(list.begin(), list.end(), March(row[k])) - list.begin()) +
            1);
      }
      choices.push_back(choice);
    }
    // Padding is appended after the choices are worked out, so recorded positions still point at
    // their dates. With 300 extra entries a list passes 255, and its last positions no longer fit
    // in one byte.
    for (auto& list : dates) {
      if (v.extraDays) list.push_back(March(1) + v.extraDays);
      for (int j = 0; j < v.longListExtra; ++j) list.push_back(March(30));
    }
    Fill(store, dates);
    for (const auto& choice : choices) store.AddSchedule(choice);

    EXPECT_EQ(Rows(OrderSchedules(store, dates, ScheduleOrder::WidestGap)), byGap);
    EXPECT_EQ(Rows(OrderSchedules(store, dates, ScheduleOrder::ShortestSpan)), bySpan);
    EXPECT_EQ(Rows(OrderSchedules(store, dates, ScheduleOrder::Found)),
              (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  }
}

// Eleven schedules of three subjects, ties in the retakes, the crowding and
// the gap; with preparation days 2, 0 and 3 retakes are left by A before 9,
// B before 12 and C before 20.
TEST(ScheduleOrder, RetakeAndCrowdingOrdersWithTiesKeepTheFoundOrder) {
  // Days of March for A, B and C.
  const std::vector<std::vector<int>> rows = {
      {1, 5, 9},    // 1: retakes 3, gap 4, crowding 2 in 7 days, 3 in 14
      {2, 6, 20},   // 2: retakes 2, gap 4, crowding 2, 2
      {9, 5, 12},   // 3: retakes 2, gap 3, crowding 2, 3
      {4, 12, 21},  // 4: retakes 1, gap 8, crowding 1, 2
      {1, 6, 12},   // 5: retakes 3, gap 5, crowding 2, 3
      {4, 5, 9},    // 6: retakes 3, gap 1, crowding 3, 3
      {2, 12, 9},   // 7: retakes 2, gap 3, crowding 2, 3
      {9, 12, 20},  // 8: retakes 0, gap 3, crowding 2, 3
      {2, 5, 21},   // 9: retakes 2, gap 3, crowding 2, 2
      {1, 5, 20},   // 10: retakes 2, gap 4, crowding 2, 2
      {4, 4, 9},    // 11: retakes 3, gap 0, crowding 3, 3
  };
  const OrderSettings week{{2, 0, 3}, 7};
  const OrderSettings fortnight{{2, 0, 3}, 14};
  // Most retakes first, then the wider gap, then the found order. The four schedules with 3
  // retakes have gaps 5, 4, 1 and 0, which gives 5, 1, 6, 11.
  const std::vector<std::int64_t> byRetakes = {5, 1, 6, 11, 2, 10, 3, 7, 9, 4, 8};
  const std::vector<std::int64_t> byWeek = {4, 5, 1, 2, 10, 3, 7, 8, 9, 6, 11};
  // In 14 days schedule 5 rises from 2 exams to 3 and drops behind 2, 10 and 9, which stay at 2.
  // Schedule 4 rises to 2 but still leads through its gap of 8.
  const std::vector<std::int64_t> byFortnight = {4, 2, 10, 9, 5, 1, 3, 7, 8, 6, 11};
  struct {
    const char* name;
    int earlierDays;    // an unused candidate this far before, which leaves no retake
    int longListExtra;  // more unused earlier candidates, for wider stored positions
  } variants[] = {
      {"dates within 64 days", 0, 0},
      {"dates wider than a word", 100, 0},
      {"dates decades apart", 20000, 0},
      {"lists longer than 255", 0, 300},
  };
  for (const auto& v : variants) {
    SCOPED_TRACE(v.name);
    std::vector<std::vector<DaySerial>> dates(3);
    std::vector<std::vector<int>> choices;
    for (const auto& row : rows) {
      std::vector<int> choice;
      for (int k = 0; k < 3; ++k) {
        auto& list = dates[k];
        if (std::find(list.begin(), list.end(), March(row[k])) == list.end()) {
          list.push_back(March(row[k]));
        }
        choice.push_back(
            static_cast<int>(std::find(list.begin(), list.end(), March(row[k])) - list.begin()) +
            1);
      }
      choices.push_back(choice);
    }
    // The padding must lie before the used dates: a later candidate could leave a retake where the
    // table counts none and so change the expected order. Placed at the end of the list, it shifts
    // no recorded choice.
    for (auto& list : dates) {
      if (v.earlierDays) list.push_back(March(1) - v.earlierDays);
      for (int j = 0; j < v.longListExtra; ++j) list.push_back(March(1) - 1);
    }
    ResultsStore store;
    Fill(store, dates);
    for (const auto& choice : choices) store.AddSchedule(choice);

    EXPECT_EQ(Rows(OrderSchedules(store, dates, ScheduleOrder::MostRetakes, week)), byRetakes);
    EXPECT_EQ(Rows(OrderSchedules(store, dates, ScheduleOrder::LeastCrowded, week)), byWeek);
    EXPECT_EQ(Rows(OrderSchedules(store, dates, ScheduleOrder::LeastCrowded, fortnight)),
              byFortnight);
  }
}

// With a single exam the gap and span are 0 and the crowding is 1 whichever date is chosen, so the
// first three orders have nothing but ties and must return the rows as found.
TEST(ScheduleOrder, OneSubjectAndNoSubjectKeepTheFoundOrder) {
  ResultsStore one;
  const std::vector<std::vector<DaySerial>> dates = {{March(9), March(1), March(5)}};
  Fill(one, dates);
  for (int j : {1, 2, 3}) one.AddSchedule(std::vector<int>{j});
  EXPECT_EQ(Rows(OrderSchedules(one, dates, ScheduleOrder::WidestGap)),
            (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(Rows(OrderSchedules(one, dates, ScheduleOrder::ShortestSpan)),
            (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(Rows(OrderSchedules(one, dates, ScheduleOrder::LeastCrowded)),
            (std::vector<std::int64_t>{1, 2, 3}));
  // Yet only the last date leaves no retake.
  EXPECT_EQ(Rows(OrderSchedules(one, dates, ScheduleOrder::MostRetakes)),
            (std::vector<std::int64_t>{2, 3, 1}));
  // A plan without subjects can still hold one schedule, the empty one, and its order must contain
  // row 1 rather than be empty.
  ResultsStore none;
  Fill(none, {});
  none.AddSchedule({});
  EXPECT_EQ(Rows(OrderSchedules(none, {}, ScheduleOrder::ShortestSpan)),
            std::vector<std::int64_t>{1});
}

// Random plans, thousands of schedules in all, against a stable sort on keys
// worked out schedule by schedule. Subjects without preparation days put two
// exams on one day now and then.
TEST(ScheduleOrder, AgreesWithAStableSortOnRandomPlans) {
  int total = 0;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const std::vector<testing::Subject> subjects =
        testing::RandomSubjects(random, seed % 2 ? 40 : 90);
    const std::vector<std::vector<DaySerial>> dates = testing::DatesOf(subjects);
    ResultsStore store;
    Fill(store, dates);
    StoreFiller filler(store);
    SearchState state;
    RunSearch(testing::PlanOf(subjects), static_cast<int>(subjects.size()), state, filler);
    const int rows = store.ScheduleCount();
    total += rows;
    auto spacing = [&](std::int64_t r) {
      std::vector<DaySerial> exams;
      for (std::size_t k = 0; k < dates.size(); ++k) {
        exams.push_back(dates[k][store.Choice(static_cast<int>(k), r) - 1]);
      }
      return SpacingOf(exams);
    };
    std::vector<std::int64_t> byGap(rows), bySpan(rows);
    for (int r = 0; r < rows; ++r) byGap[r] = bySpan[r] = r + 1;
    // The comparators look at the keys and not at row numbers, so ties are settled by stable_sort,
    // which leaves them in the ascending order set up just before. Spacings are worked out again
    // at each comparison, which is slow but needs no table of keys.
    std::stable_sort(byGap.begin(), byGap.end(), [&](std::int64_t a, std::int64_t b) {
      const auto x = spacing(a), y = spacing(b);
      return x.smallestGap != y.smallestGap ? x.smallestGap > y.smallestGap : x.span < y.span;
    });
    std::stable_sort(bySpan.begin(), bySpan.end(), [&](std::int64_t a, std::int64_t b) {
      const auto x = spacing(a), y = spacing(b);
      return x.span != y.span ? x.span < y.span : x.smallestGap > y.smallestGap;
    });
    EXPECT_EQ(Rows(OrderSchedules(store, dates, ScheduleOrder::WidestGap)), byGap);
    EXPECT_EQ(Rows(OrderSchedules(store, dates, ScheduleOrder::ShortestSpan)), bySpan);

    // Retakes and crowding counted plainly: every later candidate, every window.
    OrderSettings settings;
    for (const auto& s : subjects) settings.prepDays.push_back(s.prepDays);
    settings.crowdWindow = kShortestCrowdWindow + static_cast<int>(random() % 12);
    auto retakes = [&](std::int64_t r) {
      int count = 0;
      for (std::size_t k = 0; k < dates.size(); ++k) {
        const DaySerial exam = dates[k][store.Choice(static_cast<int>(k), r) - 1];
        bool left = false;
        // The threshold is at least 1, so the exam's own date, at distance 0, and earlier dates,
        // at negative distances, cannot set left. One fitting date is enough, and a subject adds
        // at most 1 to the count.
        for (DaySerial later : dates[k]) {
          left = left || later - exam >= std::max(subjects[k].prepDays, 1);
        }
        count += left;
      }
      return count;
    };
    auto crowding = [&](std::int64_t r) {
      std::vector<DaySerial> exams;
      for (std::size_t k = 0; k < dates.size(); ++k) {
        exams.push_back(dates[k][store.Choice(static_cast<int>(k), r) - 1]);
      }
      int most = 0;
      // Tries 91 start days from March 1. A fullest window can be moved to begin on its first exam
      // without losing one, so the scan finds the maximum as long as the exams lie within those
      // start days.
      for (DaySerial first = March(1); first <= March(1) + 90; ++first) {
        most = std::max(
            most, static_cast<int>(std::count_if(exams.begin(), exams.end(), [&](DaySerial exam) {
              return exam >= first && exam < first + settings.crowdWindow;
            })));
      }
      return most;
    };
    std::vector<std::int64_t> byRetakes(byGap.size()), byCrowding(byGap.size());
    for (int r = 0; r < rows; ++r) byRetakes[r] = byCrowding[r] = r + 1;
    // The retake and crowding orders break ties by the gap alone; unlike in the gap order above,
    // the span is no further key.
    std::stable_sort(byRetakes.begin(), byRetakes.end(), [&](std::int64_t a, std::int64_t b) {
      const int x = retakes(a), y = retakes(b);
      return x != y ? x > y : spacing(a).smallestGap > spacing(b).smallestGap;
    });
    std::stable_sort(byCrowding.begin(), byCrowding.end(), [&](std::int64_t a, std::int64_t b) {
      const int x = crowding(a), y = crowding(b);
      return x != y ? x < y : spacing(a).smallestGap > spacing(b).smallestGap;
    });
    EXPECT_EQ(Rows(OrderSchedules(store, dates, ScheduleOrder::MostRetakes, settings)), byRetakes);
    EXPECT_EQ(Rows(OrderSchedules(store, dates, ScheduleOrder::LeastCrowded, settings)),
              byCrowding);
  }
  // Guards the test itself: with few schedules the comparisons above would pass without showing
  // much.
  EXPECT_GT(total, 2000);
}

// 2^31 copies of one schedule, then a few others: rows made as they are read.
class RepeatingRows final : public StoredSchedules {
 public:
  static constexpr std::int64_t kRepeats = std::int64_t{1} << 31;

  RepeatingRows(std::vector<int> repeated, std::vector<std::vector<int>> tail)
      : repeated_(std::move(repeated)), tail_(std::move(tail)) {
    // The loops read repeated_ and tail_ because the parameters have been moved from. Rows lie one
    // after another with one byte per choice, so a position above 255 would be cut by the cast.
    // For three subjects the chunk takes 3 MiB, where 2^31 real rows would take 6 GiB.
    for (int r = 0; r < kChunkRows; ++r) {
      for (int p : repeated_) chunk_.push_back(static_cast<std::uint8_t>(p));
    }
    for (const auto& row : tail_) {
      for (int p : row) tailBytes_.push_back(static_cast<std::uint8_t>(p));
    }
  }
  int ColumnCount() const override { return static_cast<int>(repeated_.size()); }
  std::int64_t ScheduleCount() const override {
    return kRepeats + static_cast<std::int64_t>(tail_.size());
  }
  int BytesPerChoice() const override { return 1; }
  int Choice(int column, std::int64_t row) const override {
    // Rows count from 1: row 2^31 is still the repeated schedule, and row 2^31 + 1 reads tail_[0].
    return row <= kRepeats ? repeated_[column] : tail_[row - kRepeats - 1][column];
  }
  void ForEachChunk(const ChunkVisitor& f) const override {
    // Hands out the same buffer 2048 times with a rising first row. Because 2^20 divides 2^31, the
    // last of these chunks ends exactly at kRepeats and the tail follows without gap or overlap.
    for (std::int64_t first = 1; first <= kRepeats; first += kChunkRows) {
      f(first, chunk_.data(), kChunkRows);
    }
    f(kRepeats + 1, tailBytes_.data(), static_cast<std::int64_t>(tail_.size()));
  }

 private:
  static constexpr int kChunkRows = 1 << 20;
  std::vector<int> repeated_;
  std::vector<std::vector<int>> tail_;
  std::vector<std::uint8_t> chunk_, tailBytes_;
};

// Row numbers past 2^31 come out whole: the repeated schedule leads the
// order, so its rows keep their places and only the tail is sorted. (The
// counting sort reads the 2^31 rows twice: about a minute, so ctest labels it
// slow.)
TEST(ScheduleOrder, OrdersRowsPastTwoToThe31) {
  // March 1, then 11, 5, 7, then 21, 9, 13.
  const std::vector<std::vector<DaySerial>> dates = {
      {March(1)}, {March(11), March(5), March(7)}, {March(21), March(9), March(13)}};
  const std::vector<std::vector<int>> tail = {
      {1, 2, 2},  // +1: gap 4, span 8
      {1, 3, 3},  // +2: gap 6, span 12
      {1, 2, 3},  // +3: gap 4, span 12
      {1, 3, 2},  // +4: gap 2, span 8
      {1, 1, 2},  // +5: gap 2, span 10
  };
  const std::int64_t past = RepeatingRows::kRepeats;
  const struct {
    const char* name;
    ScheduleOrder order;
    std::vector<int> repeated;
    std::vector<std::int64_t> tailOrder;
  } cases[] = {
      // 1, 11, 21: the widest gap, 10.
      {"widest gap", ScheduleOrder::WidestGap, {1, 1, 1}, {2, 1, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RepeatingRows rows(c.repeated, tail);
    const RowOrder order = OrderSchedules(rows, dates, c.order);
    ASSERT_EQ(order.size(), past + 5);
    // The repeated rows must be reported as left in place. The loop below samples the first, one
    // in the middle and the last of them instead of reading all 2^31.
    EXPECT_GE(order.rowsInPlace(), past);
    for (std::int64_t i : {std::int64_t{0}, std::int64_t{1} << 30, past - 1}) {
      EXPECT_EQ(order[i], i + 1);
    }
    std::vector<std::int64_t> shownTail;
    for (std::int64_t i = past; i < order.size(); ++i) shownTail.push_back(order[i] - past);
    EXPECT_EQ(shownTail, c.tailOrder);
  }
  const RowOrder found = RowOrder::Found(past + 5);
  EXPECT_EQ(found[past + 4], past + 5);
}

// The orders count against the store's budget: one that fits leaves the
// budget where it found it once dropped, one that does not fails with its
// message and takes nothing.
TEST(ScheduleOrder, TheOrdersTablesCountAgainstTheBudget) {
  const bench::Workload w = bench::W1();  // 12 million rows of 8 bytes
  ResultsStore store;
  Fill(store, CandidateDatesOf(w.plan, 8));
  StoreFiller filler(store);
  SearchState state;
  RunSearch(w.plan, 8, state, filler);
  const std::vector<std::vector<DaySerial>> dates = CandidateDatesOf(w.plan, 8);
  MemoryBudget& budget = store.memoryBudget();
  // What the store holds after the search is the baseline. A table of 4 bytes per row comes to
  // about 48 million bytes for 12 million rows.
  const std::size_t kept = budget.used();
  const std::size_t table = static_cast<std::size_t>(store.ScheduleCount()) * 4;

  // Leaves room for one such table and 8 MiB of other working memory. The inner block ends the
  // order's life before the next check, since its memory stays charged while it exists.
  budget.setCeiling(kept + table + (std::size_t{8} << 20));
  {
    const RowOrder order = OrderSchedules(store, dates, ScheduleOrder::WidestGap, &budget);
    EXPECT_EQ(order.size(), store.ScheduleCount());
    EXPECT_GT(budget.used(), kept);
    EXPECT_LE(budget.used(), budget.ceiling());
  }
  EXPECT_EQ(budget.used(), kept);

  // Room for half a table is too little, so the call must throw. Afterwards the used amount has to
  // be back at kept, which means a partial charge is returned too, and the stored schedules must
  // still be there.
  budget.setCeiling(kept + table / 2);
  try {
    OrderSchedules(store, dates, ScheduleOrder::ShortestSpan, &budget);
    FAIL() << "no error";
  } catch (const OutOfMemoryError& e) {
    EXPECT_EQ(std::string(e.what()), kOrderOutOfMemoryMessage);
  }
  EXPECT_EQ(budget.used(), kept);
  EXPECT_EQ(store.ScheduleCount(), w.expectedSchedules);
}

}  // namespace
}  // namespace dorvena
