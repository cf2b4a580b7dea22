#include "ui/main_window_model.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <vector>

#include "planfile/commands.h"
#include "planfile/planfile.h"
#include "planfile/recovery.h"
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

// A preparation-days change that a commit stores counts as a change of the
// plan, also when the command fails after the commit.
class CommittedPrepDaysWatch {
 public:
  explicit CommittedPrepDaysWatch(MainWindowModel& model)
      : model_(model),
        subject_(model.plan_.currentSubject()),
        before_(subject_ >= 1 ? model.plan_.prepDays(subject_) : 0) {}
  ~CommittedPrepDaysWatch() {
    if (subject_ >= 1 && model_.plan_.prepDays(subject_) != before_) model_.MarkChanged();
  }
  CommittedPrepDaysWatch(const CommittedPrepDaysWatch&) = delete;
  CommittedPrepDaysWatch& operator=(const CommittedPrepDaysWatch&) = delete;

 private:
  MainWindowModel& model_;
  int subject_;
  int before_;
};

void MainWindowModel::MarkChanged() {
  changed_ = true;
  ++changeCount_;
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
  const CommittedPrepDaysWatch watch(*this);
  if (subjectWasCurrent) {
    plan_.CommitDates();
    if (const auto days = TryStrToInt(prepDaysText))
      plan_.SetPrepDays(plan_.currentSubject(), *days);
    plan_.CommitCount();
  }
  const std::string oldOutputFileName = outputFileName;
  outputFileName =
      settingsFileName == kOutputFileNamePlaceholder ? kDefaultOutputFileName : settingsFileName;
  // The first activation only sets things up.
  if (settingsLines.size() > 1 || (activated_ && outputFileName != oldOutputFileName)) {
    MarkChanged();
  }
  activated_ = true;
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
  // Restore below makes another subject current: the watch ends first.
  {
    const CommittedPrepDaysWatch watch(*this);
    plan_.CommitDates();
    // A text that is no integer ends the command here, the old subject
    // current, while the selector already shows the new name.
    plan_.SetPrepDays(plan_.currentSubject(), StrToInt(prepDaysText));
    plan_.CommitCount();
  }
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
  std::string shown = dorvena::ClickDay(plan_, shownMonth(), day, caption, settings_);
  // Marks without a subject never reach the plan.
  if (shown != caption && plan_.currentSubject() >= 1) MarkChanged();
  return shown;
}

std::vector<std::string> MainWindowModel::CheckPlan(const Runner& runner,
                                                    DiagnosisOptions options) {
  {
    const CommittedPrepDaysWatch watch(*this);
    CommitCurrentSubject(plan_, prepDaysText, messages_);
  }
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
  bool empty() const { return texts_.empty(); }
  // The note goes under the last message.
  void ShowTo(MessageSink& sink, const std::string& lastNote = {}) const {
    for (std::size_t i = 0; i < texts_.size(); ++i) {
      if (i + 1 == texts_.size() && !lastNote.empty()) {
        sink.ShowMessageWithNote(texts_[i], lastNote);
      } else {
        sink.ShowMessage(texts_[i]);
      }
    }
  }

 private:
  std::vector<std::string> texts_;
};
}  // namespace

GenerateOutcome MainWindowModel::Generate(ScheduleObserver* keep, const Runner& runner) {
  // Before anything is stored or written.
  RefuseOutputOverPlan(planFileName_, outputFileName);
  const CommittedPrepDaysWatch watch(*this);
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
  // With subjects, or once stopped, the last message is the search's end.
  const bool ended = !subjects.entries.empty() || outcome.search.stopped;
  std::string note;
  if (!failure && ended && outputFileNote) {
    std::error_code unknown;
    const std::filesystem::path written = std::filesystem::absolute(outputFileName, unknown);
    note = outputFileNote(unknown ? outputFileName : written.string());
  }
  deferred.ShowTo(messages_, note);
  if (failure) std::rethrow_exception(failure);
  return outcome;
}

// The preparation-days box and the shown month stay as they are.
void MainWindowModel::New() {
  plan_.Reset();
  subjects = {};
  changed_ = false;
  Refresh();
}

bool MainWindowModel::Save(const std::optional<std::string>& fileName) {
  if (!fileName || fileName->empty()) return false;
  {
    const CommittedPrepDaysWatch watch(*this);
    SavePlan(plan_, subjects.entries, prepDaysText, fileName, settings_, messages_);
  }
  planFileName_ = *fileName;
  changed_ = false;
  return true;
}

// Nothing changes until the whole file has been read.
void MainWindowModel::Load(const std::string& fileName) {
  std::vector<std::string> names;
  const auto boxText = LoadPlan(plan_, names, prepDaysText, fileName, settings_);
  if (!boxText) return;
  subjects = {std::move(names), {}, -1};
  subjects.Select(0);
  prepDaysText = *boxText;
  planFileName_ = fileName;
  changed_ = false;
  Refresh();
}

OfferedDates MainWindowModel::ReadImport(const std::string& fileName,
                                         const TimeZones& zones) const {
  return ReadOfferedDatesFile(fileName, settings_, {kFirstYear, kLastYear, &zones, nullptr});
}

ImportProposal MainWindowModel::ProposeImport(const OfferedDates& offered) const {
  Plan committed = plan_;
  committed.CommitDates();
  committed.CommitCount();
  return dorvena::ProposeImport(offered, committed, subjects.entries);
}

void MainWindowModel::Import(const ImportProposal& proposal) {
  if (proposal.empty()) return;
  const bool subjectWasCurrent = plan_.currentSubject() >= 1;
  {
    const CommittedPrepDaysWatch watch(*this);
    if (subjectWasCurrent) {
      plan_.CommitDates();
      if (const auto days = TryStrToInt(prepDaysText))
        plan_.SetPrepDays(plan_.currentSubject(), *days);
      plan_.CommitCount();
    }
  }
  ApplyImport(plan_, subjects.entries, proposal);
  MarkChanged();
  // As after the first settings visit, the box keeps its text for the
  // subject that becomes current.
  if (!subjectWasCurrent) subjects.Select(0);
  plan_.Restore(subjectWasCurrent ? plan_.currentSubject() : subjects.index + 1);
  Refresh();
}

void MainWindowModel::WriteRecoveryCopy(RecoveryCopy& copy) const {
  Plan committed = plan_;
  committed.CommitDates();
  // A box without an integer keeps the stored days, as a settings visit does.
  if (const auto days = TryStrToInt(prepDaysText))
    committed.SetPrepDays(committed.currentSubject(), *days);
  committed.CommitCount();
  copy.Write(committed, subjects.entries, planFileName_, settings_);
}

void MainWindowModel::RestoreLeftCopy(LeftCopy& copy) {
  std::vector<std::string> names;
  prepDaysText = TakePlan(plan_, names, std::move(*copy.plan), prepDaysText);
  copy.plan.reset();
  subjects = {std::move(names), {}, -1};
  subjects.Select(0);
  planFileName_ = copy.planFileName;
  MarkChanged();
  Refresh();
}

}  // namespace dorvena
