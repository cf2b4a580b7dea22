#pragma once

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/widgets/file_dialog.h"
#include "platform/widgets/spin_arrows.h"
#include "ui/calendar.h"
#include "ui/main_window_model.h"
#include "ui/overview.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace dorvena {

class DayButton;
class EditableDropDown;
class MessageSink;
class Plan;
class ResultsStore;
class SettingsWindow;
class SubjectsWindow;
class AboutWindow;
class HelpWindow;
class ResultsWindow;
class CheckPlanWindow;
class OverviewWindow;
class RecoveryCopy;

// The main window: the selectors along the top, the month calendar, Generate
// and the menu bar. What it does is MainWindowModel's; the handlers copy the
// controls into the model, run the command and show the model again. The plan
// it edits and the results store it fills belong to the application.
class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // The client area below the menu bar.
  static constexpr int kClientWidth = 539;
  static constexpr int kClientHeight = 406;

  MainWindow(Plan& plan, ResultsStore& results, const FormatSettings& settings,
             MessageSink& messages, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The other windows, created after this one.
  void setWindows(SettingsWindow* settings, AboutWindow* about, ResultsWindow* results,
                  CheckPlanWindow* checkPlan);
  // Where the calendar takes the current month from; tests pin it.
  void setClock(const Clock& clock) { model_.setClock(clock); }
  // The user guide's file, which Help -> Help shows.
  void setHelpGuide(const QString& path) { helpGuide_ = path; }

  void Activate();
  void RefreshCalendar();
  void ClickDay(DayButton* button);
  ShownMonth shownMonth() const;

  void NextMonth();
  void PreviousMonth();
  // Enter in, or leaving, the year or month selector.
  void SelectTypedYear();
  void SelectTypedMonth();
  void SwitchSubject();
  void StepPrepDays(SpinDirection direction);
  void OpenSettings();
  void CheckPlan();
  // Options -> "Felkészülési idő számítása": the rule Generate and Check plan
  // follow from now on, and at the next start.
  void ChoosePrepDaysRule(PrepDaysRule rule);
  void ShowAbout();
  void ShowHelp();
  // View -> Áttekintés, and a click on one of its chips: the subject current,
  // as a switch makes it, and the date's month shown.
  void ShowOverview();
  void ShowSubjectOn(int subject, DaySerial date);
  void Exit();

  void Generate();
  // Edit menu: the last step of the plan, or the last one undone.
  void Undo();
  void Redo();
  // Edit menu -> Tantárgyak…: the subject list to rename, remove and move in.
  void EditSubjects();
  void New();
  // True once the plan is written. Save writes the plan's own file without
  // asking, and asks for one only when the plan has none; SaveAs always asks.
  bool Save();
  bool SaveAs();
  void Load();
  // File -> Import dates: a file, its preview, and on Ok the dates added.
  void ImportDates();

  // Keeps a recovery copy of the unsaved plan there, and offers the copy a
  // program that did not end cleanly left, once the window is first activated.
  void setRecovery(RecoveryCopy* recovery) { recovery_ = recovery; }
  // Writes the recovery copy now, as its timer would; for tests.
  void WriteRecoveryCopy();

  const std::string& outputFileName() const { return model_.outputFileName; }
  bool changed() const { return model_.changed(); }
  const std::string& planFileName() const { return model_.planFileName(); }
  std::int64_t solutionCounter() const { return solutionCounter_; }

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // The arrow keys on a day button move through the calendar as it lies.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The rule checked in the menu, and the one the model follows.
  void ShowPrepDaysRule(PrepDaysRule rule);
  // The building steps, in order.
  void MakeControls(QWidget* client);
  void MakeDayButtons(QWidget* client);
  void MakeMenus();
  void NameControls();
  void ConnectHandlers();
  void SetUpRecoveryTimer();

  DayButton* ButtonForDay(int day) const;
  void ShowCaption(DayButton* button, const std::string& caption);
  // Copies the controls into the model, runs the command, and shows the
  // model again, also when the command fails part way. One command at a
  // time: one that comes while another runs is dropped.
  template <typename Command>
  void Run(Command command);
  // As Run, but a command that comes while another runs waits for its end.
  void RunWhenIdle(std::function<void()> command);
  void ReadControls();
  void ShowModel() noexcept;
  void WriteControls();
  // Runs a command's work beside the event loop, under the progress window;
  // its first line counts the schedules found or says the plan is checked.
  MainWindowModel::Runner Beside(bool countsSchedules);
  // After every command: the title, the Edit menu, and the recovery copy's
  // timer or removal.
  void NoteChanges();
  // Asks what becomes of the changes, if any; true when the command may go
  // on. A Save that fails or is cancelled cancels it.
  bool SettleChanges();
  void OfferLeftCopies();
  // The last Generate's counts by date, for the overview, now and when it opens.
  void ShowRunCounts(std::optional<ScheduleDateCounts> counts);

  QLabel* subjectLabel_;
  QLabel* yearLabel_;
  QLabel* monthLabel_;
  QLabel* prepDaysLabel_;
  QPushButton* previousMonthButton_;
  EditableDropDown* subjectSelector_;
  EditableDropDown* yearSelector_;
  EditableDropDown* monthSelector_;
  QLineEdit* prepDaysBox_;
  SpinArrows* prepDaysArrows_;
  QPushButton* nextMonthButton_;
  QPushButton* generateButton_;

  QMenu* fileMenu_;
  QAction* newAction_;
  QAction* saveAction_;
  QAction* saveAsAction_;
  QAction* loadAction_;
  QAction* importAction_;
  QAction* exitAction_;
  QMenu* editMenu_;
  QAction* undoAction_;
  QAction* redoAction_;
  QAction* subjectsAction_;
  QMenu* viewMenu_;
  QAction* overviewAction_;
  QMenu* optionsMenu_;
  QAction* settingsAction_;
  QAction* checkPlanAction_;
  QMenu* prepDaysRuleMenu_;
  // In the order of kPrepDaysRuleChoices, checkable, one at a time.
  std::vector<QAction*> prepDaysRuleActions_;
  QMenu* helpMenu_;
  QAction* aboutAction_;
  QAction* helpAction_;

  // dayButtons_[column][row], both from 1, as the calendar numbers them.
  std::array<std::array<DayButton*, 6>, 7> dayButtons_{};
  DayButton* day31Button_;

  FileDialog saveDialog_{this, FileDialog::Kind::Save};
  FileDialog openDialog_{this, FileDialog::Kind::Open};
  FileDialog importDialog_{this, FileDialog::Kind::Open};

  SettingsWindow* settingsWindow_ = nullptr;
  AboutWindow* aboutWindow_ = nullptr;
  HelpWindow* helpWindow_ = nullptr;          // made when first asked for
  OverviewWindow* overviewWindow_ = nullptr;  // the same
  std::optional<ScheduleDateCounts> runCounts_;
  QString helpGuide_;
  ResultsWindow* resultsWindow_ = nullptr;
  CheckPlanWindow* checkPlanWindow_ = nullptr;
  SubjectsWindow* subjectsWindow_ = nullptr;  // made when first asked for

  ResultsStore& results_;
  const FormatSettings& settings_;
  MainWindowModel model_;
  std::int64_t solutionCounter_ = 0;
  bool placedOnScreen_ = false;

  RecoveryCopy* recovery_ = nullptr;
  QTimer recoveryTimer_;
  std::uint64_t copiedChanges_ = 0;
  bool recoveryFailureSaid_ = false;
  bool leftCopiesOffered_ = false;
};

}  // namespace dorvena
