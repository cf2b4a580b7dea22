/*
 * Enumerates every choice of one candidate date per subject that keeps the preparation days,
 * backtracking over the subjects in list order. RunSearch copies the plan into tables, hands each
 * complete choice to the reports and fills the state only when the search has ended.
 * ReferenceEngine::Search runs it with a Writer, which writes a schedule's dates as one line and
 * then has the output keep its positions.
 */
#include "reference/reference_search.h"

#include "plan/plan.h"

namespace dorvena::reference {

namespace {

// The tables, indexed from 1 as the program's own are.
struct Tables {
  explicit Tables(const Plan& plan, int n)
      : candidateCount(n + 1), candidateDates(n + 1), prepDays(n + 1) {
    for (int k = 1; k <= n; ++k) {
      candidateCount[k] = plan.candidateCount(k);
      // Position 0 is a placeholder, so candidate j sits at index j and a choice of 0 means none
      // yet.
      candidateDates[k].push_back(0);
      for (DaySerial d : plan.candidateDates(k)) candidateDates[k].push_back(d);
      prepDays[k] = plan.prepDays(k);
    }
  }
  std::vector<int> candidateCount;
  std::vector<std::vector<DaySerial>> candidateDates;
  std::vector<int> prepDays;
};

}  // namespace

void RunSearch(const Plan& plan, int subjectCount, SearchState& state, SearchReports& reports,
               PrepDaysRule rule) {
  const int n = subjectCount;
  const Tables t(plan, n);
  std::vector<int> choice(n + 1, 0);

  auto compatible = [&](int i, int j, int k) {
    const double d = t.candidateDates[i][j];
    const double e = t.candidateDates[k][choice[k]];
    const double p = t.prepDays[i];
    // Only subject i's days count, on both sides: with p = 3 and e = 8, day 10 conflicts while 5
    // and 11 do not.
    if (rule == PrepDaysRule::ListOrder) return d >= e + p || d <= e - p;
    // The exam that comes second in time needs its own subject's days.
    const double q = t.prepDays[k];
    if (d > e) return d - e >= p;
    if (d < e) return e - d >= q;
    return p <= 0 && q <= 0;
  };
  auto conflicts = [&](int i, int j) {
    for (int k = 1; k <= i - 1; ++k) {
      if (!compatible(i, j, k)) return true;
    }
    return false;
  };

  std::int64_t solutionCounter = 0;
  std::int64_t nodes = 0;
  bool solutionFound = false;
  int i = 1;
  do {
    // Counts passes, not schedules: after two schedules the last, failing pass reports End(3).
    ++solutionCounter;
    while (i >= 1 && i <= n) {
      int j = choice[i] + 1;
      while (j <= t.candidateCount[i] && conflicts(i, j)) ++j;
      if (j <= t.candidateCount[i]) {
        choice[i] = j;
        ++nodes;
        ++i;
      } else {
        // Back to 0, so that the next visit starts at candidate 1 again, while subject i - 1 goes
        // on after the candidate it holds.
        choice[i] = 0;
        --i;
      }
    }
    // Without subjects the loop above is skipped and one empty schedule is reported.
    solutionFound = i > n;
    if (solutionFound) {
      reports.Schedule(solutionCounter, std::span<const int>(choice).subspan(1));
    } else {
      reports.End(solutionCounter);
    }
    // After a schedule this returns to subject n for its next candidate; after exhaustion i drops
    // from 0 to -1 and the search ends.
    --i;
  } while (i >= 1);

  // Only grows: entries beyond n keep their values.
  if (state.choice.size() < static_cast<std::size_t>(n)) state.choice.resize(n);
  std::copy(choice.begin() + 1, choice.end(), state.choice.begin());
  state.solutionCounter = solutionCounter;
  state.solutionFound = solutionFound;
  state.nodes = nodes;
}

namespace {

class Writer final : public SearchReports {
 public:
  Writer(const Plan& plan, const FormatSettings& settings, ScheduleOutput& output)
      : plan_(plan), settings_(settings), output_(output) {}

  void Schedule(std::int64_t, std::span<const int> choice) override {
    for (std::size_t k = 0; k < choice.size(); ++k) {
      output_.out.Write(
          DateToStr(plan_.candidateDate(static_cast<int>(k) + 1, choice[k]), settings_));
      output_.out.Write(" ");
    }
    output_.out.WriteLine();
    output_.Keep(choice);
  }

  void End(std::int64_t pass) override { output_.End(pass); }

 private:
  const Plan& plan_;
  const FormatSettings& settings_;
  ScheduleOutput& output_;
};

}  // namespace

void ReferenceEngine::Search(const Plan& plan, const GenerateRequest& request,
                             std::vector<std::vector<std::string>>, ScheduleOutput& output,
                             SearchState& state) const {
  Writer writer(plan, request.settings, output);
  reference::RunSearch(plan, static_cast<int>(request.names.size()), state, writer, request.rule);
}

}  // namespace dorvena::reference
