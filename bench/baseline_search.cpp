/*
 * Finds every schedule by plain backtracking and reports each one as it is found. RunSearch keeps
 * one candidate number per subject and calls a SearchReports; Writer is the one used here, passing
 * schedules to the output file and the results store, and the closing message to the message sink.
 * Generate writes the heading, commits the plan and hands over the candidate texts before the
 * search starts.
 */
#include "bench/baseline_search.h"

#include "plan/plan.h"
#include "platform/runtime/integers.h"
#include "platform/runtime/messages.h"
#include "platform/runtime/textfile.h"
#include "search/results_store.h"

namespace dorvena::baseline {

namespace {

// The tables, indexed from 1 as the program's own are.
struct Tables {
  explicit Tables(const Plan& plan, int n)
      : candidateCount(n + 1), candidateDates(n + 1), prepDays(n + 1) {
    for (int k = 1; k <= n; ++k) {
      candidateCount[k] = plan.candidateCount(k);
      // Fills index 0, so that candidate j is found at index j; a choice of 0 means none.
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

void RunSearch(const Plan& plan, int subjectCount, SearchState& state, SearchReports& reports) {
  const int n = subjectCount;
  const Tables t(plan, n);
  std::vector<int> choice(n + 1, 0);

  // Only the prep days of i, the later-listed subject, count. With e = 10 and p = 3, d fits at 7
  // or earlier and at 13 or later, while 8 to 12 conflict; with p = 0 any date fits.
  auto compatible = [&](int i, int j, int k) {
    const double d = t.candidateDates[i][j];
    const double e = t.candidateDates[k][choice[k]];
    const double p = t.prepDays[i];
    return d >= e + p || d <= e - p;
  };
  auto conflicts = [&](int i, int j) {
    for (int k = 1; k <= i - 1; ++k) {
      if (!compatible(i, j, k)) return true;
    }
    return false;
  };

  // Counts passes, not schedules: with at least one subject, the last pass finds nothing, so two
  // schedules take three passes.
  int solutionCounter = 0;
  bool solutionFound = false;
  // The subject being placed: n + 1 means all are placed, 0 that the first has run out of
  // candidates. The last subject changes fastest, so two subjects with two candidates each and no
  // conflicts give 1 1, 1 2, 2 1, 2 2.
  int i = 1;
  do {
    ++solutionCounter;
    while (i >= 1 && i <= n) {
      // Goes on after the current choice, so a subject stepped back to tries its next candidate,
      // and one that was reset starts from the first.
      int j = choice[i] + 1;
      while (j <= t.candidateCount[i] && conflicts(i, j)) ++j;
      if (j <= t.candidateCount[i]) {
        choice[i] = j;
        ++i;
      } else {
        // Cleared so that all its candidates are tried again once an earlier subject has moved.
        choice[i] = 0;
        --i;
      }
    }
    solutionFound = i > n;
    if (solutionFound) {
      reports.Schedule(solutionCounter, std::span<const int>(choice).subspan(1));
    } else {
      reports.End(solutionCounter);
    }
    // After a schedule this steps from n + 1 back to n, to move the last subject on; after the
    // final pass it goes from 0 to -1 and the loop ends.
    --i;
  } while (i >= 1);

  // Only ever grown: entries past n keep what they held. The n copied ones are all 0 by now, since
  // the search ends by resetting each subject.
  if (state.choice.size() < static_cast<std::size_t>(n)) state.choice.resize(n);
  std::copy(choice.begin() + 1, choice.end(), state.choice.begin());
  state.solutionCounter = solutionCounter;
  state.solutionFound = solutionFound;
}

namespace {

class Writer final : public SearchReports {
 public:
  Writer(const Plan& plan, const FormatSettings& settings, TextWriter& out, ResultsStore& results,
         MessageSink& messages)
      : plan_(plan), settings_(settings), out_(out), results_(results), messages_(messages) {}

  void Schedule(int, std::span<const int> choice) override {
    for (std::size_t k = 0; k < choice.size(); ++k) {
      // choice starts at subject 1, so index k belongs to subject k + 1.
      out_.Write(DateToStr(plan_.candidateDate(static_cast<int>(k) + 1, choice[k]), settings_));
      out_.Write(" ");
    }
    out_.WriteLine();
    results_.AddSchedule(choice);
  }

  // pass is the one that found nothing, so 1 means no schedule at all and otherwise pass - 1 were
  // found.
  void End(int pass) override {
    if (pass == 1) {
      messages_.ShowMessage(std::string(kNoScheduleMessage));
      out_.Write(kNoScheduleLine);
    } else {
      messages_.ShowMessage(IntToStr(pass - 1) + std::string(kSchedulesFoundSuffix));
    }
  }

 private:
  const Plan& plan_;
  const FormatSettings& settings_;
  TextWriter& out_;
  ResultsStore& results_;
  MessageSink& messages_;
};

}  // namespace

GenerateOutcome Generate(Plan& plan, const std::vector<std::string>& names,
                         std::string_view prepBoxText, const std::string& outputFileName,
                         const FormatSettings& settings, MessageSink& messages,
                         ResultsStore& results) {
  StorePrepDaysFromBox(plan, prepBoxText, messages);
  TextWriter out(outputFileName);
  for (const std::string& name : names) {
    out.Write(name);
    out.Write(" ");
  }
  out.WriteLine();
  results.Start(names);
  plan.CommitDates();
  plan.CommitCount();

  const int n = static_cast<int>(names.size());
  std::vector<std::vector<std::string>> texts(n);
  for (int k = 0; k < n; ++k) {
    for (DaySerial d : plan.candidateDates(k + 1)) texts[k].push_back(DateToStr(d, settings));
  }
  results.SetCandidateTexts(std::move(texts));

  GenerateOutcome outcome;
  Writer writer(plan, settings, out, results, messages);
  baseline::RunSearch(plan, n, outcome.search, writer);
  out.Close();
  // Leaves out the final pass: a counter of 4 means 3 schedules, and 1 means none and no results
  // to show.
  outcome.schedules = outcome.search.solutionCounter - 1;
  outcome.showResults = outcome.search.solutionCounter > 1;
  return outcome;
}

}  // namespace dorvena::baseline
