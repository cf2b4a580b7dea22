#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "diagnosis/diagnosis.h"
#include "import/date_import.h"
#include "plan/plan.h"
#include "platform/runtime/dates.h"
#include "search/generate.h"
#include "ui/calendar.h"
#include "ui/plan_history.h"
#include "ui/settings_model.h"
#include "ui/subjects_model.h"

namespace dorvena {

class MessageSink;
class RecoveryCopy;
struct LeftCopy;

// An editable drop-down list as the program sees it. Typing leaves no entry
// selected (index -1) and keeps the typed text.
struct DropDownState {
  std::vector<std::string> entries;
  std::string text;
  int index = -1;

  // As the list does it: below 0 clears the selection and the text, past the
  // last entry the selection stays as it is.
  void Select(int i);
};

// What the main window does, without the window: the state its controls show
// and one function per user command. The window copies its controls in before
// a command and shows the state afterwards, also after a command that failed
// part way: a failure is the platform's exception, which ends the handler
// where it happens, as it would end the handler itself.
class MainWindowModel {
 public:
  // The year selector lists kFirstYear ... kLastYear; the year is
  // kFirstYear + the selected index.
  static constexpr int kFirstYear = ShownMonth::kFirstYear;
  static constexpr int kLastYear = 2099;
  static constexpr int kYearCount = kLastYear - kFirstYear + 1;
  static constexpr int kMonthCount = 12;
  static constexpr char kDefaultOutputFileName[] = "dorvena.txt";

  // The calendar's view: day 1 ... 31 gets its cell.
  using ShowDay = std::function<void(int day, const DayCell& cell)>;

  // clock gives the month a new plan shows.
  MainWindowModel(Plan& plan, const FormatSettings& settings, MessageSink& messages,
                  ShowDay showDay, const Clock& clock = SystemClock());
  void setClock(const Clock& clock) { clock_ = &clock; }

  // The year and month selectors' indexes (-1 without a selection).
  int yearIndex = 0;
  int monthIndex = -1;
  DropDownState subjects;
  std::string prepDaysText = "7";
  std::string outputFileName;
  // Options -> "Felkészülési idő számítása": the program's setting, which
  // Generate and Check plan follow; the plan file knows nothing of it.
  PrepDaysRule prepDaysRule = PrepDaysRule::ListOrder;

  ShownMonth shownMonth() const { return {yearIndex, monthIndex}; }
  // The year selector's entries, "2003" ... "2099".
  static std::vector<std::string> YearEntries();
  // The month selector's entries, "January" ... "December".
  static std::vector<std::string> MonthEntries();

  // The window is activated: the current subject, if any, is committed first and the
  // next one's days are shown. settingsLines are the settings window's name lines as it
  // displays them, the header first; settingsFileName is its file-name box.
  void Activate(const std::vector<std::string>& settingsLines, const std::string& settingsFileName);
  // The calendar refresh, also the whole of a year or month change by the user.
  void Refresh();
  void NextMonth();
  void PreviousMonth();
  // Enter in, or leaving, the year or month selector with text: an entry's
  // text selects that entry and the calendar shows it; other text stays
  // without a selection, as typing left it.
  void SelectTypedYear(const std::string& text);
  void SelectTypedMonth(const std::string& text);
  // The user picked or typed in the subject selector.
  void SwitchSubject();
  // The subject current, as the user's switch makes it, and the month of
  // date shown; a year the selector does not list leaves the month as it was.
  void ShowSubjectOn(int subject, DaySerial date);
  // A click of the spin arrows; anything but "up" counts as down.
  void StepPrepDays(bool up);
  // A click on the button of `day` showing `caption`: its new caption.
  std::string ClickDay(int day, const std::string& caption);
  // What a search running elsewhere shares with whoever waits for it.
  struct Progress {
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> found{0};
    // Generate's share of the search done and bytes written.
    GenerateProgress generate;
    // While Generate counts its schedules before it writes them.
    std::atomic<bool> counting{false};
  };
  // Runs `work` (which does not throw) elsewhere, returning once it has
  // ended; sets progress.stop to end it early.
  using Runner = std::function<void(const std::function<void()>& work, Progress& progress)>;
  // "Generate!", run by runner; keep, when given, keeps the schedules for the
  // results window, and counts, when given, counts them by date. When
  // confirmLargeOutput is set, the schedules are counted first, also by runner,
  // and an output past its folder's free space or kLargeOutputBytes needs its
  // yes: without it nothing is stored or written, and the outcome says
  // `declined`. Its messages wait until it has ended and are then shown in
  // order, on the caller's thread, as is a failure.
  GenerateOutcome Generate(ScheduleObserver* keep, const Runner& runner,
                           DateCounts* counts = nullptr);
  // What Check plan tells, and the offers its sentences describe, in order.
  struct CheckPlanAnswer {
    DiagnosisSentences sentences;
    std::vector<Offer> offers;
  };
  // "Check plan...": commits the current subject as Generate does, then, run
  // by runner, says why the plan has no schedule and what would give it one,
  // or which days no schedule uses. A stop ends it as its time limit would.
  CheckPlanAnswer CheckPlan(const Runner& runner, DiagnosisOptions options = {});
  // An offer of Check plan, as one step: the subject it changes becomes
  // current, shown at the month of the day it adds or removes.
  void ApplyOffer(const Offer& offer);
  void New();
  // File -> Import dates: the file's offered dates within the year selector's
  // years; throws ImportRefusedError or EInOutError.
  // progress, when given, is what a window waiting for it shows and stops.
  OfferedDates ReadImport(const std::string& fileName, const TimeZones& zones,
                          ImportProgress* progress = nullptr) const;
  // What they add to the plan as it stands, the current subject's marks counted.
  ImportProposal ProposeImport(const OfferedDates& offered) const;
  // The proposal as one change: the current subject is committed as a
  // settings visit commits it, the new subjects join the list after the
  // others, and the calendar shows the current subject's marks, the first
  // subject's when none was selected.
  void Import(const ImportProposal& proposal);
  // Szerkesztés -> Tantárgyak…: the subjects in list order, and one step for
  // each edit of the list; index is the entry's, from 0. The current subject's
  // marks and box days are kept first, as a switch keeps them. The order
  // matters: a subject's preparation days part it from those before it.
  std::vector<SubjectRow> SubjectRows() const;
  // Refuses a name another entry has, with NameTakenMessage; false then.
  bool RenameSubject(int index, const std::string& name);
  // The subject goes with its dates and days; the one after it takes its
  // place as current when it was current.
  void RemoveSubject(int index);
  // One place up (by -1) or down (by 1), with its dates and days.
  void MoveSubject(int index, int by);
  // std::nullopt is a cancelled dialog; true once the file is written.
  bool Save(const std::optional<std::string>& fileName);
  void Load(const std::string& fileName);

  // Changes that no Save, Load or New has put away since: a mark or unmark, a
  // preparation-days change a commit stores, other subjects or another output
  // file from the settings. changeCount() counts every change of the run.
  bool changed() const { return changed_; }
  std::uint64_t changeCount() const { return changeCount_; }
  // The plan file last saved or loaded, "" before the first; New keeps it, as
  // the file is still there to be overwritten.
  const std::string& planFileName() const { return planFileName_; }
  // The file this plan is kept in, which Save writes without asking: that of
  // its Load or last Save; "" for a new plan and a restored copy.
  const std::string& fileName() const { return fileName_; }
  // The window's caption: "terv.txt – Dorvena" for a plan with a file, else
  // "Dorvena"; changedMark follows the name while the plan is changed.
  std::string WindowTitle(const std::string& changedMark) const;
  // When set, the line under Generate's last message, given the output file's
  // full path.
  std::function<std::string(const std::string& path)> outputFileNote;
  // When set, asks the question and says whether the user agreed.
  std::function<bool(const std::string& question)> confirmLargeOutput;

  // Undo and redo. Each command that changes the plan leaves one step in the
  // history; Undo and Redo put the plan back as it was before or after the
  // step at hand and show the subject and month it was made on, the plan
  // unchanged exactly where it was last saved. Without a step they do nothing.
  void Undo();
  void Redo();
  const PlanHistory& history() const { return history_; }
  void setHistoryMemoryLimit(std::size_t bytes) { history_.setMemoryLimit(bytes); }
  // Runs change as one step, named name, that undo puts back whole; for a
  // command that changes much at once, such as the settings or an import.
  // A change made outside any step begins a new history instead.
  void AsOneStep(const std::string& name, const std::function<void()>& change);

  // The plan as Save would write it, the working list committed, into copy.
  void WriteRecoveryCopy(RecoveryCopy& copy) const;
  MessageSink& messages() const { return messages_; }
  const Plan& plan() const { return plan_; }
  // A readable left copy, loaded as Load loads a file; the plan is changed
  // and has the plan file name it had.
  void RestoreLeftCopy(LeftCopy& copy);

 private:
  struct WholeStart;
  void MarkChanged() noexcept;
  void ImportNow(const ImportProposal& proposal);
  // slots[i] is the slot whose subject becomes slot i + 1; the others go.
  void ReorderSubjects(const std::vector<int>& slots);
  // The current subject, if any, keeps its marks and the box's days when they
  // are an integer; other text keeps the old days without a word.
  void KeepCurrentSubjectsWork();
  void ActivateNow(const std::vector<std::string>& settingsLines,
                   const std::string& settingsFileName);
  // count, when not null, is the plan's count made just before.
  GenerateOutcome GenerateNow(ScheduleObserver* keep, const Runner& runner, DateCounts* counts,
                              const ScheduleCount* count);
  // Whether Generate may go on writing: the output counted into `count` and,
  // when large, agreed to. The count stays Unknown when none was made.
  bool OutputSizeAgreed(const Runner& runner, ScheduleCount& count);
  PlanView View() const;
  // Runs work as a step: a day or preparation-days edit it makes becomes one,
  // showing the window as it was before work and after it, also when work
  // fails after the edit.
  template <typename Work>
  void InStep(Work work);
  void CloseStep(const PlanView& before) noexcept;
  // A preparation-days change that a commit in work stores counts as a
  // change of the plan, also when work fails after the commit.
  template <typename Work>
  void WatchingPrepDays(Work work);
  void NotePrepDays(int subject, int before) noexcept;
  void CloseWholeStep(const WholeStart& start, const std::string& name) noexcept;
  WholeEdit ChangesSince(const WholeStart& start) const;
  // A step that cannot be kept (no memory for it) begins a new history, as a
  // change outside any step does.
  void Record(PlanStep step) noexcept;
  void RestartHistory(bool saved) noexcept;
  void MakeCurrent(int subject);
  // A plan that came in whole shows where its work is: the month of the
  // current subject's earliest date, or the current month when it has none
  // or the year list has not its year.
  void ShowPlansMonth();
  void ShowCurrentMonth();
  bool ShowMonthOf(int year, int month);
  void Show(const PlanView& view);
  void ApplyWhole(const WholeEdit& whole, const PlanView& view, bool forward);
  void Apply(const PlanStep& step, bool forward);

  Plan& plan_;
  const FormatSettings& settings_;
  MessageSink& messages_;
  ShowDay showDay_;
  const Clock* clock_;
  bool changed_ = false;
  std::uint64_t changeCount_ = 0;
  std::string planFileName_;
  std::string fileName_;
  bool activated_ = false;
  PlanHistory history_;
  // The edit the running command made, and whether a step is being built
  // around it; inside AsOneStep the whole step takes the place of both.
  std::optional<std::variant<DayEdit, PrepDaysEdit>> edit_;
  bool stepOpen_ = false;
  int wholeSteps_ = 0;
};

}  // namespace dorvena
