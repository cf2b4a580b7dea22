#include "ui/main_window_model.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <utility>
#include <vector>

#include "planfile/commands.h"
#include "planfile/planfile.h"
#include "planfile/recovery.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/integers.h"
#include "platform/runtime/messages.h"
#include "platform/runtime/translation.h"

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

// What undo puts back at once for a step that changes much.
struct ModelSnapshot {
  Plan plan;
  DropDownState subjects;
  std::string prepDaysText;
  std::string outputFileName;
  int yearIndex;
  int monthIndex;
};

// Around a command that may make a day or preparation-days edit: its step
// shows the window as it was before the command and after it, also when the
// command fails after the edit.
class StepScope {
 public:
  explicit StepScope(MainWindowModel& model)
      : model_(model), outer_(!model.stepOpen_), before_(model.View()) {
    model.stepOpen_ = true;
    if (outer_) model.edit_.reset();
  }
  ~StepScope() {
    if (!outer_) return;
    model_.stepOpen_ = false;
    if (!model_.edit_) return;
    PlanStep step{std::visit([](const auto& edit) -> decltype(PlanStep::edit) { return edit; },
                             *model_.edit_),
                  before_,
                  model_.View(),
                  {}};
    model_.edit_.reset();
    if (const auto* day = std::get_if<DayEdit>(&step.edit)) {
      step.name = day->marked ? TranslatedText("History", "Nap kijelölése")
                              : TranslatedText("History", "Kijelölés törlése");
    } else {
      step.name = TranslatedText("History", "Felkészülési napok");
    }
    model_.Record(std::move(step));
  }
  StepScope(const StepScope&) = delete;
  StepScope& operator=(const StepScope&) = delete;

 private:
  MainWindowModel& model_;
  bool outer_;
  PlanView before_;
};

// A preparation-days change that a commit stores counts as a change of the
// plan, also when the command fails after the commit.
class CommittedPrepDaysWatch {
 public:
  explicit CommittedPrepDaysWatch(MainWindowModel& model)
      : model_(model),
        subject_(model.plan_.currentSubject()),
        before_(subject_ >= 1 ? model.plan_.prepDays(subject_) : 0) {}
  ~CommittedPrepDaysWatch() {
    const int after = subject_ >= 1 ? model_.plan_.prepDays(subject_) : before_;
    if (after == before_) return;
    model_.MarkChanged();
    model_.edit_ = PrepDaysEdit{subject_, before_, after};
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
  // A change that no step records would leave the steps before it undoing
  // the wrong plan: the history begins again after it.
  if (!stepOpen_) RestartHistory(false);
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
  AsOneStep(TranslatedText("History", "Beállítások"),
            [&] { ActivateNow(settingsLines, settingsFileName); });
}

void MainWindowModel::ActivateNow(const std::vector<std::string>& settingsLines,
                                  const std::string& settingsFileName) {
  // The subject being worked on keeps its marks and the days in its box
  // before the first subject becomes current again. A box without an integer
  // keeps the old days, without a word: the user only visited the settings.
  const bool subjectWasCurrent = plan_.currentSubject() >= 1;
  KeepCurrentSubjectsWork();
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
  const StepScope step(*this);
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
  const StepScope step(*this);
  const int subject = plan_.currentSubject();
  const int countBefore = plan_.workCount();
  // Which entry an unmark takes out is known only before it; a mark appends
  // without a search of the list.
  const DaySerial date = ShownDate(shownMonth(), day);
  const int position =
      ClickUnmarks(shownMonth(), day, caption, settings_) ? plan_.UnmarkPosition(date) : 0;
  const DaySerial leaving =
      position >= 1 ? plan_.workDates()[static_cast<std::size_t>(position - 1)] : 0;
  std::string shown;
  if (position >= 1) {
    // The unmark, without searching the list again.
    plan_.TakeOut(position);
    shown = DateToStr(date, settings_);
  } else {
    shown = dorvena::ClickDay(plan_, shownMonth(), day, caption, settings_);
  }
  // Marks without a subject never reach the plan.
  if (subject < 1 || plan_.workCount() == countBefore) return shown;
  MarkChanged();
  if (plan_.workCount() > countBefore) {
    edit_ = DayEdit{subject, true, plan_.workCount(), date};
  } else {
    edit_ = DayEdit{subject, false, position, leaving};
  }
  return shown;
}

std::vector<std::string> MainWindowModel::CheckPlan(const Runner& runner,
                                                    DiagnosisOptions options) {
  {
    const StepScope step(*this);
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
  const StepScope step(*this);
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
  RestartHistory(true);
  Refresh();
}

bool MainWindowModel::Save(const std::optional<std::string>& fileName) {
  if (!fileName || fileName->empty()) return false;
  {
    const StepScope step(*this);
    const CommittedPrepDaysWatch watch(*this);
    SavePlan(plan_, subjects.entries, prepDaysText, fileName, settings_, messages_);
  }
  planFileName_ = *fileName;
  changed_ = false;
  history_.MarkSaved();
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
  RestartHistory(true);
  Refresh();
}

OfferedDates MainWindowModel::ReadImport(const std::string& fileName, const TimeZones& zones,
                                         ImportProgress* progress) const {
  return ReadOfferedDatesFile(fileName, settings_,
                              {kFirstYear, kLastYear, &zones, nullptr, progress});
}

ImportProposal MainWindowModel::ProposeImport(const OfferedDates& offered) const {
  Plan committed = plan_;
  committed.CommitDates();
  committed.CommitCount();
  return dorvena::ProposeImport(offered, committed, subjects.entries);
}

void MainWindowModel::Import(const ImportProposal& proposal) {
  if (proposal.empty()) return;
  AsOneStep(TranslatedText("History", "Dátumok importálása"), [&] { ImportNow(proposal); });
}

void MainWindowModel::KeepCurrentSubjectsWork() {
  if (plan_.currentSubject() < 1) return;
  const CommittedPrepDaysWatch watch(*this);
  plan_.CommitDates();
  if (const auto days = TryStrToInt(prepDaysText)) plan_.SetPrepDays(plan_.currentSubject(), *days);
  plan_.CommitCount();
}

void MainWindowModel::ImportNow(const ImportProposal& proposal) {
  const bool subjectWasCurrent = plan_.currentSubject() >= 1;
  KeepCurrentSubjectsWork();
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
  MarkChanged();  // outside any step: a new history, unsaved
  Refresh();
}

PlanView MainWindowModel::View() const {
  return {plan_.currentSubject(), subjects.index, subjects.text, yearIndex, monthIndex};
}

std::shared_ptr<const ModelSnapshot> MainWindowModel::Snapshot() const {
  return std::make_shared<const ModelSnapshot>(
      ModelSnapshot{plan_, subjects, prepDaysText, outputFileName, yearIndex, monthIndex});
}

void MainWindowModel::Record(PlanStep step) {
  if (wholeSteps_ > 0) return;
  newSteps_.push_back(std::move(step));
  history_.Recorded();
}

void MainWindowModel::RestartHistory(bool saved) {
  history_.Restart(saved);
  newSteps_.clear();
  edit_.reset();
  historyRestarted_ = true;
}

std::vector<PlanStep> MainWindowModel::TakeSteps() { return std::exchange(newSteps_, {}); }

bool MainWindowModel::TakeHistoryRestart() { return std::exchange(historyRestarted_, false); }

void MainWindowModel::AsOneStep(const std::string& name, const std::function<void()>& change) {
  // Inner steps give way to this one, also when change fails part way.
  struct Whole {
    MainWindowModel& model;
    const std::string& name;
    std::shared_ptr<const ModelSnapshot> before = model.Snapshot();
    PlanView view = model.View();
    std::uint64_t changes = model.changeCount_;
    bool wasOpen = model.stepOpen_;
    ~Whole() {
      --model.wholeSteps_;
      model.stepOpen_ = wasOpen;
      model.edit_.reset();
      if (model.changeCount_ != changes)
        model.Record({WholeEdit{before, model.Snapshot()}, view, model.View(), name});
    }
  } whole{*this, name};
  stepOpen_ = true;
  ++wholeSteps_;
  change();
}

void MainWindowModel::MakeCurrent(int subject) {
  if (plan_.currentSubject() == subject) return;
  // The list left keeps its marks, as a switch keeps them; the box shows the
  // new subject's stored days, as after a switch.
  plan_.CommitDates();
  plan_.CommitCount();
  plan_.Restore(subject);
  prepDaysText = IntToStr(plan_.prepDays(subject));
}

void MainWindowModel::Show(const PlanView& view) {
  MakeCurrent(view.currentSubject);
  // A switch's step begins with the selector showing the new subject, while
  // the old one is still current: the selector follows the current subject.
  if (view.currentSubject >= 1) {
    subjects.Select(view.currentSubject - 1);
  } else {
    subjects.index = view.subjectIndex;
    subjects.text = view.subjectText;
  }
  yearIndex = view.yearIndex;
  monthIndex = view.monthIndex;
}

void MainWindowModel::Apply(const PlanStep& step, bool forward) {
  if (const auto* whole = std::get_if<WholeEdit>(&step.edit)) {
    const ModelSnapshot& shown = forward ? *whole->after : *whole->before;
    plan_ = shown.plan;
    subjects = shown.subjects;
    prepDaysText = shown.prepDaysText;
    outputFileName = shown.outputFileName;
    yearIndex = shown.yearIndex;
    monthIndex = shown.monthIndex;
  } else if (const auto* day = std::get_if<DayEdit>(&step.edit)) {
    MakeCurrent(day->subject);
    if (day->marked == forward) {
      plan_.PutBack(day->position, day->date);
    } else {
      plan_.TakeOut(day->position);
    }
    Show(forward ? step.after : step.before);
  } else if (const auto* days = std::get_if<PrepDaysEdit>(&step.edit)) {
    MakeCurrent(days->subject);
    const int value = forward ? days->after : days->before;
    plan_.SetPrepDays(days->subject, value);
    prepDaysText = IntToStr(value);
    Show(forward ? step.after : step.before);
  }
  ++changeCount_;
  changed_ = !history_.atSaved();
  Refresh();
}

void MainWindowModel::Undo(const PlanStep& step) {
  history_.Undone();
  Apply(step, false);
}

void MainWindowModel::Redo(const PlanStep& step) {
  history_.Redone();
  Apply(step, true);
}

}  // namespace dorvena
