#include "results/schedule_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "reference/store_filler.h"
#include "results/results_store.h"
#include "results/schedule_order.h"
#include "tests/support/search_reports.h"

namespace dorvena {
namespace {

using testing::March;

std::vector<std::int64_t> Rows(const ShownRows& shown, const RowOrder& order) {
  std::vector<std::int64_t> rows;
  for (std::int64_t i = 0; i < shown.size(); ++i) {
    rows.push_back(shown.everyRow() ? order[i] : shown[i]);
  }
  return rows;
}

// The rows as candidate positions; each subject has `listLength` candidates.
void FillWith(ResultsStore& store, const std::vector<std::vector<int>>& rows, int subjects,
              int listLength) {
  store.Start(std::vector<std::string>(subjects, "x"));
  store.SetCandidateTexts(
      std::vector<std::vector<std::string>>(subjects, std::vector<std::string>(listLength, "d")));
  for (const auto& row : rows) store.AddSchedule(row);
}

// Eight schedules of three subjects, in found order and in a hand-made
// order; every fix keeps the order's sequence.
TEST(ScheduleFilter, ShowsTheOrdersRowsThatMatchEveryFix) {
  const std::vector<std::vector<int>> rows = {
      {1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 2}, {1, 1, 2}, {3, 2, 1}, {1, 2, 2}, {2, 2, 1},
  };
  // Exams on March 1, 2, 3 for each subject: the widest gap order sorts
  // the rows by their days, which is not the found order.
  const std::vector<std::vector<DaySerial>> dates(3, {March(1), March(11), March(21)});
  const struct {
    const char* name;
    std::vector<DateFix> fixes;
    std::vector<std::int64_t> found;
    bool everyRow;
  } cases[] = {
      {"no fix", {}, {1, 2, 3, 4, 5, 6, 7, 8}, true},
      {"one fix", {{0, 1}}, {1, 2, 5, 7}, false},
      {"two fixes on different subjects", {{0, 1}, {1, 2}}, {2, 7}, false},
      {"three fixes", {{0, 2}, {1, 2}, {2, 1}}, {8}, false},
      {"the same fix twice", {{0, 2}, {0, 2}}, {3, 4, 8}, false},
      {"two dates of one subject", {{0, 1}, {0, 2}}, {}, false},
      {"a date no schedule has", {{2, 3}}, {}, false},
      {"a subject the rows lack", {{3, 1}}, {}, false},
  };
  ResultsStore store;
  FillWith(store, rows, 3, 3);
  store.SetCandidateDates(dates);
  const RowOrder found = RowOrder::Found(8);
  const RowOrder byGap = OrderSchedules(store, dates, ScheduleOrder::WidestGap);
  ASSERT_LT(byGap.rowsInPlace(), 8);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ShownRows shown = FilterSchedules(store, found, c.fixes);
    EXPECT_EQ(Rows(shown, found), c.found);
    EXPECT_EQ(shown.everyRow(), c.everyRow);
    // The same rows in the other order's sequence.
    std::vector<std::int64_t> ordered;
    for (std::int64_t i = 0; i < byGap.size(); ++i) {
      if (std::count(c.found.begin(), c.found.end(), byGap[i])) ordered.push_back(byGap[i]);
    }
    EXPECT_EQ(Rows(FilterSchedules(store, byGap, c.fixes), byGap), ordered);
    // Dates each listed once match as their positions do.
    EXPECT_EQ(Rows(FilterSchedules(store, found, c.fixes, nullptr, &dates), found), c.found);
    EXPECT_EQ(FixesConflict(c.fixes), std::string(c.name) == "two dates of one subject");
  }
  // A fix every row matches shows them all without a table.
  ResultsStore same;
  FillWith(same, {{1, 2}, {1, 1}, {1, 2}}, 2, 2);
  const ShownRows all = FilterSchedules(same, RowOrder::Found(3), std::vector<DateFix>{{0, 1}});
  EXPECT_TRUE(all.everyRow());
  EXPECT_EQ(all.size(), 3);
}

// Math lists 1 March twice: a fix on either listing is on the date and lets
// the schedules through both; positions alone would split them.
TEST(ScheduleFilter, AFixIsOnItsDateWhicheverListingGaveIt) {
  const CandidateDates dates = {{March(1), March(5), March(1)}, {March(9)}};
  ResultsStore store;
  FillWith(store, {{1, 1}, {2, 1}, {3, 1}}, 2, 3);
  store.SetCandidateDates(dates);
  const RowOrder found = RowOrder::Found(3);
  const struct {
    const char* name;
    std::vector<DateFix> fixes;
    std::vector<std::int64_t> rows;
  } cases[] = {
      {"the first listing", {{0, 1}}, {1, 3}},
      {"the second listing", {{0, 3}}, {1, 3}},
      {"both listings: one date, no conflict", {{0, 1}, {0, 3}}, {1, 3}},
      {"the other date", {{0, 2}}, {2}},
      {"a position past the list", {{0, 4}}, {}},
      // 257 would read as 1 in a byte.
      {"a position past what a byte holds", {{0, 257}}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Rows(FilterSchedules(store, found, c.fixes, nullptr, &dates), found), c.rows)
        << c.name;
  }
  EXPECT_EQ(Rows(FilterSchedules(store, found, std::vector<DateFix>{{0, 3}}), found),
            std::vector<std::int64_t>{3});
  EXPECT_EQ(OnFirstListing({0, 3}, dates), (DateFix{0, 1}));
  EXPECT_EQ(OnFirstListing({0, 2}, dates), (DateFix{0, 2}));
}

// Random plans against std::copy_if over the ordered rows, with one to three
// fixes taken from a random schedule (sometimes from two, which may
// leave none), positions of one and of two bytes, in every order.
TEST(ScheduleFilter, AgreesWithCopyIfOnRandomPlans) {
  int filtered = 0;
  for (std::uint32_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const std::vector<testing::Subject> subjects = testing::RandomSubjects(random, 60);
    std::vector<std::vector<DaySerial>> dates = testing::DatesOf(subjects);
    // Unused candidates make the positions two bytes wide.
    const bool wide = seed % 3 == 0;
    ResultsStore store;
    store.Start(std::vector<std::string>(subjects.size(), "x"));
    std::vector<std::vector<std::string>> texts;
    for (auto& list : dates) {
      if (wide) list.resize(300, March(28));
      texts.emplace_back(list.size(), "d");
    }
    store.SetCandidateTexts(texts);
    ASSERT_EQ(store.BytesPerChoice(), wide ? 2 : 1);
    StoreFiller filler(store);
    SearchState state;
    RunSearch(testing::PlanOf(subjects), static_cast<int>(subjects.size()), state, filler);
    const std::int64_t count = store.ScheduleCount();
    if (count == 0) continue;
    for (ScheduleOrder order :
         {ScheduleOrder::Found, ScheduleOrder::WidestGap, ScheduleOrder::ShortestSpan}) {
      const RowOrder rows = OrderSchedules(store, dates, order);
      for (int trial = 0; trial < 4; ++trial) {
        std::vector<DateFix> fixes;
        const std::int64_t from = 1 + static_cast<std::int64_t>(random() % count);
        const std::int64_t other = 1 + static_cast<std::int64_t>(random() % count);
        for (int k = 0; k < static_cast<int>(subjects.size()); ++k) {
          if (random() % 3 == 0) fixes.push_back({k, store.Choice(k, random() % 4 ? from : other)});
        }
        std::vector<std::int64_t> ordered, expected;
        for (std::int64_t i = 0; i < rows.size(); ++i) ordered.push_back(rows[i]);
        std::copy_if(ordered.begin(), ordered.end(), std::back_inserter(expected),
                     [&](std::int64_t r) {
                       return std::all_of(fixes.begin(), fixes.end(), [&](const DateFix& f) {
                         return store.Choice(f.column, r) == f.choice;
                       });
                     });
        EXPECT_EQ(Rows(FilterSchedules(store, rows, fixes), rows), expected);
        filtered += expected.size() < ordered.size();
      }
    }
  }
  EXPECT_GT(filtered, 100);
}

// The bits and the table count against the store's budget: a filter that
// does not fit either fails with its message and leaves nothing taken.
TEST(ScheduleFilter, TheFiltersMemoryCountsAgainstTheBudget) {
  std::vector<std::vector<int>> rows;
  for (int r = 0; r < 1000; ++r) rows.push_back({1 + r % 2, 1 + r % 5});
  ResultsStore store;
  FillWith(store, rows, 2, 5);
  MemoryBudget& budget = store.memoryBudget();
  const std::size_t kept = budget.used();
  const std::size_t bits = (1000 + 63) / 64 * 8, table = 500 * 4;
  const std::vector<DateFix> fixes = {{0, 2}};
  const struct {
    const char* name;
    std::size_t room;
    bool fits;
  } cases[] = {
      {"room for both", bits + table, true},
      {"room for the bits only", bits + table - 1, false},
      {"no room for the bits", bits - 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    budget.setCeiling(kept + c.room);
    std::string failure;
    try {
      const ShownRows shown = FilterSchedules(store, RowOrder::Found(1000), fixes, &budget);
      EXPECT_EQ(shown.size(), 500);
      EXPECT_EQ(budget.used(), kept + table);
    } catch (const OutOfMemoryError& e) {
      failure = e.what();
    }
    EXPECT_EQ(failure, c.fits ? "" : "Nincs elég memória a megoldások szűréséhez.");
    EXPECT_EQ(budget.used(), kept);
  }
}

}  // namespace
}  // namespace dorvena
