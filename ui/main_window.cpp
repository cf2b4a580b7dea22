/*
 * Ties the calendar, selectors, menus and secondary windows to one MainWindowModel. A typical
 * command takes one path: a signal calls a method here, Run copies the controls into the model,
 * the model changes, and ShowModel writes the outcome back to the controls, menu texts, title and
 * overview. Questions about unsaved changes, files or offers are asked outside Run, because Run
 * drops a command while another is busy. Changes start a timer that writes a recovery copy; a
 * clean close removes it, and a left one is offered at a start. setWindows must come before
 * Activate.
 */
#include "ui/main_window.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <exception>
#include <optional>
#include <utility>

#include "planfile/recovery.h"
#include "platform/locale/system_time_zones.h"
#include "platform/runtime/errors.h"
#include "platform/widgets/application.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/day_button.h"
#include "platform/widgets/drop_down.h"
#include "platform/widgets/lines_memo.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/progress_window.h"
#include "results/results_store.h"
#include "search/count_text.h"
#include "search/prep_days_rule.h"
#include "ui/about_window.h"
#include "ui/check_plan_window.h"
#include "ui/help_window.h"
#include "ui/import_preview_window.h"
#include "ui/overview_window.h"
#include "ui/results_window.h"
#include "ui/settings_window.h"
#include "ui/subjects_window.h"

namespace dorvena {

namespace {
// Where Qt's settings store keeps the program's own settings.
constexpr char kSettingsOrganization[] = "dorvena";
constexpr char kSettingsApplication[] = "dorvena";
constexpr char kPrepDaysRuleKey[] = "prepDaysRule";
// The window as designed: its place on the screen and its controls' in the
// client area below the menu bar (MainWindow::kClientWidth and
// kClientHeight). A label's size is its text's.
struct MainWindowDesign {
  // Places are relative to the client area, except this one, which is on the screen.
  QPoint window{197, 112};
  int headingPixels = 13;  // the font of the three headings over the selectors
  QPoint subjectLabel{104, 8};
  QPoint yearLabel{240, 8};
  QPoint monthLabel{304, 8};
  // The month box is wider than designed, so "September" shows whole; what
  // stands right of it moves along.
  QPoint prepDaysLabel{410, 8};
  QRect previousMonthButton{56, 32, 49, 25};
  QRect subjectSelector{112, 32, 129, 21};
  QRect yearSelector{248, 32, 57, 21};
  QRect monthSelector{312, 32, 93, 21};
  QRect prepDaysBox{412, 32, 25, 21};
  QRect prepDaysArrows{436, 32, 17, 25};
  QRect nextMonthButton{460, 32, 49, 25};
  QRect generateButton{232, 368, 75, 25};
  // Days 1 ... 30 six a row from here, day 31 below the fifth row's middle.
  QPoint firstDay{90, 60};
  QSize day{60, 50};
  QPoint day31{240, 310};
};
constexpr MainWindowDesign kDesign;

QLabel* MakeLabel(QWidget* parent, const QString& text, QPoint place, int pixelSize = 0) {
  return dorvena::MakeLabel(parent, text, place.x(), place.y(), pixelSize);
}

QPushButton* MakeButton(QWidget* parent, const QString& text, const QRect& place) {
  return dorvena::MakeButton(parent, text, place.x(), place.y(), place.width(), place.height());
}

EditableDropDown* MakeDropDown(QWidget* parent, const QRect& place, const QStringList& entries,
                               const QString& text) {
  auto* box = new EditableDropDown(parent);
  box->setGeometry(place);
  for (const QString& entry : entries) box->appendItem(entry);
  box->setText(text);
  return box;
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Minutes are not split into hours: 3725.4 seconds are shown as 62:05.
QString ElapsedLine(double seconds) {
  const auto whole = static_cast<long long>(seconds);
  return MainWindow::tr("Eltelt idő: %1:%2")
      .arg(whole / 60)
      .arg(whole % 60, 2, 10, QLatin1Char('0'));
}
std::string Text(const QString& text) { return text.toStdString(); }

// The schedules and bytes so far, then the time, the share of the search
// done and the time left at that pace.
ProgressLines GenerateLines(const MainWindowModel::Progress& progress, double seconds) {
  // Relaxed loads are enough, as these numbers are only displayed and no other data is read on the
  // strength of them; the three may stem from slightly different moments.
  const std::int64_t found = progress.found.load(std::memory_order_relaxed);
  const double share = progress.generate.share.load(std::memory_order_relaxed);
  const auto bytes = static_cast<double>(progress.generate.bytes.load(std::memory_order_relaxed));
  const QString counts = MainWindow::tr("Talált megoldások: %1")
                             .arg(Text(GroupedDigits(static_cast<WideCount>(found)))) +
                         "\n" + MainWindow::tr("Kiírva: %1").arg(Text(SizeText(bytes)));
  QString times = ElapsedLine(seconds);
  // Without a share there is no pace to estimate from, and the division needs it above zero. After
  // 30 seconds at a share of 0.25, the time left is 30 * 0.75 / 0.25 = 90 seconds.
  if (share > 0) {
    times += "\n" +
             MainWindow::tr("Kész: %1, hátravan kb. %2")
                 .arg(Text(PercentText(share)), Text(DurationText(seconds * (1 - share) / share)));
  }
  return {counts, times};
}

QStringList YearEntries() {
  QStringList years;
  for (const std::string& year : MainWindowModel::YearEntries()) years.append(Text(year));
  return years;
}

QStringList MonthEntries() {
  QStringList months;
  for (const std::string& month : MainWindowModel::MonthEntries()) months.append(Text(month));
  return months;
}
}  // namespace

// The callback given to the model reaches into the day buttons, which exist only once
// MakeDayButtons has run in the body, so the model must not call it before then.
MainWindow::MainWindow(Plan& plan, ResultsStore& results, const FormatSettings& settings,
                       MessageSink& messages, QWidget* parent)
    : QMainWindow(parent),
      results_(results),
      settings_(settings),
      model_(plan, settings, messages, [this](int day, const DayCell& cell) {
        ShowCaption(ButtonForDay(day), cell.caption);
        ButtonForDay(day)->setEnabled(cell.enabled);
      }) {
  setWindowTitle("Dorvena");
  auto* client = new QWidget(this);
  setCentralWidget(client);
  // The order matters: the day buttons' tab order needs the month and Generate buttons, and naming
  // and connecting need the controls and the menu actions to exist.
  MakeControls(client);
  MakeDayButtons(client);
  MakeMenus();
  NameControls();
  ConnectHandlers();
  move(kDesign.window);
  // The menu bar's height varies with font and style, so it is added to the designed client
  // height; otherwise it would take room from the controls at the bottom.
  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());

  const QStringList planFiles{tr("Dorvena terv (*.txt)"), tr("Minden fájl (*)")};
  saveDialog_.setNameFilters(planFiles);
  openDialog_.setNameFilters(planFiles);
  // The model words its messages through these hooks; the rule is read when the note is made, so
  // it is the one chosen at that time.
  model_.outputFileNote = [this](const std::string& path) {
    return tr("Kimeneti fájl: %1 · %2")
        .arg(Text(path), Text(PrepDaysRuleLine(model_.prepDaysRule)))
        .toStdString();
  };
  // Both Enter and Escape answer No, so a large output is written only after a deliberate Yes.
  model_.confirmLargeOutput = [this](const std::string& question) {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kApplicationTitle), Text(question),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName("largeOutputBox");
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
  };
  SetUpRecoveryTimer();
  // A setting never stored, or stored by a later version, leaves the default.
  const QString stored =
      QSettings(kSettingsOrganization, kSettingsApplication).value(kPrepDaysRuleKey).toString();
  // Only shown, not chosen: the start does not write the setting back to the store.
  ShowPrepDaysRule(PrepDaysRuleNamed(Text(stored)).value_or(PrepDaysRule::ListOrder));
}

// Sets the model and the check marks together. setChecked does not emit triggered, so this does
// not lead back to ChoosePrepDaysRule.
void MainWindow::ShowPrepDaysRule(PrepDaysRule rule) {
  model_.prepDaysRule = rule;
  for (std::size_t i = 0; i < prepDaysRuleActions_.size(); ++i)
    prepDaysRuleActions_[i]->setChecked(kPrepDaysRuleChoices[i].rule == rule);
}

// Stores the rule by its key, which the constructor turns back into a rule with PrepDaysRuleNamed.
// The choice changes no plan data, so it does not go through Run.
void MainWindow::ChoosePrepDaysRule(PrepDaysRule rule) {
  ShowPrepDaysRule(rule);
  QSettings(kSettingsOrganization, kSettingsApplication)
      .setValue(kPrepDaysRuleKey, QString::fromUtf8(PrepDaysRuleKey(rule)));
}

void MainWindow::MakeControls(QWidget* client) {
  // Each heading's underlined letter, with Alt, goes to its control.
  subjectLabel_ = MakeLabel(client, QString::fromUtf8("&Tantárgyak/Subjects"), kDesign.subjectLabel,
                            kDesign.headingPixels);
  yearLabel_ =
      MakeLabel(client, QString::fromUtf8("&Years/év"), kDesign.yearLabel, kDesign.headingPixels);
  monthLabel_ = MakeLabel(client, QString::fromUtf8("&Month/hónap"), kDesign.monthLabel,
                          kDesign.headingPixels);
  prepDaysLabel_ = MakeLabel(client, QString::fromUtf8("Felk. &idő"), kDesign.prepDaysLabel);
  previousMonthButton_ = MakeButton(client, "<<==", kDesign.previousMonthButton);
  // The selector has no entries of its own; WriteControls fills it from the model's subjects.
  subjectSelector_ = MakeDropDown(client, kDesign.subjectSelector, {}, "tantargyak/subject");
  yearSelector_ = MakeDropDown(client, kDesign.yearSelector, YearEntries(), "2003");
  monthSelector_ = MakeDropDown(client, kDesign.monthSelector, MonthEntries(), "Month");
  prepDaysBox_ = new QLineEdit("7", client);
  prepDaysBox_->setGeometry(kDesign.prepDaysBox);
  prepDaysArrows_ = new SpinArrows(client);
  prepDaysArrows_->setGeometry(kDesign.prepDaysArrows);
  // Up and Down typed in the box act on the arrows, so the days can be stepped without leaving the
  // text.
  prepDaysArrows_->takeArrowKeysFrom(prepDaysBox_);
  nextMonthButton_ = MakeButton(client, "==>>", kDesign.nextMonthButton);
  generateButton_ = MakeButton(client, "Generate!", kDesign.generateButton);
  // What screen readers call the controls; each label speaks for its control.
  const std::pair<QWidget*, QString> spoken[] = {
      {previousMonthButton_, tr("Előző hónap")},
      {subjectSelector_, tr("Tantárgy")},
      {yearSelector_, tr("Év")},
      {monthSelector_, tr("Hónap")},
      {prepDaysBox_, tr("Felkészülési napok")},
      {prepDaysArrows_, tr("Felkészülési napok léptetése")},
      {nextMonthButton_, tr("Következő hónap")}};
  for (const auto& [control, name] : spoken) control->setAccessibleName(name);
  // A reader in a drop-down's text field hears the drop-down's name too.
  for (EditableDropDown* box : {subjectSelector_, yearSelector_, monthSelector_}) {
    box->lineEdit()->setAccessibleName(box->accessibleName());
  }
  // The buddy is what makes a heading's Alt key move the focus to its selector.
  subjectLabel_->setBuddy(subjectSelector_);
  yearLabel_->setBuddy(yearSelector_);
  monthLabel_->setBuddy(monthSelector_);
  prepDaysLabel_->setBuddy(prepDaysBox_);
  // A label shows its "&" until it has a buddy: sized again without it.
  for (QLabel* label : {subjectLabel_, yearLabel_, monthLabel_, prepDaysLabel_}) {
    label->resize(label->sizeHint());
  }
}

void MainWindow::MakeDayButtons(QWidget* client) {
  // Columns and rows count from 1, as in DayNumber; the entries at index 0 are not filled here.
  for (int column = 1; column <= 6; ++column) {
    for (int row = 1; row <= 5; ++row) {
      dayButtons_[column][row] = new DayButton(DayNumber(column, row), client);
    }
  }
  day31Button_ = new DayButton(31, client);
  // Tab goes through the days in their order, then on to Generate.
  QWidget* before = nextMonthButton_;
  // Goes by day and not by column and row, because setTabOrder links each button to the one before
  // it: nextMonthButton_, 1, 2 and so on to 31, then Generate.
  for (int day = 1; day <= 31; ++day) {
    DayButton* button = ButtonForDay(day);
    // Hidden until Activate has given the button its place and caption.
    button->hide();
    connect(button, &QPushButton::clicked, this, Handler([this, button] { ClickDay(button); }));
    // Sends the button's key presses through eventFilter, which moves the focus with the arrow
    // keys.
    button->installEventFilter(this);
    setTabOrder(before, button);
    before = button;
  }
  setTabOrder(before, generateButton_);
}

void MainWindow::MakeMenus() {
  fileMenu_ = menuBar()->addMenu("&File");
  newAction_ = fileMenu_->addAction("&New");
  saveAction_ = fileMenu_->addAction("&Save");
  saveAsAction_ = fileMenu_->addAction(tr("Mentés &másként…"));
  loadAction_ = fileMenu_->addAction("&Load");
  importAction_ = fileMenu_->addAction(tr("&Dátumok importálása…"));
  exitAction_ = fileMenu_->addAction("E&xit");
  editMenu_ = menuBar()->addMenu(tr("&Szerkesztés"));
  undoAction_ = editMenu_->addAction(tr("&Visszavonás"));
  undoAction_->setShortcuts(QKeySequence::Undo);
  redoAction_ = editMenu_->addAction(tr("&Mégis"));
  // Ctrl+Shift+Z on every desktop, beside the desktop's own redo keys.
  QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
  const QKeySequence ctrlShiftZ(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
  // Put first because a menu shows the first of an action's shortcuts; the check avoids listing
  // the same keys twice where the desktop already has them.
  if (!redoKeys.contains(ctrlShiftZ)) redoKeys.prepend(ctrlShiftZ);
  redoAction_->setShortcuts(redoKeys);
  editMenu_->addSeparator();
  subjectsAction_ = editMenu_->addAction(tr("&Tantárgyak…"));
  viewMenu_ = menuBar()->addMenu(tr("&Nézet"));
  overviewAction_ = viewMenu_->addAction(tr("&Áttekintés"));
  optionsMenu_ = menuBar()->addMenu("&Options");
  settingsAction_ = optionsMenu_->addAction("&Settings");
  checkPlanAction_ = optionsMenu_->addAction(tr("&Terv ellenőrzése…"));
  prepDaysRuleMenu_ = optionsMenu_->addMenu(tr("Felkészülési idő számítása"));
  // The group is exclusive, so checking one rule unchecks the other.
  auto* rules = new QActionGroup(prepDaysRuleMenu_);
  // The actions are stored in the order of kPrepDaysRuleChoices. ShowPrepDaysRule and
  // ConnectHandlers index both with the same i, and NameControls names the first two by position,
  // so a change of that order must be made there too.
  for (const PrepDaysRuleChoice& choice : kPrepDaysRuleChoices) {
    QAction* action =
        prepDaysRuleMenu_->addAction(QCoreApplication::translate("PrepDaysRule", choice.caption));
    action->setCheckable(true);
    rules->addAction(action);
    prepDaysRuleActions_.push_back(action);
  }
  helpMenu_ = menuBar()->addMenu("&Help");
  aboutAction_ = helpMenu_->addAction("&About");
  helpAction_ = helpMenu_->addAction("&Help");
  newAction_->setShortcuts(QKeySequence::New);
  loadAction_->setShortcuts(QKeySequence::Open);
  saveAction_->setShortcuts(QKeySequence::Save);
  saveAsAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  // Not every desktop names a key for Quit; Ctrl+Q is the one Linux users know.
  const QList<QKeySequence> quit = QKeySequence::keyBindings(QKeySequence::Quit);
  exitAction_->setShortcuts(quit.isEmpty() ? QList{QKeySequence(Qt::CTRL | Qt::Key_Q)} : quit);
  helpAction_->setShortcuts(QKeySequence::HelpContents);
}

// Runs after MakeMenus, since it reads the first two entries of prepDaysRuleActions_.
void MainWindow::NameControls() {
  // Tests and automation find the controls by these names.
  const std::pair<QObject*, const char*> named[] = {
      {subjectLabel_, "subjectLabel"},
      {yearLabel_, "yearLabel"},
      {monthLabel_, "monthLabel"},
      {prepDaysLabel_, "prepDaysLabel"},
      {previousMonthButton_, "previousMonthButton"},
      {subjectSelector_, "subjectSelector"},
      {yearSelector_, "yearSelector"},
      {monthSelector_, "monthSelector"},
      {prepDaysBox_, "prepDaysBox"},
      {prepDaysArrows_, "prepDaysArrows"},
      {nextMonthButton_, "nextMonthButton"},
      {generateButton_, "generateButton"},
      {fileMenu_, "fileMenu"},
      {newAction_, "newAction"},
      {saveAction_, "saveAction"},
      {saveAsAction_, "saveAsAction"},
      {loadAction_, "loadAction"},
      {importAction_, "importAction"},
      {exitAction_, "exitAction"},
      {editMenu_, "editMenu"},
      {undoAction_, "undoAction"},
      {redoAction_, "redoAction"},
      {subjectsAction_, "subjectsAction"},
      {viewMenu_, "viewMenu"},
      {overviewAction_, "overviewAction"},
      {optionsMenu_, "optionsMenu"},
      {settingsAction_, "settingsAction"},
      {checkPlanAction_, "checkPlanAction"},
      {prepDaysRuleMenu_, "prepDaysRuleMenu"},
      {prepDaysRuleActions_[0], "listOrderRuleAction"},
      {prepDaysRuleActions_[1], "beforeEachExamRuleAction"},
      {helpMenu_, "helpMenu"},
      {aboutAction_, "aboutAction"},
      {helpAction_, "helpAction"}};
  for (const auto& [control, name] : named) control->setObjectName(name);
}

// Changes in the selectors and clicks on buttons act at once, while menu commands that may open a
// window are queued. The rule actions are connected directly, as they only set the model and the
// stored setting.
void MainWindow::ConnectHandlers() {
  connect(nextMonthButton_, &QPushButton::clicked, this, Handler([this] { NextMonth(); }));
  connect(previousMonthButton_, &QPushButton::clicked, this, Handler([this] { PreviousMonth(); }));
  connect(generateButton_, &QPushButton::clicked, this, Handler([this] { Generate(); }));
  connect(subjectSelector_, &EditableDropDown::changed, this, Handler([this] { SwitchSubject(); }));
  connect(yearSelector_, &EditableDropDown::changed, this, Handler([this] { RefreshCalendar(); }));
  connect(monthSelector_, &EditableDropDown::changed, this, Handler([this] { RefreshCalendar(); }));
  // A typed year counts when editing ends, apart from the changed signal, which refreshes the
  // calendar.
  connect(yearSelector_, &EditableDropDown::editingFinished, this,
          Handler([this] { SelectTypedYear(); }));
  connect(monthSelector_, &EditableDropDown::editingFinished, this,
          Handler([this] { SelectTypedMonth(); }));
  connect(prepDaysArrows_, &SpinArrows::changingEx, this,
          Handler<SpinDirection>([this](SpinDirection d) { StepPrepDays(d); }));
  // Menu commands run once the call that chose them has returned: a screen
  // reader choosing Load must not wait on the file dialog it opens.
  constexpr auto kAfterwards = Qt::QueuedConnection;
  connect(newAction_, &QAction::triggered, this, Handler([this] { New(); }), kAfterwards);
  connect(saveAction_, &QAction::triggered, this, Handler([this] { Save(); }), kAfterwards);
  connect(saveAsAction_, &QAction::triggered, this, Handler([this] { SaveAs(); }), kAfterwards);
  connect(loadAction_, &QAction::triggered, this, Handler([this] { Load(); }), kAfterwards);
  connect(importAction_, &QAction::triggered, this, Handler([this] { ImportDates(); }),
          kAfterwards);
  connect(exitAction_, &QAction::triggered, this, Handler([this] { Exit(); }), kAfterwards);
  connect(settingsAction_, &QAction::triggered, this, Handler([this] { OpenSettings(); }),
          kAfterwards);
  connect(checkPlanAction_, &QAction::triggered, this, Handler([this] { CheckPlan(); }),
          kAfterwards);
  for (std::size_t i = 0; i < prepDaysRuleActions_.size(); ++i) {
    // Copied for the lambda, which outlives the loop.
    const PrepDaysRule rule = kPrepDaysRuleChoices[i].rule;
    connect(prepDaysRuleActions_[i], &QAction::triggered, this,
            Handler([this, rule] { ChoosePrepDaysRule(rule); }));
  }
  connect(aboutAction_, &QAction::triggered, this, Handler([this] { ShowAbout(); }), kAfterwards);
  connect(helpAction_, &QAction::triggered, this, Handler([this] { ShowHelp(); }), kAfterwards);
  connect(overviewAction_, &QAction::triggered, this, Handler([this] { ShowOverview(); }),
          kAfterwards);
  connect(undoAction_, &QAction::triggered, this, Handler([this] { Undo(); }), kAfterwards);
  connect(redoAction_, &QAction::triggered, this, Handler([this] { Redo(); }), kAfterwards);
  connect(subjectsAction_, &QAction::triggered, this, Handler([this] { EditSubjects(); }),
          kAfterwards);
  // Nothing can be undone at the start; from then on NoteChanges enables these from the history.
  undoAction_->setEnabled(false);
  redoAction_->setEnabled(false);
}

void MainWindow::SetUpRecoveryTimer() {
  // A kill or a crash loses at most the changes of the last two seconds.
  constexpr int kRecoveryDelayMilliseconds = 2000;
  // One start gives one copy; NoteChanges starts the timer again when there are newer changes.
  recoveryTimer_.setSingleShot(true);
  recoveryTimer_.setInterval(kRecoveryDelayMilliseconds);
  connect(&recoveryTimer_, &QTimer::timeout, this, [this] { WriteRecoveryCopy(); });
}

MainWindow::~MainWindow() = default;

// The other methods use these pointers without a check, so this must be called before the window
// is activated or a command can be chosen. The two callbacks ask the model at the time of the
// call, so the windows see its current subjects and file name.
void MainWindow::setWindows(SettingsWindow* settings, AboutWindow* about, ResultsWindow* results,
                            CheckPlanWindow* checkPlan) {
  settingsWindow_ = settings;
  aboutWindow_ = about;
  resultsWindow_ = results;
  checkPlanWindow_ = checkPlan;
  settings->setSubjects([this] { return model_.subjects.entries; });
  results->setPlanFileName([this] { return model_.planFileName(); });
  // The overview is made only when first opened; until then a selection in the results has nowhere
  // to be outlined.
  connect(results, &ResultsWindow::selectionShown, this, [this] {
    if (overviewWindow_) overviewWindow_->setOutlined(resultsWindow_->selectedDates());
  });
}

// Expects 1 to 31 and undoes DayNumber: day 8 gives 7 % 6 + 1 = column 2 and 7 / 6 + 1 = row 2.
DayButton* MainWindow::ButtonForDay(int day) const {
  if (day == 31) return day31Button_;
  return dayButtons_[(day - 1) % 6 + 1][(day - 1) / 6 + 1];
}

// A reader hears the day's date also when the caption says "Vizsga".
void MainWindow::ShowCaption(DayButton* button, const std::string& caption) {
  // The caption alone tells whether the day is marked. ClickDay later passes the button's text
  // back to the model, so the caption must be either the date text or kMarkedCaption, or empty for
  // a missing day.
  button->setCaption(Text(caption), caption == kMarkedCaption);
  button->setToolTip(Text(DayToolTip(model_.shownMonth(), button->day())));
  button->setAccessibleName(
      Text(DayName(model_.shownMonth(), button->day(), caption == kMarkedCaption)));
}

ShownMonth MainWindow::shownMonth() const {
  return {yearSelector_->itemIndex(), monthSelector_->itemIndex()};
}

// Copies what the user sees and has typed into the model, so that a command works on the present
// state of the controls. The subject entries are rebuilt from nothing, which keeps them in the
// selector's order without comparing.
void MainWindow::ReadControls() {
  model_.yearIndex = yearSelector_->itemIndex();
  model_.monthIndex = monthSelector_->itemIndex();
  DropDownState& subjects = model_.subjects;
  subjects.entries.clear();
  for (int i = 0; i < subjectSelector_->count(); ++i) {
    subjects.entries.push_back(Text(subjectSelector_->itemText(i)));
  }
  subjects.text = Text(subjectSelector_->text());
  subjects.index = subjectSelector_->itemIndex();
  model_.prepDaysText = Text(prepDaysBox_->text());
}

void MainWindow::WriteControls() {
  // Set only what changed: setting a selector's index also sets its text.
  if (yearSelector_->itemIndex() != model_.yearIndex) yearSelector_->setItemIndex(model_.yearIndex);
  if (monthSelector_->itemIndex() != model_.monthIndex)
    monthSelector_->setItemIndex(model_.monthIndex);
  const DropDownState& subjects = model_.subjects;
  const int shown = subjectSelector_->count();
  // If the entries shown are the beginning of the model's, only the missing ones are appended and
  // the rest of the list is left alone; otherwise it is cleared and filled anew. With A, B shown,
  // the model's A, B, C adds just C, while A, C refills both. A list longer than the model's is
  // refilled too.
  bool prefix = shown <= static_cast<int>(subjects.entries.size());
  for (int i = 0; prefix && i < shown; ++i) {
    prefix = Text(subjectSelector_->itemText(i)) == subjects.entries[static_cast<std::size_t>(i)];
  }
  if (!prefix) subjectSelector_->clear();
  for (std::size_t i = prefix ? static_cast<std::size_t>(shown) : 0; i < subjects.entries.size();
       ++i) {
    subjectSelector_->appendItem(Text(subjects.entries[i]));
  }
  // Follows the entries, because the index may point at one just added, and precedes the text,
  // because setting an index would overwrite a typed text.
  if (subjectSelector_->itemIndex() != subjects.index)
    subjectSelector_->setItemIndex(subjects.index);
  if (Text(subjectSelector_->text()) != subjects.text)
    subjectSelector_->setText(Text(subjects.text));
  if (Text(prepDaysBox_->text()) != model_.prepDaysText)
    prepDaysBox_->setText(Text(model_.prepDaysText));
}

// Wraps a command in a turn of its own: controls in, command, controls out. While another command
// is busy the new one is dropped without a sign, so callers that need a result give it a value
// beforehand, as Save does with false.
template <typename Command>
void MainWindow::Run(Command command) {
  // The plan is half changed while a command runs, and a search's thread
  // uses it: nothing else may run a command then.
  if (Application::busy()) return;
  Application::RunTurn([&] {
    ReadControls();
    try {
      command();
    } catch (...) {
      // A command that fails may have changed part of the model, so the controls are brought in
      // line with it before the error goes on.
      ShowModel();
      throw;
    }
    ShowModel();
  });
}

// Unlike Run, this puts a command off until the program is idle and does not drop it. The command
// may outlive its caller, so it must hold copies and not references to locals.
void MainWindow::RunWhenIdle(std::function<void()> command) {
  Application::RunWhenIdle(this, [this, command = std::move(command)] { Run(command); });
}

// Also called while an exception is being handled; being noexcept, it would end the program if
// something in it threw. The controls go first, then the undo texts and title. A hidden overview
// is left as it is.
void MainWindow::ShowModel() noexcept {
  WriteControls();
  NoteChanges();
  if (overviewWindow_ && overviewWindow_->isVisible()) overviewWindow_->Refresh();
}

void MainWindow::Activate() {
  // Taken now, because the command below may run later, when the settings window could already
  // hold something else.
  const std::string fileName = settingsWindow_->outputFileName();
  const std::vector<std::string> lines = settingsWindow_->subjectLines();
  RunWhenIdle([this, fileName, lines] {
    // The buttons are placed once the window is first shown; the calendar
    // refresh then gives them their captions.
    const QSize size = kDesign.day;
    for (int column = 1; column <= 6; ++column) {
      for (int row = 1; row <= 5; ++row) {
        // Day 27, in column 3 and row 5, goes to x = 90 + 2 * 60 = 210 and y = 60 + 4 * 50 = 260.
        const QPoint place =
            kDesign.firstDay + QPoint((column - 1) * size.width(), (row - 1) * size.height());
        dayButtons_[column][row]->setGeometry(QRect(place, size));
      }
    }
    day31Button_->setGeometry(QRect(kDesign.day31, size));
    // January has 31 days, so ShownDate succeeds for each button, whatever the selectors hold at
    // this point.
    constexpr ShownMonth kJanuary2003{0, 0};
    for (int day = 1; day <= 31; ++day) {
      DayButton* button = ButtonForDay(day);
      button->setEnabled(true);
      button->setCaption(Text(DateToStr(ShownDate(kJanuary2003, day), settings_)));
      button->show();
    }
    model_.Activate(lines, fileName);
  });
  // The flag is set before the timer fires, so a second activation does not offer the copies
  // again. The zero delay lets this activation return to the event loop before a box opens.
  if (recovery_ && !leftCopiesOffered_) {
    leftCopiesOffered_ = true;
    QTimer::singleShot(0, this, Handler([this] { OfferLeftCopies(); }));
  }
}

// A locale change reaches here from the event loop, which runs while a
// search does; the refresh waits for the search's end.
void MainWindow::RefreshCalendar() {
  RunWhenIdle([this] { model_.Refresh(); });
}

void MainWindow::ClickDay(DayButton* button) {
  // The model decides from the button's present text whether to mark or unmark, and the caption it
  // returns is shown at once. If the date does not exist the call throws and the button keeps its
  // caption.
  Run([&] { ShowCaption(button, model_.ClickDay(button->day(), Text(button->text()))); });
}

void MainWindow::NextMonth() {
  Run([&] { model_.NextMonth(); });
}

void MainWindow::PreviousMonth() {
  Run([&] { model_.PreviousMonth(); });
}

// Leaving the box may be what opens a dialog in another command's turn; the
// text is taken now and selected once that turn has ended.
void MainWindow::SelectTypedYear() {
  const std::string typed = Text(yearSelector_->text());
  // The text travels by value, since the box may show something else when the command gets its
  // turn.
  RunWhenIdle([this, typed] { model_.SelectTypedYear(typed); });
}

void MainWindow::SelectTypedMonth() {
  const std::string typed = Text(monthSelector_->text());
  RunWhenIdle([this, typed] { model_.SelectTypedMonth(typed); });
}

void MainWindow::SwitchSubject() {
  Run([&] { model_.SwitchSubject(); });
}

void MainWindow::StepPrepDays(SpinDirection direction) {
  Run([&] { model_.StepPrepDays(direction == SpinDirection::Up); });
}

// The two windows take turns: while the settings are open, this one is hidden and disabled, and it
// waits there until it is enabled and shown again.
void MainWindow::OpenSettings() {
  settingsWindow_->setEnabled(true);
  settingsWindow_->show();
  settingsWindow_->raise();
  settingsWindow_->activateWindow();
  hide();
  setEnabled(false);
}

// Makes the function through which the model runs long work under a progress window. Stopping only
// sets a flag in progress; the work has to notice it and end by itself. countsSchedules chooses
// between the plain text of a check and the figures of a Generate.
MainWindowModel::Runner MainWindow::Beside(bool countsSchedules) {
  return [this, countsSchedules](const std::function<void()>& work,
                                 MainWindowModel::Progress& progress) {
    RunWithProgress(
        this, QString::fromUtf8(kApplicationTitle), work,
        [&progress, countsSchedules](double seconds) -> ProgressLines {
          if (!countsSchedules) return {tr("A terv ellenőrzése…"), ElapsedLine(seconds)};
          // The counting phase comes with no useful figures yet, so only the time is shown.
          if (progress.counting.load())
            return {tr("A megoldások számolása…"), ElapsedLine(seconds)};
          return GenerateLines(progress, seconds);
        },
        [&progress] { progress.stop.store(true); });
  };
}

// Two separate commands with a window between them: the first computes the answer, the second
// applies the chosen offer. The window is shown after the first has ended, so the second is not
// dropped as nested.
void MainWindow::CheckPlan() {
  MainWindowModel::CheckPlanAnswer answer;
  DiagnosisOptions options;
  // The check draws on the same memory budget as the stored results, so the two together keep
  // within it.
  options.memory = &results_.memoryBudget();
  Run([&] { answer = model_.CheckPlan(Beside(false), options); });
  const std::optional<std::size_t> chosen = checkPlanWindow_->showDiagnosis(answer.sentences);
  // The window returns an index into the sentences' offers, which is used here for the answer's
  // own list; the bound keeps the two from being mixed up.
  if (chosen && *chosen < answer.offers.size()) {
    Run([&] { model_.ApplyOffer(answer.offers[*chosen]); });
  }
}

void MainWindow::ShowHelp() {
  // Made at the first request and then kept, so the guide is loaded once and reopens where it was
  // left.
  if (helpWindow_ == nullptr) helpWindow_ = new HelpWindow(helpGuide_, this);
  helpWindow_->ShowGuide();
}

void MainWindow::ShowOverview() {
  if (overviewWindow_ == nullptr) {
    // The function is asked again at each refresh, so the overview follows the model's plan and
    // subjects without holding a copy.
    overviewWindow_ = new OverviewWindow(
        [this] { return OverviewSubjectsOf(model_.plan(), model_.subjects.entries); }, this);
    connect(overviewWindow_, &OverviewWindow::chipChosen, this,
            [this](int subject, DaySerial date) { ShowSubjectOn(subject, date); });
    // A Generate may have finished before the overview existed; ShowRunCounts kept its counts for
    // this moment.
    overviewWindow_->setCounts(runCounts_);
    // Beside the main window, so that the calendar stays in view.
    overviewWindow_->move(frameGeometry().right() + 8, y());
  }
  overviewWindow_->Open();
  // Brings the overview back where the screen has no room to the right of the main window.
  MoveOntoScreen(*overviewWindow_);
}

// The counts are remembered even without an overview, which takes them over when it is made.
void MainWindow::ShowRunCounts(std::optional<ScheduleDateCounts> counts) {
  runCounts_ = std::move(counts);
  if (overviewWindow_) overviewWindow_->setCounts(runCounts_);
}

void MainWindow::ShowSubjectOn(int subject, DaySerial date) {
  Run([&] { model_.ShowSubjectOn(subject, date); });
  raise();
  activateWindow();
}

void MainWindow::ShowAbout() {
  MoveOntoScreen(*aboutWindow_);
  aboutWindow_->exec();
}

// Goes through closeEvent, so leaving by the menu asks about unsaved changes just as the window's
// close button does.
void MainWindow::Exit() { close(); }

// Runs the search, then shows its outcome. The counts of the previous run are set aside and taken
// off the overview first; they come back if the user declines, and stay away if the run throws.
void MainWindow::Generate() {
  GenerateOutcome outcome;
  // Counts of a run that failed part way count nothing the user can see; a
  // run the user declined keeps the last one's.
  std::optional<ScheduleDateCounts> counted = runCounts_;
  ShowRunCounts(std::nullopt);
  // Stays false if Run dropped the command, in which case the store's counts do not belong to this
  // call and are not shown.
  bool ran = false;
  // The store changes only within this bracket, so the grid's model learns of the new contents,
  // and of the release after running out of memory, in one update.
  resultsWindow_->resultsModel().Update([&] {
    try {
      Run([&] {
        outcome = model_.Generate(&results_, Beside(true), &results_.dateCounts());
        ran = true;
      });
    } catch (const OutOfMemoryError&) {
      // The results window will not show them: their memory goes back now.
      results_.ReleaseSchedules();
      throw;
    }
  });
  if (outcome.declined) {
    ShowRunCounts(std::move(counted));
    return;
  }
  // Reached when the run was not declined; a stopped search still has results, and the note tells
  // that they are only the first schedules.
  solutionCounter_ = outcome.search.solutionCounter;
  resultsWindow_->setIncompleteNote(
      outcome.search.stopped ? Text(FirstSchedulesNote(outcome.schedules)) : QString());
  if (ran) {
    // The last argument says whether the search ran to its end, since counts from a stopped one
    // cover only part of the schedules.
    ShowRunCounts(CountsOfRun(results_.dateCounts(), results_.Names(), !outcome.search.stopped));
  }
  if (outcome.showResults) {
    resultsWindow_->showPrepDaysRule(model_.prepDaysRule);
    resultsWindow_->showResults();
  }
}

void MainWindow::Undo() {
  Run([&] { model_.Undo(); });
}

void MainWindow::Redo() {
  Run([&] { model_.Redo(); });
}

// The subjects window changes nothing itself: its rename, remove and move go through Run as
// commands of this window, and so appear in the calendar and the selector too.
void MainWindow::EditSubjects() {
  if (subjectsWindow_ == nullptr) {
    SubjectsWindow::Commands commands{
        [this] {
          // What the calendar and the box show now, typed days included.
          ReadControls();
          return model_.SubjectRows();
        },
        [this](int index, const std::string& name) {
          // Remains false when the rename is refused, fails or is dropped.
          bool renamed = false;
          Run([&] { renamed = model_.RenameSubject(index, name); });
          return renamed;
        },
        [this](int index) { Run([&] { model_.RemoveSubject(index); }); },
        [this](int index, int by) { Run([&] { model_.MoveSubject(index, by); }); }};
    subjectsWindow_ = new SubjectsWindow(std::move(commands), this);
  }
  // The model's index may be older than the selector's, so it is read before the window opens on
  // that subject.
  ReadControls();
  subjectsWindow_->ShowSubjects(model_.subjects.index);
}

void MainWindow::New() {
  // Asked before Run, because a Save chosen here is a command of its own and would be dropped
  // inside another.
  if (!SettleChanges()) return;
  Run([&] { model_.New(); });
}

// Returns whether the plan was really saved, which SettleChanges relies on before it lets the plan
// go. A plan without a file name goes on to SaveAs.
bool MainWindow::Save() {
  if (model_.fileName().empty()) return SaveAs();
  const std::string fileName = model_.fileName();
  bool saved = false;
  Run([&] { saved = model_.Save(fileName); });
  return saved;
}

bool MainWindow::SaveAs() {
  // The dialog starts at the plan's file, or the one a restored copy names.
  const std::string& known = model_.fileName().empty() ? model_.planFileName() : model_.fileName();
  if (!known.empty()) saveDialog_.setFileName(Text(known));
  std::optional<std::string> fileName;
  // If the dialog is cancelled, fileName stays empty and the model is still asked to save; its
  // answer tells the caller what came of it.
  if (saveDialog_.Execute()) fileName = Text(saveDialog_.fileName());
  bool saved = false;
  Run([&] { saved = model_.Save(fileName); });
  return saved;
}

void MainWindow::Load() {
  // The changes are settled before a file is chosen, so cancelling either question keeps the
  // present plan open.
  if (!SettleChanges()) return;
  if (!openDialog_.Execute()) return;
  const std::string fileName = Text(openDialog_.fileName());
  Run([&] { model_.Load(fileName); });
}

// Moves the focus between day buttons with the arrow keys. Returning false leaves a key to the
// button, as with Space or Tab; returning true uses it up, so that Qt does not move the focus a
// second time by its own rules.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  auto* button = qobject_cast<DayButton*>(watched);
  if (!button || event->type() != QEvent::KeyPress) return QMainWindow::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // Arrow keys from the keypad carry KeypadModifier and count as plain ones; with Ctrl, Shift or
  // Alt the key is not taken.
  if (key->modifiers() & ~Qt::KeypadModifier) return false;
  Arrow arrow;
  switch (key->key()) {
    case Qt::Key_Left:
      arrow = Arrow::Left;
      break;
    case Qt::Key_Right:
      arrow = Arrow::Right;
      break;
    case Qt::Key_Up:
      arrow = Arrow::Up;
      break;
    case Qt::Key_Down:
      arrow = Arrow::Down;
      break;
    default:
      return false;
  }
  // A day the month lacks is passed over by staying put, as at an edge.
  DayButton* next = ButtonForDay(DayToward(button->day(), arrow));
  // From 24 in February, Down leads to 30, which is disabled, so the focus stays on 24.
  if (next->isEnabled()) next->setFocus(Qt::OtherFocusReason);
  return true;
}

// Once, at the designed place: a window the user moved stays where it is.
void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (placedOnScreen_) return;
  placedOnScreen_ = true;
  MoveOntoScreen(*this);
}

// Works in three steps: a command that reads the file into a proposal, the preview outside of a
// command, and a second command that applies the proposal. The plan changes only in the last one,
// so stopping the reader or rejecting the preview leaves it as it was.
void MainWindow::ImportDates() {
  importDialog_.setNameFilters({tr("Dátumok (*.csv *.tsv *.txt *.ics)"),
                                tr("Táblázat (*.csv *.tsv *.txt)"), tr("Naptár (*.ics)"),
                                tr("Minden fájl (*)")});
  if (!importDialog_.Execute()) return;
  const std::string fileName = Text(importDialog_.fileName());
  // A refused file ends the command in the error box before anything changes.
  std::optional<ImportProposal> proposal;
  // The reader uses the plan and the date settings until its end, as a search does.
  Run([&] {
    proposal = ReadImportBeside(this, [&](ImportProgress& progress) {
      return model_.ProposeImport(model_.ReadImport(fileName, SystemTimeZones(), &progress));
    });
  });
  // Empty after a stop, or when the command was dropped.
  if (!proposal) return;
  {
    ImportPreviewWindow preview(*proposal, settings_, this);
    if (preview.exec() != QDialog::Accepted) return;
  }
  Run([&] { model_.Import(*proposal); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The window stays until the changes are settled, also when Save fails.
  event->ignore();
  // If settling throws, accept() is not reached and the event stays ignored, so the window remains
  // open with its changes.
  Application::RunHandler([&] {
    if (SettleChanges()) event->accept();
  });
  if (!event->isAccepted()) return;
  // A clean end: the plan is saved or its changes were let go.
  recoveryTimer_.stop();
  // Removed only after the close is accepted; a cancelled close still needs the copy.
  if (recovery_) recovery_->Remove();
  emit closed();
}

// Returns true when the caller may replace or close the plan: nothing was changed, the changes
// were saved, or the user discarded them. Cancel and Escape return false.
bool MainWindow::SettleChanges() {
  if (!model_.changed()) return true;
  QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kApplicationTitle),
                  tr("Menti a változásokat?"),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  box.setObjectName("saveChangesBox");
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save:
      // A cancelled file dialog or refused save counts as not settled, so the caller stops and the
      // changes are kept.
      return Save();
    case QMessageBox::Discard:
      return true;
    default:
      return false;
  }
}

// Brings the undo and redo items, the title and the recovery timer in line with the model after a
// command. The items name the step they would undo or redo.
void MainWindow::NoteChanges() {
  const PlanStep* toUndo = model_.history().toUndo();
  const PlanStep* toRedo = model_.history().toRedo();
  undoAction_->setEnabled(toUndo);
  redoAction_->setEnabled(toRedo);
  undoAction_->setText(toUndo ? tr("&Visszavonás: %1").arg(Text(toUndo->name))
                              : tr("&Visszavonás"));
  redoAction_->setText(toRedo ? tr("&Mégis: %1").arg(Text(toRedo->name)) : tr("&Mégis"));
  const bool changed = model_.changed();
  // Qt shows the mark in place of "[*]" while the window is modified.
  const QString title = Text(model_.WindowTitle("[*]"));
  // Compared first, so that a command that leaves the title alone does not set it again.
  if (windowTitle() != title) setWindowTitle(title);
  setWindowModified(changed);
  if (!recovery_) return;
  // Saving makes the plan unchanged again; a pending copy is then called off and an existing one
  // removed.
  if (!changed) {
    recoveryTimer_.stop();
    recovery_->Remove();
  } else if (model_.changeCount() != copiedChanges_ && !recoveryTimer_.isActive()) {
    // Started only when it is not already running. Restarting it at each change would put the copy
    // off as long as the user kept working; this way changes in quick succession share one copy.
    recoveryTimer_.start();
  }
}

// The plan as the last command left it, not what was typed since; a search
// uses the plan until its end, and the copy waits for that.
void MainWindow::WriteRecoveryCopy() {
  Application::RunWhenIdle(this, [this] {
    // Checked again, since the plan may have been saved between the timer and this idle moment.
    if (!recovery_ || !model_.changed()) return;
    const std::uint64_t changes = model_.changeCount();
    try {
      model_.WriteRecoveryCopy(*recovery_);
      // Noted only after the write succeeded: a failed one leaves the number behind changeCount(),
      // so the next command starts the timer again.
      copiedChanges_ = changes;
      // After a success, a later failure is worth a message again.
      recoveryFailureSaid_ = false;
    } catch (const std::exception& failure) {
      // Said once, not at every change: the next change tries again, and Save
      // still works. The box is a turn of its own, as a command's would be.
      if (recoveryFailureSaid_) return;
      recoveryFailureSaid_ = true;
      Application::RunTurn([&] {
        model_.messages().ShowMessageWithNote(
            Text(tr("A mentetlen tervről nem készülhet helyreállítási másolat.")),
            ErrorBoxText(MessageOf(failure)));
      });
    }
  });
}

// Goes through the copies left behind one at a time. Restoring one ends the loop, as the window
// holds a single plan; discarding one leads to the next; closing the box ends the loop too.
// Expects recovery_ to be set, which Activate checks.
void MainWindow::OfferLeftCopies() {
  while (std::optional<LeftCopy> copy = recovery_->TakeLeftCopy(settings_)) {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kApplicationTitle), {},
                    QMessageBox::NoButton, this);
    box.setObjectName("restoreBox");
    QPushButton* restore = nullptr;
    // A copy that could not be read has no plan, so it gets no restore button, and the box gives
    // the reason.
    if (copy->plan) {
      box.setText(tr("Helyreállítja a mentetlen tervet?"));
      if (!copy->planFileName.empty())
        box.setInformativeText(tr("A terv fájlja: %1").arg(Text(copy->planFileName)));
      restore = box.addButton(tr("Helyreállítás"), QMessageBox::AcceptRole);
      restore->setObjectName("restoreButton");
    } else {
      box.setIcon(QMessageBox::Warning);
      box.setText(tr("A mentetlen terv nem olvasható be, csak elvethető."));
      box.setInformativeText(Text(copy->failure));
    }
    QPushButton* discard = box.addButton(tr("Elvetés"), QMessageBox::DestructiveRole);
    discard->setObjectName("discardButton");
    box.exec();
    // clickedButton() is null when the box was closed without a button, and restore is null for an
    // unreadable copy; without the first test, those two would compare as equal and restore a
    // missing plan.
    if (restore && box.clickedButton() == restore) {
      Run([&] { model_.RestoreLeftCopy(*copy); });
      // The copy is moved only after the model has restored from it, as it is not usable
      // afterwards.
      recovery_->Adopt(std::move(*copy));
      return;
    }
    if (box.clickedButton() != discard) return;  // kept for the next start
    recovery_->Discard(std::move(*copy));
  }
}

}  // namespace dorvena
