#include "ui/main_window_model.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <new>
#include <utility>
#include <vector>

#include "planfile/commands.h"
#include "planfile/planfile.h"
#include "planfile/recovery.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/integers.h"
#include "platform/runtime/messages.h"
#include "platform/runtime/translation.h"
#include "search/count_text.h"
#include "search/output_count.h"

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

// What a step that changes much at once compares the model with at its end.
struct MainWindowModel::WholeStart {
  Plan plan;
  std::vector<std::string> entries;
  std::string prepDaysText;
  std::string outputFileName;
  PlanView view;
  std::uint64_t changes;
  bool wasOpen;
};

template <typename Work>
void MainWindowModel::InStep(Work work) {
  const bool outer = !stepOpen_;
  const PlanView before = View();
  stepOpen_ = true;
  if (outer) edit_.reset();
  try {
    work();
  } catch (...) {
    if (outer) CloseStep(before);
    throw;
  }
  if (outer) CloseStep(before);
}

void MainWindowModel::CloseStep(const PlanView& before) noexcept {
  stepOpen_ = false;
  if (!edit_) return;
  const std::variant<DayEdit, PrepDaysEdit> edit = *edit_;
  edit_.reset();
  try {
    PlanStep step{std::visit([](const auto& e) -> decltype(PlanStep::edit) { return e; }, edit),
                  before,
                  View(),
                  {}};
    if (const auto* day = std::get_if<DayEdit>(&step.edit)) {
      step.name = day->marked ? TranslatedText("History", "Nap kijelölése")
                              : TranslatedText("History", "Kijelölés törlése");
    } else {
      step.name = TranslatedText("History", "Felkészülési napok");
    }
    Record(std::move(step));
  } catch (...) {
    RestartHistory(false);
  }
}

template <typename Work>
void MainWindowModel::WatchingPrepDays(Work work) {
  const int subject = plan_.currentSubject();
  const int before = subject >= 1 ? plan_.prepDays(subject) : 0;
  try {
    work();
  } catch (...) {
    NotePrepDays(subject, before);
    throw;
  }
  NotePrepDays(subject, before);
}

void MainWindowModel::NotePrepDays(int subject, int before) noexcept {
  const int after = subject >= 1 ? plan_.prepDays(subject) : before;
  if (after == before) return;
  MarkChanged();
  edit_ = PrepDaysEdit{subject, before, after};
}

void MainWindowModel::MarkChanged() noexcept {
  changed_ = true;
  ++changeCount_;
  // A change that no step records would leave the steps before it undoing
  // the wrong plan: the history begins again after it.
  if (!stepOpen_) RestartHistory(false);
}

MainWindowModel::MainWindowModel(Plan& plan, const FormatSettings& settings, MessageSink& messages,
                                 ShowDay showDay, const Clock& clock)
    : plan_(plan),
      settings_(settings),
      messages_(messages),
      showDay_(std::move(showDay)),
      clock_(&clock) {}

bool MainWindowModel::ShowMonthOf(int year, int month) {
  if (year < kFirstYear || year > kLastYear) return false;
  yearIndex = year - kFirstYear;
  monthIndex = month - 1;
  return true;
}

void MainWindowModel::ShowCurrentMonth() {
  if (!ShowMonthOf(clock_->CurrentYear(), clock_->CurrentMonth())) {
    // Outside the list's years: its nearer end.
    ShowMonthOf(clock_->CurrentYear() < kFirstYear ? kFirstYear : kLastYear, 1);
  }
}

void MainWindowModel::ShowPlansMonth() {
  const std::vector<DaySerial>& dates = plan_.workDates();
  if (plan_.currentSubject() >= 1 && !dates.empty()) {
    const CivilDate earliest = DecodeDate(*std::ranges::min_element(dates));
    if (ShowMonthOf(earliest.year, earliest.month)) return;
  }
  ShowCurrentMonth();
}

std::vector<std::string> MainWindowModel::YearEntries() {
  std::vector<std::string> years;
  for (int year = kFirstYear; year <= kLastYear; ++year) years.push_back(std::to_string(year));
  return years;
}

std::vector<std::string> MainWindowModel::MonthEntries() {
  return {"January", "February", "March",     "April",   "May",      "June",
          "July",    "August",   "September", "October", "November", "December"};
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
  // Entries already in the list stay: each use of the settings adds after them.
  for (std::size_t i = 1; i < settingsLines.size(); ++i) {
    subjects.entries.push_back(settingsLines[i]);
  }
  subjects.Select(0);
  plan_.Restore(subjects.index + 1);
  // On the first visit the box is left alone: its 7 is for the first subject.
  if (subjectWasCurrent) prepDaysText = IntToStr(plan_.prepDays(plan_.currentSubject()));
  ShowPlansMonth();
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

namespace {
// True when index changed to that of the entry whose text is text.
bool SelectEntryOfText(const std::vector<std::string>& entries, const std::string& text,
                       int& index) {
  const auto entry = std::ranges::find(entries, text);
  if (entry == entries.end()) return false;
  const int found = static_cast<int>(entry - entries.begin());
  if (found == index) return false;
  index = found;
  return true;
}
}  // namespace

void MainWindowModel::SelectTypedYear(const std::string& text) {
  if (SelectEntryOfText(YearEntries(), text, yearIndex)) Refresh();
}

void MainWindowModel::SelectTypedMonth(const std::string& text) {
  if (SelectEntryOfText(MonthEntries(), text, monthIndex)) Refresh();
}

void MainWindowModel::SwitchSubject() {
  InStep([&] {
    // Restore below makes another subject current: the watch ends first.
    WatchingPrepDays([&] {
      plan_.CommitDates();
      // A text that is no integer ends the command here, the old subject
      // current, while the selector already shows the new name.
      plan_.SetPrepDays(plan_.currentSubject(), StrToInt(prepDaysText));
      plan_.CommitCount();
    });
    plan_.Restore(subjects.index + 1);
    prepDaysText = IntToStr(plan_.prepDays(plan_.currentSubject()));
    Refresh();
  });
}

void MainWindowModel::ShowSubjectOn(int subject, DaySerial date) {
  if (subject != plan_.currentSubject() || subjects.index != subject - 1) {
    subjects.Select(subject - 1);
    SwitchSubject();
  }
  const CivilDate civil = DecodeDate(date);
  if (civil.year < kFirstYear || civil.year > kLastYear) return;
  yearIndex = civil.year - kFirstYear;
  monthIndex = civil.month - 1;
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
  std::string shown;
  InStep([&] {
    const int subject = plan_.currentSubject();
    const int countBefore = plan_.workCount();
    // Which entry an unmark takes out is known only before it; a mark appends
    // without a search of the list.
    const DaySerial date = ShownDate(shownMonth(), day);
    const int position =
        ClickUnmarks(shownMonth(), day, caption, settings_) ? plan_.UnmarkPosition(date) : 0;
    const DaySerial leaving =
        position >= 1 ? plan_.workDates()[static_cast<std::size_t>(position - 1)] : 0;
    if (position >= 1) {
      // The unmark, without searching the list again.
      plan_.TakeOut(position);
      shown = DateToStr(date, settings_);
    } else {
      shown = dorvena::ClickDay(plan_, shownMonth(), day, caption, settings_);
    }
    // Marks without a subject never reach the plan.
    if (subject < 1 || plan_.workCount() == countBefore) return;
    MarkChanged();
    if (plan_.workCount() > countBefore) {
      edit_ = DayEdit{subject, true, plan_.workCount(), date};
    } else {
      edit_ = DayEdit{subject, false, position, leaving};
    }
  });
  return shown;
}

MainWindowModel::CheckPlanAnswer MainWindowModel::CheckPlan(const Runner& runner,
                                                            DiagnosisOptions options) {
  InStep([&] { WatchingPrepDays([&] { CommitCurrentSubject(plan_, prepDaysText, messages_); }); });
  Progress progress;
  options.stop = &progress.stop;
  options.rule = prepDaysRule;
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
  return {DescribeDiagnosis(diagnosis, subjects.entries, settings_), OffersOf(diagnosis)};
}

void MainWindowModel::ApplyOffer(const Offer& offer) {
  if (offer.changes.empty()) return;
  AsOneStep(TranslatedText("History", "Javaslat alkalmazása"), [&] {
    KeepCurrentSubjectsWork();
    dorvena::ApplyOffer(plan_, offer);
    MarkChanged();
    const PlanChange& first = offer.changes.front();
    subjects.Select(first.subject - 1);
    plan_.Restore(first.subject);
    prepDaysText = IntToStr(plan_.prepDays(first.subject));
    if (first.kind != PlanChange::Kind::LowerPrepDays) {
      const CivilDate date = DecodeDate(first.day);
      if (date.year >= kFirstYear && date.year <= kLastYear) {
        yearIndex = date.year - kFirstYear;
        monthIndex = date.month - 1;
      }
    }
    Refresh();
  });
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

namespace {
class SilentMessages final : public MessageSink {
 public:
  void ShowMessage(const std::string&) override {}
};
}  // namespace

GenerateOutcome MainWindowModel::Generate(ScheduleObserver* keep, const Runner& runner,
                                          DateCounts* counts) {
  // Before anything is stored or written.
  RefuseOutputOverPlan(planFileName_, outputFileName);
  GenerateOutcome outcome;
  ScheduleCount count;
  if (!OutputSizeAgreed(runner, count)) {
    outcome.declined = true;
    return outcome;
  }
  InStep([&] { WatchingPrepDays([&] { outcome = GenerateNow(keep, runner, counts, &count); }); });
  return outcome;
}

GenerateOutcome MainWindowModel::GenerateNow(ScheduleObserver* keep, const Runner& runner,
                                             DateCounts* counts, const ScheduleCount* count) {
  DeferredMessages deferred;
  Progress progress;
  GenerateRequest request{subjects.entries, prepDaysText, outputFileName, settings_,
                          &deferred,        keep,         &progress.stop, &progress.found};
  request.dateCounts = counts;
  request.rule = prepDaysRule;
  request.progress = &progress.generate;
  request.count = count;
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

bool MainWindowModel::OutputSizeAgreed(const Runner& runner, ScheduleCount& count) {
  // An empty name is standard output, which a window has none of.
  if (!confirmLargeOutput || outputFileName.empty()) return true;
  // The plan as Generate will search it, the box's days stored without a word:
  // Generate says it if need be.
  Plan committed = plan_;
  SilentMessages silent;
  CommitCurrentSubject(committed, prepDaysText, silent);
  Progress progress;
  progress.counting = true;
  runner(
      [&] {
        try {
          count = CountOutput(committed, subjects.entries, settings_, prepDaysRule,
                              CountOptionsFromNow(&progress.stop));
        } catch (const std::bad_alloc&) {
          // Not counted: Generate runs as it would without the count.
        }
      },
      progress);
  // Stop while counting stops the command.
  if (count.kind == ScheduleCount::Kind::Stopped) return false;
  std::error_code unknown;
  const std::filesystem::path folder =
      std::filesystem::absolute(outputFileName, unknown).parent_path();
  const std::filesystem::space_info space = std::filesystem::space(folder, unknown);
  const std::uint64_t free = unknown ? UINT64_MAX : space.available;
  if (!AsksBeforeWriting(count, free)) return true;
  return confirmLargeOutput(LargeOutputQuestion(count));
}

// The preparation-days box stays as it is.
void MainWindowModel::New() {
  plan_.Reset();
  subjects = {};
  fileName_.clear();
  changed_ = false;
  RestartHistory(true);
  ShowCurrentMonth();
  Refresh();
}

bool MainWindowModel::Save(const std::optional<std::string>& fileName) {
  if (!fileName || fileName->empty()) return false;
  InStep([&] {
    WatchingPrepDays(
        [&] { SavePlan(plan_, subjects.entries, prepDaysText, fileName, settings_, messages_); });
  });
  planFileName_ = *fileName;
  fileName_ = *fileName;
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
  fileName_ = fileName;
  changed_ = false;
  RestartHistory(true);
  ShowPlansMonth();
  Refresh();
}

std::string MainWindowModel::WindowTitle(const std::string& changedMark) const {
  const std::string mark = changed_ ? changedMark : std::string();
  if (fileName_.empty()) return "Dorvena" + mark;
  const std::string shown = std::filesystem::path(fileName_).filename().string();
  return FillIn(TranslatedText("MainWindow", "%1 – Dorvena"), {shown + mark});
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
  WatchingPrepDays([&] {
    plan_.CommitDates();
    if (const auto days = TryStrToInt(prepDaysText))
      plan_.SetPrepDays(plan_.currentSubject(), *days);
    plan_.CommitCount();
  });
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
  ShowPlansMonth();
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
  // Not the plan's own file: after a New the copy still names the file last
  // saved, which a Save without a question would then overwrite.
  MarkChanged();  // outside any step: a new history, unsaved
  ShowPlansMonth();
  Refresh();
}

PlanView MainWindowModel::View() const {
  return {plan_.currentSubject(), subjects.index, subjects.text, yearIndex, monthIndex};
}

void MainWindowModel::Record(PlanStep step) noexcept {
  if (wholeSteps_ > 0) return;
  try {
    history_.Record(std::move(step));
  } catch (...) {
    RestartHistory(false);
  }
}

void MainWindowModel::RestartHistory(bool saved) noexcept {
  history_.Restart(saved);
  edit_.reset();
}

void MainWindowModel::AsOneStep(const std::string& name, const std::function<void()>& change) {
  // Inner steps give way to this one, also when change fails part way.
  const WholeStart start{plan_,  subjects.entries, prepDaysText, outputFileName,
                         View(), changeCount_,     stepOpen_};
  stepOpen_ = true;
  ++wholeSteps_;
  try {
    change();
  } catch (...) {
    CloseWholeStep(start, name);
    throw;
  }
  CloseWholeStep(start, name);
}

void MainWindowModel::CloseWholeStep(const WholeStart& start, const std::string& name) noexcept {
  --wholeSteps_;
  stepOpen_ = start.wasOpen;
  edit_.reset();
  if (changeCount_ == start.changes) return;
  try {
    Record({ChangesSince(start), start.view, View(), name});
  } catch (...) {
    RestartHistory(false);
  }
}

namespace {
// A subject's dates as the user has them: the working list of the current
// subject, the stored dates of any other.
int EffectiveCount(const Plan& plan, int k) {
  return k == plan.currentSubject() ? plan.workCount() : plan.candidateCount(k);
}
DaySerial EffectiveDate(const Plan& plan, int k, int j) {
  return k == plan.currentSubject() ? plan.workDates()[j - 1] : plan.candidateDate(k, j);
}

bool SameDates(const Plan& a, const Plan& b, int k) {
  const int count = EffectiveCount(a, k);
  if (count != EffectiveCount(b, k)) return false;
  for (int j = 1; j <= count; ++j) {
    if (EffectiveDate(a, k, j) != EffectiveDate(b, k, j)) return false;
  }
  return true;
}

SubjectContent ContentOf(const Plan& plan, int k, bool withDates) {
  SubjectContent content{k, plan.prepDays(k), std::nullopt, EffectiveCount(plan, k)};
  if (!withDates) return content;
  content.dates.emplace();
  for (int j = 1; j <= content.count; ++j) content.dates->push_back(EffectiveDate(plan, k, j));
  return content;
}
}  // namespace

WholeEdit MainWindowModel::ChangesSince(const WholeStart& start) const {
  WholeEdit edit;
  const Plan& before = start.plan;
  // The current subjects' working lists count too, stored or not.
  const int slots = std::max({before.slotCount(), plan_.slotCount(), before.currentSubject() + 1,
                              plan_.currentSubject() + 1});
  for (int k = 1; k < slots; ++k) {
    const bool sameDates = SameDates(before, plan_, k);
    if (sameDates && before.prepDays(k) == plan_.prepDays(k)) continue;
    edit.before.subjects.push_back(ContentOf(before, k, !sameDates));
    edit.after.subjects.push_back(ContentOf(plan_, k, !sameDates));
  }
  const std::vector<std::string>& entries = subjects.entries;
  const auto shared =
      std::mismatch(start.entries.begin(), start.entries.end(), entries.begin(), entries.end());
  edit.sharedEntries = static_cast<std::size_t>(shared.first - start.entries.begin());
  edit.before.entriesBeyond.assign(shared.first, start.entries.end());
  edit.after.entriesBeyond.assign(shared.second, entries.end());
  edit.before.prepDaysText = start.prepDaysText;
  edit.after.prepDaysText = prepDaysText;
  edit.before.outputFileName = start.outputFileName;
  edit.after.outputFileName = outputFileName;
  return edit;
}

std::vector<SubjectRow> MainWindowModel::SubjectRows() const {
  std::vector<SubjectRow> rows;
  const std::optional<int> boxDays = TryStrToInt(prepDaysText);
  for (std::size_t i = 0; i < subjects.entries.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    const bool current = k == plan_.currentSubject();
    rows.push_back({subjects.entries[i], std::max(EffectiveCount(plan_, k), 0),
                    current && boxDays ? *boxDays : plan_.prepDays(k)});
  }
  return rows;
}

bool MainWindowModel::RenameSubject(int index, const std::string& name) {
  std::vector<std::string>& entries = subjects.entries;
  if (index < 0 || index >= static_cast<int>(entries.size())) return false;
  const auto entry = entries.begin() + index;
  if (*entry == name) return true;
  if (std::ranges::find(entries, name) != entries.end()) {
    messages_.ShowMessage(NameTakenMessage(name));
    return false;
  }
  AsOneStep(TranslatedText("History", "Tantárgy átnevezése"), [&] {
    *entry = name;
    if (subjects.index == index) subjects.text = name;
    MarkChanged();
  });
  return true;
}

void MainWindowModel::RemoveSubject(int index) {
  const int count = static_cast<int>(subjects.entries.size());
  if (index < 0 || index >= count) return;
  std::vector<int> slots;
  for (int k = 1; k <= count; ++k) {
    if (k != index + 1) slots.push_back(k);
  }
  AsOneStep(TranslatedText("History", "Tantárgy törlése"), [&] { ReorderSubjects(slots); });
}

void MainWindowModel::MoveSubject(int index, int by) {
  const int count = static_cast<int>(subjects.entries.size());
  const int to = index + by;
  if (index < 0 || index >= count || to < 0 || to >= count || by == 0) return;
  std::vector<int> slots;
  for (int k = 1; k <= count; ++k) slots.push_back(k);
  std::swap(slots[static_cast<std::size_t>(index)], slots[static_cast<std::size_t>(to)]);
  AsOneStep(TranslatedText("History", "Tantárgy áthelyezése"), [&] { ReorderSubjects(slots); });
}

void MainWindowModel::ReorderSubjects(const std::vector<int>& slots) {
  const int current = plan_.currentSubject();
  KeepCurrentSubjectsWork();
  const Plan old = plan_;
  const std::vector<std::string> oldEntries = subjects.entries;
  const int oldCount = static_cast<int>(oldEntries.size());
  const int newCount = static_cast<int>(slots.size());
  subjects.entries.clear();
  int newCurrent = 0;
  for (int k = 1; k <= newCount; ++k) {
    const int from = slots[static_cast<std::size_t>(k - 1)];
    if (from == current) newCurrent = k;
    subjects.entries.push_back(oldEntries[static_cast<std::size_t>(from - 1)]);
    plan_.SetPrepDays(k, old.prepDays(from));
    const int dates = old.candidateCount(from);
    plan_.SetCandidateCount(k, dates);
    for (int j = 1; j <= dates; ++j) plan_.SetCandidateDate(k, j, old.candidateDate(from, j));
  }
  for (int k = newCount + 1; k <= oldCount; ++k) {
    plan_.SetCandidateCount(k, 0);
    plan_.SetPrepDays(k, 0);
  }
  MarkChanged();
  if (current >= 1) {
    // A removed current subject gives way to the one that took its place.
    const bool removed = newCurrent == 0;
    if (removed) newCurrent = std::min(current, newCount);
    subjects.Select(newCurrent - 1);
    plan_.Restore(newCurrent);
    if (removed && newCurrent >= 1) prepDaysText = IntToStr(plan_.prepDays(newCurrent));
  }
  Refresh();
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

void MainWindowModel::ApplyWhole(const WholeEdit& whole, const PlanView& view, bool forward) {
  const WholeSide& side = forward ? whole.after : whole.before;
  // A side holds the dates as the user had them, the current subject's working
  // list included: once the list current now is stored, every subject's stored
  // dates are its dates, the side's go over them, and Restore makes the side's
  // current subject's the working list again, whichever subject is current now.
  plan_.CommitDates();
  plan_.CommitCount();
  for (const SubjectContent& content : side.subjects) {
    plan_.SetPrepDays(content.subject, content.prepDays);
    if (!content.dates) continue;
    plan_.SetCandidateCount(content.subject, content.count);
    const std::vector<DaySerial>& dates = *content.dates;
    for (std::size_t j = 0; j < dates.size(); ++j) {
      plan_.SetCandidateDate(content.subject, static_cast<int>(j) + 1, dates[j]);
    }
  }
  plan_.Restore(view.currentSubject);
  subjects.entries.resize(whole.sharedEntries);
  subjects.entries.insert(subjects.entries.end(), side.entriesBeyond.begin(),
                          side.entriesBeyond.end());
  subjects.index = view.subjectIndex;
  subjects.text = view.subjectText;
  prepDaysText = side.prepDaysText;
  outputFileName = side.outputFileName;
  yearIndex = view.yearIndex;
  monthIndex = view.monthIndex;
}

void MainWindowModel::Apply(const PlanStep& step, bool forward) {
  if (const auto* whole = std::get_if<WholeEdit>(&step.edit)) {
    ApplyWhole(*whole, forward ? step.after : step.before, forward);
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

void MainWindowModel::Undo() {
  const PlanStep* step = history_.toUndo();
  if (!step) return;
  history_.Undone();
  Apply(*step, false);
}

void MainWindowModel::Redo() {
  const PlanStep* step = history_.toRedo();
  if (!step) return;
  history_.Redone();
  Apply(*step, true);
}

}  // namespace dorvena
