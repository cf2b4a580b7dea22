#include "app/generate_choices.h"

#include <csignal>
#include <cstdio>
#include <optional>

#include "diagnosis/diagnosis.h"
#include "icalendar/icalendar.h"
#include "plan/plan.h"
#include "planfile/planfile.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/integers.h"
#include "platform/runtime/textfile.h"
#include "search/memory_budget.h"
#include "search/results_store.h"
#include "search/schedule_lines.h"

namespace dorvena {

int ExplainPlan(const Plan& plan, const std::vector<std::string>& names,
                const FormatSettings& settings) {
  MemoryBudget memory;
  DiagnosisOptions options;
  options.memory = &memory;
  const Diagnosis diagnosis = Diagnose(plan, static_cast<int>(names.size()), options);
  if (diagnosis.verdict == Diagnosis::Verdict::Placeable) {
    std::printf("%s\n", kScheduleExistsSentence);
    return 0;
  }
  for (const std::string& line : DescribeDiagnosis(diagnosis, names, settings)) {
    std::printf("%s\n", line.c_str());
  }
  return 1;
}

namespace {

// SIGINT and SIGTERM wait while a hidden file comes and goes, so a handler
// never misses one to remove.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, &old_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_;
};

template <class Write>
void ReplaceWhole(const std::string& path, OutputSteps& steps, const char* writing,
                  const char* written, Write write) {
  std::optional<FileReplacement> file;
  {
    SignalsHeld held;
    file.emplace(path);
    steps.Replacing(file->temporaryName());
  }
  try {
    steps.Reached(writing);
    write(file->writePath());
    steps.Reached(written);
    SignalsHeld held;
    file->Commit();
    steps.Replacing("");
  } catch (...) {
    SignalsHeld held;
    file.reset();
    steps.Replacing("");
    throw;
  }
}

}  // namespace

void RefuseSharedFiles(const GenerateArguments& arguments) {
  if (arguments.explain) return;
  RefuseOutputOverPlan(arguments.plan, arguments.output);
  if (arguments.calendarRow == 0) return;
  RefuseOutputOverPlan(arguments.plan, arguments.calendarFile);
  const auto output = IdentityOf(arguments.output);
  if (output && output == IdentityOf(arguments.calendarFile)) {
    throw Exception(kSameOutputsMessage);
  }
}

void WriteChosenOutputs(const GenerateArguments& arguments, const ResultsStore& results,
                        OutputSteps& steps) {
  if (arguments.order == ScheduleOrder::Found && arguments.calendarRow == 0) return;
  const RowOrder rows =
      OrderSchedules(results, results.candidateDates(), arguments.order,
                     {results.prepDays(), arguments.crowdWindow}, &results.memoryBudget());
  steps.Reached("ordered");
  if (arguments.order != ScheduleOrder::Found && rows.size() > 0) {
    ReplaceWhole(arguments.output, steps, "rewriting", "rewritten",
                 [&](const std::string& path) { WriteOrderedOutput(path, results, rows); });
  }
  if (arguments.calendarRow != 0) {
    if (arguments.calendarRow > rows.size()) {
      throw Exception("There is no schedule " + IntToStr(arguments.calendarRow));
    }
    // A calendar file must hold at least one event.
    if (results.ColumnCount() == 0) {
      throw Exception(TranslatedText("GenerateChoices", "A megoldásban nincs vizsga"));
    }
    const std::vector<CalendarExam> exams = ExamsOf(results, rows[arguments.calendarRow - 1]);
    const std::int64_t stamp = CalendarStampNow();
    ReplaceWhole(arguments.calendarFile, steps, "calendar", "calendar written",
                 [&](const std::string& path) { WriteCalendarFile(path, exams, stamp); });
  }
}

}  // namespace dorvena
