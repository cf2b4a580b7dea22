#include "ui/results_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "plan/plan.h"
#include "reference/workloads.h"
#include "results/results_store.h"
#include "search/generate.h"
#include "tests/support/formats.h"
#include "tests/support/messages.h"
#include "tests/support/search_reports.h"
#include "ui/results_view.h"

namespace dorvena {
namespace {

// Keeps the schedules in the store and asks for a stop once it holds `after`.
class StopAfter final : public ScheduleObserver {
 public:
  StopAfter(ResultsStore& store, std::int64_t after) : store_(store), after_(after) {}
  void Start(std::vector<std::string> names) override { store_.Start(std::move(names)); }
  void SetCandidateTexts(std::vector<std::vector<std::string>> texts) override {
    store_.SetCandidateTexts(std::move(texts));
  }
  void SetCandidateDates(std::vector<std::vector<DaySerial>> dates) override {
    store_.SetCandidateDates(std::move(dates));
  }
  void AddSchedule(std::span<const int> choice) override {
    store_.AddSchedule(choice);
    if (store_.ScheduleCount() == after_) stop = true;
  }
  std::atomic<bool> stop{false};

 private:
  ResultsStore& store_;
  std::int64_t after_;
};

// Generate on W1 stopped after `rows` schedules, as the window runs it.
void GenerateAndStop(ResultsStore& store, ResultsModel& model, std::int64_t rows) {
  bench::Workload w = bench::W1();
  StopAfter keep(store, rows);
  testing::RecordingSink messages;
  model.Update([&] {
    Generate(w.plan, {w.names, w.prepBoxText, "/dev/null", testing::DottedSettings(), &messages,
                      &keep, &keep.stop});
  });
}

// The grid's rows and an order after a stop count against the same ceiling
// as the store, which keeps 8 bytes a schedule.
TEST(ResultsModel, RowsAndOrderAfterAStopStayUnderTheCeiling) {
  constexpr std::int64_t kRows = 3'000'000;
  constexpr std::size_t kStore = kRows * 8 + (std::size_t{1} << 20);
  constexpr std::size_t kGrid = (kRows + 1) * ResultsModel::kGridBytesPerRow;
  constexpr std::size_t kOrder = kRows * 4 + (std::size_t{8} << 20);
  const struct {
    const char* name;
    std::size_t ceiling;
    bool allRows, ordered;
  } cases[] = {
      {"room for everything", kStore + kGrid + kOrder, true, true},
      {"room for the rows but not the order", kStore + kGrid + kRows, true, false},
      {"room for half the rows", kStore + kGrid / 2, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResultsStore store;
    store.setMemoryCeiling(c.ceiling);
    ResultsView view(store);
    ResultsModel model(store, view);
    GenerateAndStop(store, model, kRows);
    ASSERT_EQ(store.ScheduleCount(), kRows);
    const MemoryBudget& budget = store.memoryBudget();
    EXPECT_LE(budget.used(), c.ceiling);
    EXPECT_EQ(model.rowsCutForMemory(), !c.allRows);
    if (c.allRows) {
      EXPECT_EQ(model.rowCount(), kRows + 1);
    } else {
      EXPECT_LT(model.rowCount(), kRows + 1);
      EXPECT_GT(model.rowCount(), kRows / 4);
    }
    EXPECT_EQ(model.data(model.index(1, 0)).toString().toStdString(), store.Cell(0, 1));

    std::string failure;
    try {
      model.Reorder([&] { view.setOrder(ScheduleOrder::WidestGap); });
    } catch (const OutOfMemoryError& e) {
      failure = e.what();
    }
    EXPECT_LE(budget.used(), c.ceiling);
    EXPECT_EQ(failure, c.ordered ? "" : std::string(kOrderOutOfMemoryMessage));
    EXPECT_EQ(view.order(), c.ordered ? ScheduleOrder::WidestGap : ScheduleOrder::Found);
    // Shown row 1 is the widest gap's first, or the first found.
    EXPECT_EQ(view.StoreRow(1) != 1, c.ordered);

    // A small run afterwards leaves the big one's memory to the next.
    GenerateAndStop(store, model, 10);
    EXPECT_EQ(model.rowCount(), 11);
    EXPECT_LE(budget.used(), (std::size_t{1} << 20) + 11 * ResultsModel::kGridBytesPerRow);
  }
}

// Rows without subjects take no memory in the store, so 2^31 of them are
// cheap to keep; the grid still gets no more than an int counts.
TEST(ResultsModel, ShowsAtMostTheRowsAViewCanCount) {
  ResultsStore store;
  store.setMemoryCeiling(SIZE_MAX);
  ResultsView view(store);
  ResultsModel model(store, view);
  model.Update([&] {
    store.Start({});
    store.SetCandidateTexts({});
    for (std::int64_t r = 0; r <= std::int64_t{1} << 31; ++r) store.AddSchedule({});
  });
  EXPECT_EQ(store.RowCount(), (std::int64_t{1} << 31) + 2);
  EXPECT_EQ(model.rowCount(), 2147483647);
  EXPECT_FALSE(model.rowsCutForMemory());
  EXPECT_EQ(store.memoryBudget().used(), std::size_t{2147483647} * ResultsModel::kGridBytesPerRow);
}

// Two subjects with three dates each, every pair a schedule: found row
// 3(a - 1) + b has the first subject's date a and the second's b.
void FillPairs(ResultsStore& store) {
  store.Start({"Math", "Physics"});
  store.SetCandidateTexts({{"3/1/03", "3/10/03", "3/20/03"}, {"3/5/03", "3/15/03", "3/25/03"}});
  const auto march = [](int day) { return EncodeDate(2003, 3, day); };
  store.SetCandidateDates({{march(1), march(10), march(20)}, {march(5), march(15), march(25)}});
  for (int a = 1; a <= 3; ++a) {
    for (int b = 1; b <= 3; ++b) store.AddSchedule(std::vector<int>{a, b});
  }
}

std::vector<std::int64_t> ShownRowsOf(const ResultsView& view) {
  std::vector<std::int64_t> rows;
  for (std::int64_t r = 1; r <= view.shownSchedules(); ++r) rows.push_back(view.StoreRow(r));
  return rows;
}

// Each step changes the fixes or the order under a ceiling of `room` bytes
// beyond the store's own (0: none), as the window would; a step refused for
// memory leaves the fixes and rows as they were, except that an order
// gives up the fixes it cannot keep.
TEST(ResultsModel, FixesCombineComeOffAndFollowTheOrder) {
  const std::string kNoRoom = "Nincs elég memória a megoldások szűréséhez.";
  const struct {
    const char* name;
    std::function<void(ResultsView&)> step;
    std::size_t room;
    std::vector<DateFix> fixes;
    std::vector<std::int64_t> rows;
    std::string failure;
  } steps[] = {
      {"Math on its second date",
       [](ResultsView& v) { v.AddFix(v.FixOf(0, 4)); },
       0,
       {{0, 2}},
       {4, 5, 6},
       ""},
      {"and Physics on its third",
       [](ResultsView& v) { v.AddFix(v.FixOf(1, 3)); },
       0,
       {{0, 2}, {1, 3}},
       {6},
       ""},
      {"the same fix again",
       [](ResultsView& v) {
         v.AddFix({1, 3});
       },
       0,
       {{0, 2}, {1, 3}},
       {6},
       ""},
      {"Math's fix off",
       [](ResultsView& v) {
         v.RemoveFix({0, 2});
       },
       0,
       {{1, 3}},
       {3, 6, 9},
       ""},
      {"the widest gap first keeps the fix",
       [](ResultsView& v) { v.setOrder(ScheduleOrder::WidestGap); },
       0,
       {{1, 3}},
       {3, 6, 9},
       ""},
      {"the shortest period first too",
       [](ResultsView& v) { v.setOrder(ScheduleOrder::ShortestSpan); },
       0,
       {{1, 3}},
       {9, 6, 3},
       ""},
      {"the last fix off",
       [](ResultsView& v) {
         v.RemoveFix({1, 3});
       },
       0,
       {},
       {1, 4, 5, 8, 9, 2, 6, 7, 3},
       ""},
      {"back to found order, Math fixed on its first date",
       [](ResultsView& v) {
         v.setOrder(ScheduleOrder::Found);
         v.AddFix({0, 1});
       },
       0,
       {{0, 1}},
       {1, 2, 3},
       ""},
      // The bits take 8 bytes and the table 4 a row, the old table kept meanwhile.
      {"no room for a second fix beside the first",
       [](ResultsView& v) {
         v.AddFix({1, 2});
       },
       12 + 8 + 3,
       {{0, 1}},
       {1, 2, 3},
       kNoRoom},
      {"room for it",
       [](ResultsView& v) {
         v.AddFix({1, 2});
       },
       12 + 8 + 4,
       {{0, 1}, {1, 2}},
       {2},
       ""},
      {"no room to take a fix off",
       [](ResultsView& v) {
         v.RemoveFix({1, 2});
       },
       4 + 8 + 11,
       {{0, 1}, {1, 2}},
       {2},
       kNoRoom},
      {"an order without room for the fixes gives them up",
       [](ResultsView& v) { v.setOrder(ScheduleOrder::Found); },
       8 + 3,
       {},
       {1, 2, 3, 4, 5, 6, 7, 8, 9},
       kNoRoom},
  };
  ResultsStore store;
  ResultsView view(store);
  ResultsModel model(store, view);
  model.Update([&] { FillPairs(store); });
  MemoryBudget& budget = store.memoryBudget();
  const std::size_t kept = budget.used();
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    budget.setCeiling(s.room ? kept + s.room : SIZE_MAX);
    std::string failure;
    try {
      model.Reorder([&] { s.step(view); });
    } catch (const OutOfMemoryError& e) {
      failure = e.what();
    }
    EXPECT_EQ(failure, s.failure);
    EXPECT_EQ(view.fixes(), s.fixes);
    EXPECT_EQ(ShownRowsOf(view), s.rows);
    EXPECT_EQ(model.rowCount(), static_cast<int>(s.rows.size()) + 1);
    EXPECT_EQ(model.data(model.index(1, 1)).toString().toStdString(),
              store.Cell(1, s.rows.front()));
    EXPECT_LE(budget.used(), budget.ceiling());
  }
  budget.setCeiling(SIZE_MAX);
  // Two dates of one subject leave the names alone, and nothing to export.
  model.Reorder([&] {
    view.AddFix({0, 1});
    view.AddFix({0, 2});
  });
  EXPECT_EQ(view.shownSchedules(), 0);
  EXPECT_EQ(model.rowCount(), 1);
  std::string failure;
  try {
    view.ExamsOf(1);
  } catch (const Exception& e) {
    failure = e.what();
  }
  EXPECT_EQ(failure, "Nincs exportálható megoldás");
  // A new Generate starts without fixes.
  view.AddFix({0, 3});
  model.Update([&] { FillPairs(store); });
  EXPECT_TRUE(view.fixes().empty());
  EXPECT_EQ(model.rowCount(), 10);
}

// The pins are store rows: each step pins, unpins, orders or fixes as the
// window would, and the pins stay the same schedules, found where the order
// and the fixes now show them (0: not shown). Spans put the rows in the
// order 1, 4, 5, 8, 9, 2, 6, 7, 3.
TEST(ResultsView, PinsStayTheSameSchedulesWhateverTheOrderAndTheFixes) {
  const struct {
    const char* name;
    std::function<bool(ResultsView&)> step;  // false: the pin was refused
    std::size_t room;
    bool done;
    std::vector<std::int64_t> pins, rows;
  } steps[] = {
      {"the second row", [](ResultsView& v) { return v.Pin(2); }, 0, true, {2}, {2}},
      {"the shortest period first",
       [](ResultsView& v) {
         v.setOrder(ScheduleOrder::ShortestSpan);
         return true;
       },
       0,
       true,
       {2},
       {6}},
      {"the second row of that order",
       [](ResultsView& v) { return v.Pin(2); },
       0,
       true,
       {2, 4},
       {6, 2}},
      {"a pinned one again", [](ResultsView& v) { return v.Pin(6); }, 0, true, {2, 4}, {6, 2}},
      {"Math on its second date hides the first pin",
       [](ResultsView& v) {
         v.AddFix({0, 2});
         return true;
       },
       0,
       true,
       {2, 4},
       {0, 1}},
      {"a third", [](ResultsView& v) { return v.Pin(3); }, 0, true, {2, 4, 6}, {0, 1, 3}},
      {"a fourth is refused",
       [](ResultsView& v) { return v.Pin(2); },
       0,
       false,
       {2, 4, 6},
       {0, 1, 3}},
      {"one off",
       [](ResultsView& v) {
         v.Unpin(4);
         return true;
       },
       0,
       true,
       {2, 6},
       {0, 3}},
      {"the fix off",
       [](ResultsView& v) {
         v.RemoveFix({0, 2});
         return true;
       },
       0,
       true,
       {2, 6},
       {6, 7}},
      {"an order without room leaves found order",
       [](ResultsView& v) {
         try {
           v.setOrder(ScheduleOrder::WidestGap);
         } catch (const OutOfMemoryError&) {
           return false;
         }
         return true;
       },
       1,
       false,
       {2, 6},
       {2, 6}},
      {"a row not pinned comes off as nothing",
       [](ResultsView& v) {
         v.Unpin(9);
         return true;
       },
       0,
       true,
       {2, 6},
       {2, 6}},
  };
  ResultsStore store;
  ResultsView view(store);
  ResultsModel model(store, view);
  model.Update([&] { FillPairs(store); });
  MemoryBudget& budget = store.memoryBudget();
  const std::size_t kept = budget.used();
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    budget.setCeiling(s.room ? kept + s.room : SIZE_MAX);
    bool done = false;
    model.Reorder([&] { done = s.step(view); });
    EXPECT_EQ(done, s.done);
    EXPECT_EQ(view.pins(), s.pins);
    std::vector<std::int64_t> rows;
    for (std::size_t i = 0; i < view.pins().size(); ++i) rows.push_back(view.PinnedRow(i));
    EXPECT_EQ(rows, s.rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i] > 0) EXPECT_EQ(view.StoreRow(rows[i]), view.pins()[i]);
    }
  }
  budget.setCeiling(SIZE_MAX);
  // Found row 6 is Math's second date with Physics's third.
  const std::vector<CalendarExam> exams = view.StoredExams(6);
  ASSERT_EQ(exams.size(), 2u);
  EXPECT_EQ(exams[0].date, EncodeDate(2003, 3, 10));
  EXPECT_EQ(exams[1].date, EncodeDate(2003, 3, 25));
  // A new Generate has other schedules: no pin is kept.
  model.Update([&] { FillPairs(store); });
  EXPECT_TRUE(view.pins().empty());
}

// Math on 1, 10 or 12 March with 10 days, Physics on 5, 20 or 29 with 9: five
// schedules, Physics never on the 5th. Math on the 1st leaves a retake on the
// 12th, the 10th is too close; Physics on the 20th one just far enough on the
// 29th.
TEST(ResultsView, RetakeNoteNamesTheSubjectsWithoutARetake) {
  using testing::March;
  Plan plan = testing::PlanOf(
      {{{March(1), March(10), March(12)}, 10}, {{March(5), March(20), March(29)}, 9}});
  plan.Restore(1);
  ResultsStore store;
  testing::RecordingSink messages;
  Generate(plan,
           {{"Math", "Physics"}, "10", "/dev/null", testing::DottedSettings(), &messages, &store});
  ASSERT_EQ(store.ScheduleCount(), 5);
  ResultsView view(store);
  const std::string all = "1. megoldás – minden tantárgyból marad ismétlési lehetőség";
  const struct {
    const char* name;
    std::int64_t row;
    std::string note;
  } found[] = {
      {"both leave a retake", 1, all},
      {"Physics on its last day", 2, "2. megoldás – ismétlési lehetőség nélkül: Physics"},
      {"Math too close to its last day", 3, "3. megoldás – ismétlési lehetőség nélkül: Math"},
      {"neither", 4, "4. megoldás – ismétlési lehetőség nélkül: Math, Physics"},
      {"no row: the first", 0, all},
      {"past the rows: the first", 6, all},
  };
  for (const auto& c : found) EXPECT_EQ(view.RetakeNote(c.row), c.note) << c.name;
  // Gaps 19, 28, 10, 19 and 17: the rows as shown.
  view.setOrder(ScheduleOrder::WidestGap);
  EXPECT_EQ(view.RetakeNote(1), "1. megoldás – ismétlési lehetőség nélkül: Physics");
  EXPECT_EQ(view.RetakeNote(5), "5. megoldás – ismétlési lehetőség nélkül: Math");
  EXPECT_EQ(ResultsView(ResultsStore()).RetakeNote(1), "");
}

// What a measure's cell must show for these exams, counted plainly: every
// pair of neighbours, every window starting at an exam, every later date.
std::vector<std::string> PlainMeasures(const std::vector<testing::Subject>& subjects,
                                       const std::vector<int>& choice, int window) {
  std::vector<DaySerial> exams;
  int withoutRetake = 0;
  for (std::size_t k = 0; k < subjects.size(); ++k) {
    const DaySerial exam = subjects[k].dates[choice[k] - 1];
    exams.push_back(exam);
    bool retake = false;
    for (const DaySerial later : subjects[k].dates) {
      retake = retake || later - exam >= std::max(subjects[k].prepDays, 1);
    }
    withoutRetake += !retake;
  }
  std::sort(exams.begin(), exams.end());
  int gap = INT_MAX, crowded = 0;
  for (std::size_t i = 0; i < exams.size(); ++i) {
    if (i > 0) gap = std::min(gap, exams[i] - exams[i - 1]);
    const auto within = std::count_if(exams.begin(), exams.end(), [&](DaySerial d) {
      return d >= exams[i] && d <= exams[i] + window - 1;
    });
    crowded = std::max(crowded, static_cast<int>(within));
  }
  return {exams.size() < 2 ? "" : std::to_string(gap),
          std::to_string(exams.back() - exams.front() + 1), std::to_string(crowded),
          std::to_string(withoutRetake)};
}

// The measures beside each shown row, in every order and with a date fixed,
// against the schedule's values counted plainly; under the order a measure's
// name picks, its column runs the order's way.
TEST(ResultsView, MeasuresAreTheShownSchedulesInEveryOrder) {
  constexpr ScheduleOrder kOrders[] = {ScheduleOrder::Found, ScheduleOrder::WidestGap,
                                       ScheduleOrder::ShortestSpan, ScheduleOrder::MostRetakes,
                                       ScheduleOrder::LeastCrowded};
  std::mt19937 random(11);
  int checked = 0;
  for (int seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::vector<testing::Subject> subjects = testing::RandomSubjects(random, seed % 2 ? 20 : 70);
    if (seed == 1) subjects.resize(1);  // no gap to show
    for (auto& s : subjects) s.prepDays = static_cast<int>(random() % 6);
    Plan plan = testing::PlanOf(subjects);
    plan.Restore(1);
    ResultsStore store;
    testing::RecordingSink messages;
    Generate(plan,
             {std::vector<std::string>(subjects.size(), "S"), std::to_string(subjects[0].prepDays),
              "/dev/null", testing::DottedSettings(), &messages, &store});
    if (store.ScheduleCount() == 0) continue;
    ResultsView view(store);
    ASSERT_EQ(view.measureCount(), 4);
    const int window = kShortestCrowdWindow + static_cast<int>(random() % 12);
    view.setCrowdWindow(window);
    for (const bool fixed : {false, true}) {
      if (fixed) view.AddFix(view.FixOf(0, store.ScheduleCount()));
      for (const ScheduleOrder order : kOrders) {
        view.setOrder(order);
        std::vector<std::vector<int>> shown(4);
        for (std::int64_t row = 1; row <= view.shownSchedules(); ++row) {
          std::vector<int> choice;
          for (int k = 0; k < store.ColumnCount(); ++k) {
            choice.push_back(store.Choice(k, view.StoreRow(row)));
          }
          const std::vector<std::string> plain = PlainMeasures(subjects, choice, window);
          for (int m = 0; m < 4; ++m) {
            const std::string text = view.MeasureText(static_cast<ResultsView::Measure>(m), row);
            ASSERT_EQ(text, plain[m]) << "order " << static_cast<int>(order) << ", row " << row
                                      << ", measure " << m << (fixed ? ", fixed" : "");
            shown[m].push_back(text.empty() ? 0 : std::stoi(text));
          }
          ++checked;
        }
        for (int m = 0; m < 4; ++m) {
          if (ResultsView::kMeasureOrders[m] != order) continue;
          // The widest gap first; the others from the least up.
          if (m == 0) std::reverse(shown[m].begin(), shown[m].end());
          EXPECT_TRUE(std::is_sorted(shown[m].begin(), shown[m].end())) << "measure " << m;
        }
      }
    }
    EXPECT_EQ(view.MeasureText(ResultsView::Measure::Span, 0), "");
    EXPECT_EQ(view.MeasureText(ResultsView::Measure::Span, view.shownSchedules() + 1), "");
  }
  EXPECT_GT(checked, 1000);
  const ResultsStore empty;
  EXPECT_EQ(ResultsView(empty).measureCount(), 0);
}

TEST(ResultsView, MeasureNamesNameTheCrowdWindowsDays) {
  ResultsStore store;
  ResultsView view(store);
  const std::pair<ResultsView::Measure, std::string> names[] = {
      {ResultsView::Measure::SmallestGap, "Legkisebb szünet"},
      {ResultsView::Measure::Span, "Időtartam"},
      {ResultsView::Measure::Crowding, "Legzsúfoltabb 7 nap"},
      {ResultsView::Measure::WithoutRetake, "Ismétlés nélkül"}};
  for (const auto& [measure, name] : names) EXPECT_EQ(view.MeasureName(measure), name);
  view.setCrowdWindow(12);
  EXPECT_EQ(view.MeasureName(ResultsView::Measure::Crowding), "Legzsúfoltabb 12 nap");
}

}  // namespace
}  // namespace dorvena
