#include "ui/results_model.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "plan/plan.h"
#include "reference/workloads.h"
#include "search/generate.h"
#include "search/results_store.h"
#include "tests/support/formats.h"
#include "tests/support/messages.h"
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
  ResultsModel::Update update(model);
  Generate(w.plan, {w.names, w.prepBoxText, "/dev/null", testing::DottedSettings(), &messages,
                    &keep, &keep.stop});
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
      ResultsModel::Reorder reorder(model);
      view.setOrder(ScheduleOrder::WidestGap);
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
  {
    ResultsModel::Update update(model);
    store.Start({});
    store.SetCandidateTexts({});
    for (std::int64_t r = 0; r <= std::int64_t{1} << 31; ++r) store.AddSchedule({});
  }
  EXPECT_EQ(store.RowCount(), (std::int64_t{1} << 31) + 2);
  EXPECT_EQ(model.rowCount(), 2147483647);
  EXPECT_FALSE(model.rowsCutForMemory());
  EXPECT_EQ(store.memoryBudget().used(), std::size_t{2147483647} * ResultsModel::kGridBytesPerRow);
}

}  // namespace
}  // namespace dorvena
