#include "ui/main_window_model.h"

#include <cstdint>
#include <exception>
#include <vector>

#include "planfile/commands.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/integers.h"
#include "platform/runtime/messages.h"

namespace dorvena {

void DropDownState::Select(int i) {
  if (i >= static_cast<int>(entries.size())) return;
  if (i < 0) {
    index = -1;
    text.clear();
    return;
  }
  index = i;
  text = entries[static_cast<std::size_t>(i)];
}

MainWindowModel::MainWindowModel(Plan& plan, const FormatSettings& settings, MessageSink& messages,
                                 ShowDay showDay)
    : plan_(plan), settings_(settings), messages_(messages), showDay_(std::move(showDay)) {}

std::vector<std::string> MainWindowModel::YearEntries() {
  std::vector<std::string> years;
  for (int year = kFirstYear; year <= kLastYear; ++year) years.push_back(std::to_string(year));
  return years;
}

void MainWindowModel::Activate(const std::vector<std::string>& settingsLines,
                               const std::string& settingsFileName) {
  // The subject being worked on keeps its marks and the days in its box
  // before the first subject becomes current again. A box without an integer
  // keeps the old days, without a word: the user only visited the settings.
  const bool subjectWasCurrent = plan_.currentSubject() >= 1;
  if (subjectWasCurrent) {
    plan_.CommitDates();
    if (const auto days = TryStrToInt(prepDaysText))
      plan_.SetPrepDays(plan_.currentSubject(), *days);
    plan_.CommitCount();
  }
  outputFileName =
      settingsFileName == kOutputFileNamePlaceholder ? kDefaultOutputFileName : settingsFileName;
  yearIndex = 0;
  monthIndex = 0;
  // Entries already in the list stay: each use of the settings adds after them.
  for (std::size_t i = 1; i < settingsLines.size(); ++i) {
    subjects.entries.push_back(settingsLines[i]);
  }
  subjects.Select(0);
  plan_.Restore(subjects.index + 1);
  // On the first visit the box is left alone: its 7 is for the first subject.
  if (subjectWasCurrent) prepDaysText = IntToStr(plan_.prepDays(plan_.currentSubject()));
  Refresh();
}

void MainWindowModel::Refresh() { RefreshCalendar(plan_, shownMonth(), settings_, showDay_); }

// Past the last year the year selector keeps its selection, as the list does;
// before the first it has none (index -1, read as 2002).
void MainWindowModel::NextMonth() {
  if (monthIndex == kMonthCount - 1) {
    monthIndex = 0;
    if (yearIndex + 1 < kYearCount) ++yearIndex;
  } else {
    ++monthIndex;
  }
  Refresh();
}

void MainWindowModel::PreviousMonth() {
  if (monthIndex == 0) {
    monthIndex = kMonthCount - 1;
    yearIndex = yearIndex - 1 < 0 ? -1 : yearIndex - 1;
  } else {
    monthIndex = monthIndex - 1 < 0 ? -1 : monthIndex - 1;
  }
  Refresh();
}

void MainWindowModel::SwitchSubject() {
  plan_.CommitDates();
  // A text that is no integer ends the command here, the old subject
  // current, while the selector already shows the new name.
  plan_.SetPrepDays(plan_.currentSubject(), StrToInt(prepDaysText));
  plan_.CommitCount();
  plan_.Restore(subjects.index + 1);
  prepDaysText = IntToStr(plan_.prepDays(plan_.currentSubject()));
  Refresh();
}

void MainWindowModel::StepPrepDays(bool up) {
  int days = 7;
  try {
    days = StrToInt(prepDaysText);
  } catch (const EConvertError&) {
    prepDaysText = "7";
  }
  // 32-bit arithmetic that wraps, so the largest value plus one becomes 1 below.
  const auto step = static_cast<std::uint32_t>(up ? 1 : -1);
  days = static_cast<int>(static_cast<std::uint32_t>(days) + step);
  if (days <= 0) days = 1;
  prepDaysText = IntToStr(days);
}

std::string MainWindowModel::ClickDay(int day, const std::string& caption) {
  return dorvena::ClickDay(plan_, shownMonth(), day, caption, settings_);
}

std::vector<std::string> MainWindowModel::CheckPlan(const Runner& runner,
                                                    DiagnosisOptions options) {
  CommitCurrentSubject(plan_, prepDaysText, messages_);
  Progress progress;
  options.stop = &progress.stop;
  Diagnosis diagnosis;
  std::exception_ptr failure;
  runner(
      [&] {
        try {
          diagnosis = Diagnose(plan_, static_cast<int>(subjects.entries.size()), options);
        } catch (...) {
          failure = std::current_exception();
        }
      },
      progress);
  if (failure) std::rethrow_exception(failure);
  if (diagnosis.verdict == Diagnosis::Verdict::Placeable) return {kScheduleExistsSentence};
  return DescribeDiagnosis(diagnosis, subjects.entries, settings_);
}

namespace {
// Message boxes belong to the caller's thread: what a search elsewhere says
// waits here until it has ended.
class DeferredMessages final : public MessageSink {
 public:
  void ShowMessage(const std::string& text) override { texts_.push_back(text); }
  void ShowTo(MessageSink& sink) const {
    for (const std::string& text : texts_) sink.ShowMessage(text);
  }

 private:
  std::vector<std::string> texts_;
};
}  // namespace

GenerateOutcome MainWindowModel::Generate(ScheduleObserver* keep, const Runner& runner) {
  DeferredMessages deferred;
  Progress progress;
  const GenerateRequest request{subjects.entries, prepDaysText, outputFileName, settings_,
                                &deferred,        keep,         &progress.stop, &progress.found};
  GenerateOutcome outcome;
  std::exception_ptr failure;
  runner(
      [&] {
        try {
          outcome = dorvena::Generate(plan_, request);
        } catch (...) {
          failure = std::current_exception();
        }
      },
      progress);
  deferred.ShowTo(messages_);
  if (failure) std::rethrow_exception(failure);
  return outcome;
}

// The preparation-days box and the shown month stay as they are.
void MainWindowModel::New() {
  plan_.Reset();
  subjects = {};
  Refresh();
}

void MainWindowModel::Save(const std::optional<std::string>& fileName) {
  SavePlan(plan_, subjects.entries, prepDaysText, fileName, settings_, messages_);
}

// Nothing changes until the whole file has been read.
void MainWindowModel::Load(const std::string& fileName) {
  std::vector<std::string> names;
  const auto boxText = LoadPlan(plan_, names, prepDaysText, fileName, settings_);
  if (!boxText) return;
  subjects = {std::move(names), {}, -1};
  subjects.Select(0);
  prepDaysText = *boxText;
  Refresh();
}

}  // namespace dorvena
