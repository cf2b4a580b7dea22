/*
 * Decides whether a group of subjects can be scheduled by copying their dates and preparation days
 * into a small plan and running the search on it. The first schedule reported is thrown out of the
 * search as an exception, which becomes the answer true. A search that runs to its end gives
 * false, and one cut short gives no answer.
 */
#include "diagnosis/checker.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "plan/plan.h"
#include "results/memory_budget.h"
#include "search/search.h"

namespace dorvena {

namespace {

struct FirstSchedule {};

// Ends the search at its first schedule, keeping its choices.
class StopAtFirst final : public SearchReports {
 public:
  void Schedule(std::int64_t, std::span<const int> choice) override {
    choice_.assign(choice.begin(), choice.end());
    // The choice is copied first, because the span is only a view and the throw unwinds the
    // search.
    throw FirstSchedule{};
  }
  void End(std::int64_t) override {}
  const std::vector<int>& choice() const { return choice_; }

 private:
  std::vector<int> choice_;
};

}  // namespace

DaySerial FirstCalendarDay() { return EncodeDate(1, 1, 1); }
DaySerial LastCalendarDay() { return EncodeDate(9999, 12, 31); }

std::optional<bool> Checker::Placeable(const std::vector<int>& subjects,
                                       std::span<const SubjectOverride> overrides,
                                       std::vector<DaySerial>* witness,
                                       std::size_t tableBudgetBytes) const {
  if (TimeUp()) return std::nullopt;
  Plan sub;
  const int n = static_cast<int>(subjects.size());
  for (int i = 0; i < n; ++i) {
    const int k = subjects[i];
    std::vector<DaySerial> dates = plan_.candidateDates(k);
    int prep = plan_.prepDays(k);
    // Later overrides of the same subject win, and an empty date list replaces its dates with
    // none.
    for (const SubjectOverride& o : overrides) {
      if (o.subject != k) continue;
      if (o.dates) dates = *o.dates;
      if (o.prepDays) prep = *o.prepDays;
    }
    // Subjects are renumbered by list position: for {2, 5}, subject 5 becomes 2 here.
    sub.SetCandidateCount(i + 1, static_cast<int>(dates.size()));
    for (std::size_t j = 0; j < dates.size(); ++j) {
      sub.SetCandidateDate(i + 1, static_cast<int>(j) + 1, dates[j]);
    }
    sub.SetPrepDays(i + 1, prep);
  }
  SearchState state;
  StopAtFirst reports;
  SearchOptions options;
  std::optional<MemoryShare> tables;
  if (memory_) {
    tableBudgetBytes = std::min(tableBudgetBytes, memory_->left());
    tables = memory_->Take(tableBudgetBytes);
    // Without a share of memory the search still runs, but with no table budget.
    if (!tables) tableBudgetBytes = 0;
  }
  options.tableBudgetBytes = tableBudgetBytes;
  options.stop = stop_;
  options.deadline = deadline_;
  options.rule = rule_;
  try {
    RunSearch(sub, n, state, reports, options);
  } catch (const FirstSchedule&) {
    if (witness) {
      witness->clear();
      for (int i = 0; i < n; ++i) {
        witness->push_back(sub.candidateDate(i + 1, reports.choice()[static_cast<std::size_t>(i)]));
      }
    }
    return true;
  }
  // A stopped search has proved nothing, so it must not count as false.
  if (state.stopped) return std::nullopt;
  return false;
}

std::optional<bool> Checker::PlaceableAll(int subjectCount,
                                          std::span<const SubjectOverride> overrides,
                                          std::vector<DaySerial>* witness) const {
  std::vector<int> all(static_cast<std::size_t>(subjectCount));
  // Numbers and positions agree here, so witness[k - 1] is the date of subject k.
  std::iota(all.begin(), all.end(), 1);
  return Placeable(all, overrides, witness);
}

}  // namespace dorvena
