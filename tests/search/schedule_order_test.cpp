/*
 * Checks the two sorted orders of stored schedules, widest gap and shortest span, against orders
 * worked out by hand and against a plain stable sort. Dates go into a ResultsStore through Fill,
 * which has to run before schedules are added; OrderSchedules then reads the store together with
 * the same date lists, and Rows unpacks its answer for comparison. Schedules and candidate
 * positions both count from 1. Ties matter throughout: schedules equal in gap and span have to
 * stay in the order they were found.
 */
#include "search/schedule_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "reference/store_filler.h"
#include "search/results_store.h"
#include "tests/support/search_reports.h"

namespace dorvena {
namespace {

using testing::March;

// Copies the order into a plain vector, so that a whole order is compared in one expectation.
std::vector<std::int64_t> Rows(const RowOrder& order) {
  std::vector<std::int64_t> rows;
  for (std::int64_t i = 0; i < order.size(); ++i) rows.push_back(order[i]);
  return rows;
}

// Fewer than two exams give 0 for both values. March 20, 1 and 8 sort to 1, 8, 20: gaps 7 and 12,
// so the smallest is 7 and the span 19.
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

// Leaves the store ready for AddSchedule but with no schedules in it. The names and texts are
// fillers; what counts is one name per subject and one text per date, so that positions in the
// store match those in the date lists.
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
  // Larger gap first, then smaller span: 1, 3 and 5 (gap 4, span 8) come before 9 (gap 4, span 9),
  // and 8 with gap 3 follows.
  const std::vector<std::int64_t> byGap = {1, 3, 5, 9, 8, 4, 7, 2, 6};
  // Smaller span first, then larger gap: among the schedules of span 8, gap 4 puts 1, 3 and 5
  // before 2 (gap 2) and 6 (gap 0).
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
      for (int k = 0; k < 3; ++k) {
        auto& list = dates[k];
        // Each date is listed once, when first met, and the choice is its position from 1. Row {1,
        // 3, 9} becomes {1, 2, 1}, as the second list already holds 5. The second search is needed
        // because push_back may invalidate the iterator.
        const auto at = std::find(list.begin(), list.end(), March(row[k]));
        if (at == list.end()) list.push_back(March(row[k]));
        choice.push_back(
            static_cast<int>(std::find(list.begin(), list.end(), March(row[k])) - list.begin()) +
            1);
      }
      choices.push_back(choice);
    }
    // The unused dates go at the end, so the positions already chosen stay valid.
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

// A single exam has gap 0 and span 0, so all three schedules tie although their dates are out of
// order.
TEST(ScheduleOrder, OneSubjectAndNoSubjectKeepTheFoundOrder) {
  ResultsStore one;
  const std::vector<std::vector<DaySerial>> dates = {{March(9), March(1), March(5)}};
  Fill(one, dates);
  for (int j : {1, 2, 3}) one.AddSchedule(std::vector<int>{j});
  EXPECT_EQ(Rows(OrderSchedules(one, dates, ScheduleOrder::WidestGap)),
            (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(Rows(OrderSchedules(one, dates, ScheduleOrder::ShortestSpan)),
            (std::vector<std::int64_t>{1, 2, 3}));
  ResultsStore none;
  Fill(none, {});
  none.AddSchedule({});
  EXPECT_EQ(Rows(OrderSchedules(none, {}, ScheduleOrder::ShortestSpan)),
            std::vector<std::int64_t>{1});
}

// Random plans, thousands of schedules in all, against a stable sort on keys
// worked out schedule by schedule.
TEST(ScheduleOrder, AgreesWithAStableSortOnRandomPlans) {
  int total = 0;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::vector<testing::Subject> subjects(2 + random() % 5);
    std::vector<std::vector<DaySerial>> dates;
    for (auto& s : subjects) {
      for (int j = 0, count = 2 + static_cast<int>(random() % 6); j < count; ++j) {
        // Odd seeds spread the dates over 40 days, even ones over 90, so plans fall on both sides
        // of 64 days. A list may repeat a date.
        s.dates.push_back(March(1) + static_cast<int>(random() % (seed % 2 ? 40 : 90)));
      }
      s.prepDays = static_cast<int>(random() % 3);
      dates.push_back(s.dates);
    }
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
    // Sorting starts from the found order, which the stable sort then keeps among ties.
    for (int r = 0; r < rows; ++r) byGap[r] = bySpan[r] = r + 1;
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
  }
  // Guards against plans that yield too few schedules for the comparison to mean much.
  EXPECT_GT(total, 2000);
}

}  // namespace
}  // namespace dorvena
