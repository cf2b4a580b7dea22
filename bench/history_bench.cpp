// What the undo history costs the main window's commands, each against the
// same command without it in the same run, on one subject with a million
// dates: a mark and unmark of a day, and a settings visit, whose step keeps
// what the visit changed and compares the plan before with the plan after.
//
//   dorvena_history_bench [benchmark flags]

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "plan/plan.h"
#include "platform/runtime/messages.h"
#include "ui/calendar.h"
#include "ui/main_window_model.h"

namespace dorvena::bench {
namespace {

constexpr int kDates = 1000000;

class NoMessages final : public MessageSink {
 public:
  void ShowMessage(const std::string&) override {}
};

// The model at January 2003 with subjects A and B, A current and holding
// kDates dates from before 1900, so that every unmark searches the whole list.
struct Session {
  Session() {
    model.Activate({"header", "A", "B"}, "out.txt");
    plan.SetCandidateCount(1, kDates);
    for (int j = 1; j <= kDates; ++j) plan.SetCandidateDate(1, j, -j);
    plan.Restore(1);
  }
  FormatSettings settings = DefaultFormatSettings();
  Plan plan;
  NoMessages messages;
  MainWindowModel model{plan, settings, messages, [](int, const DayCell&) {}};
};

void MarkAndUnmark(benchmark::State& state, bool history) {
  Session session;
  const ShownMonth january2003{0, 0};
  const std::string unmarked = DateToStr(ShownDate(january2003, 5), session.settings);
  const std::string marked(kMarkedCaption);
  for (auto _ : state) {
    if (history) {
      session.model.ClickDay(5, unmarked);
      session.model.ClickDay(5, marked);
    } else {
      ClickDay(session.plan, january2003, 5, unmarked, session.settings);
      ClickDay(session.plan, january2003, 5, marked, session.settings);
    }
  }
  benchmark::DoNotOptimize(session.model.history().bytes());
}

void SettingsVisit(benchmark::State& state, bool history) {
  Session session;
  for (auto _ : state) {
    if (history) {
      session.model.Activate({"header"}, "other.txt");
      session.model.Activate({"header"}, "out.txt");
    } else {
      // What the visit does without its snapshots: the commit and the restore.
      for (int visit = 0; visit < 2; ++visit) {
        session.plan.CommitDates();
        session.plan.CommitCount();
        session.plan.Restore(1);
      }
    }
  }
}

BENCHMARK_CAPTURE(MarkAndUnmark, baseline, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MarkAndUnmark, with_steps, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SettingsVisit, baseline, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SettingsVisit, with_steps, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dorvena::bench

BENCHMARK_MAIN();
