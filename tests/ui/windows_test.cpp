#include <QAccessible>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <chrono>
#include <filesystem>
#include <tuple>
#include <vector>

#include "app/program.h"
#include "icalendar/icalendar.h"
#include "platform/widgets/application.h"
#include "platform/widgets/day_button.h"
#include "platform/widgets/drop_down.h"
#include "platform/widgets/lines_memo.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/progress_window.h"
#include "platform/widgets/text_grid.h"
#include "results/memory_budget.h"
#include "results/results_store.h"
#include "tests/support/pdf_text.h"
#include "tests/ui/modal_support.h"
#include "tests/ui/window_controls.h"
#include "ui/check_plan_window.h"
#include "ui/results_layout.h"
#include "ui/results_window.h"
#include "ui/settings_model.h"

namespace dorvena {

using testing::Control;
using testing::DayButtonOf;
using testing::WhenModalActive;

namespace {

Application& App() { return *static_cast<Application*>(QCoreApplication::instance()); }

// ShowMessage as the program has it, the box pressed away once it is active.
class PressedBoxes : public MessageSink {
 public:
  void ShowMessage(const std::string& text) override {
    texts.append(QString::fromStdString(text));
    PressOkOnceActive();
    MessageBoxes().ShowMessage(text);
  }
  // notes holds the second text line as the box showed it.
  void ShowMessageWithNote(const std::string& text, const std::string& note) override {
    texts.append(QString::fromStdString(text));
    PressOkOnceActive();
    MessageBoxes().ShowMessageWithNote(text, note);
  }
  QStringList texts;
  QList<QPoint> centres;
  QStringList notes;

 private:
  void PressOkOnceActive() {
    WhenModalActive([this](QWidget* modal) {
      centres.append(modal->frameGeometry().center());
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        if (!box->informativeText().isEmpty()) notes.append(box->informativeText());
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
      } else {
        modal->close();
      }
    });
  }
};

QPoint ScreenCentre() { return QGuiApplication::primaryScreen()->availableGeometry().center(); }

// Error boxes are recorded, not shown, unless a test asks for the real one.
class RecordedErrors {
 public:
  RecordedErrors() {
    App().setErrorBox([this](const QString& text) { texts.append(text); });
  }
  ~RecordedErrors() { App().setErrorBox(ShowErrorBox); }
  QStringList texts;
};

// Without a window manager nothing gives the focus back when a modal window
// closes; the tests give it back as a window manager would.
bool FocusBack(QWidget& window) {
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

bool ClickMenu(MainWindow& window, QMenu* menu, QAction* action) {
  QMenuBar* bar = window.menuBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
  if (!QTest::qWaitFor([menu] { return menu->isVisible(); })) return false;
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
  QCoreApplication::processEvents();  // the command runs after the menu's own work
  return true;
}

bool PickFromList(EditableDropDown* box, int index) {
  box->showPopup();
  QAbstractItemView* list = box->view();
  if (!QTest::qWaitFor([list] { return list->isVisible(); })) return false;
  const QModelIndex wanted = list->model()->index(index, 0);
  list->scrollTo(wanted);  // the list shows ten entries at a time
  const QPoint entry = list->visualRect(wanted).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry);
  return QTest::qWaitFor([list] { return !list->isVisible(); }) && box->itemIndex() == index;
}

void TypeNames(SettingsWindow& settings, const QStringList& names) {
  QTest::keyClick(Control<LinesMemo>(settings, "namesBox"), Qt::Key_End, Qt::ControlModifier);
  for (const QString& name : names) {
    QTest::keyClick(Control<LinesMemo>(settings, "namesBox"), Qt::Key_Return);
    QTest::keyClicks(Control<LinesMemo>(settings, "namesBox"), name);
  }
}

void TypeInto(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

QStringList Entries(const EditableDropDown* box) {
  QStringList entries;
  for (int i = 0; i < box->count(); ++i) entries.append(box->itemText(i));
  return entries;
}

DayButton* Day(MainWindow& window, int day) { return DayButtonOf(window, day); }

QString Caption(MainWindow& window, int day) { return Day(window, day)->text(); }

// The next file dialog gets this name typed and Return pressed; next, when
// given, first sets up what the command meets after it.
void ChooseFile(const QString& path, std::function<void()> next = {}) {
  WhenModalActive([path, next = std::move(next)](QWidget* dialog) {
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (!name) return;
    if (next) next();
    name->setText(path);
    QTest::keyClick(name, Qt::Key_Return);
  });
}

// The next message box, whichever it is, gets this button pressed.
void PressInNextBox(QMessageBox::StandardButton button, std::function<void()> next = {}) {
  WhenModalActive([button, next = std::move(next)](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box || !box->button(button)) return;
    if (next) next();
    QTest::mouseClick(box->button(button), Qt::LeftButton);
  });
}

// Counts the boxes of this object name that show, anywhere in the program.
class BoxShows : public QObject {
 public:
  explicit BoxShows(const char* name) : name_(name) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  QStringList texts;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->objectName() == name_) {
      if (auto* box = qobject_cast<QMessageBox*>(watched)) texts.append(box->text());
    }
    return false;
  }

 private:
  QString name_;
};

QStringList FilesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The next "Menti a változásokat?" box gets this answer; next, when given,
// first sets up what the command meets after it.
void AnswerSaveChanges(QMessageBox::StandardButton answer, std::function<void()> next = {}) {
  WhenModalActive([answer, next = std::move(next)](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box || box->objectName() != "saveChangesBox") return;
    if (next) next();
    QTest::mouseClick(box->button(answer), Qt::LeftButton);
  });
}

// The next file dialog, as ChooseFile, noting the folder it opened in and
// the file types it offered.
void ChooseFileNoting(const QString& path, QStringList& folders, QStringList& filters) {
  WhenModalActive([path, &folders, &filters](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    auto* name = modal->findChild<QLineEdit*>("fileNameEdit");
    if (!dialog || !name) return;
    folders.append(dialog->directory().absolutePath());
    filters.append(dialog->nameFilters().join(";;"));
    name->setText(path);
    QTest::keyClick(name, Qt::Key_Return);
  });
}

// Runs fn once window is shown, then closes it; a window that never shows
// ends the wait after a few seconds.
void WhenShown(QWidget& window, std::function<void()> fn) {
  auto* timer = new QTimer;
  const QDeadlineTimer deadline(5000);
  QObject::connect(timer, &QTimer::timeout, [timer, deadline, &window, fn = std::move(fn)] {
    if (!window.isVisible() && !deadline.hasExpired()) return;
    timer->stop();
    timer->deleteLater();
    if (window.isVisible()) fn();
    window.close();
  });
  timer->start(10);
}

// The grid's schedule rows as "date|date|...", header row left out.
QStringList ScheduleRows(const ResultsWindow& results) {
  QAbstractItemModel* grid = Control<TextGrid>(results, "grid")->model();
  QStringList rows;
  for (int row = 1; row < grid->rowCount(); ++row) {
    QStringList line;
    for (int column = 0; column < grid->columnCount(); ++column) {
      line.append(grid->index(row, column).data().toString());
    }
    rows.append(line.join('|'));
  }
  return rows;
}

// Picks entry `index` of the order selector from the keyboard, as a user would.
void ChooseOrder(ResultsWindow& results, int index) {
  QComboBox* box = Control<QComboBox>(results, "orderSelector");
  box->setFocus();
  while (box->currentIndex() < index) QTest::keyClick(box, Qt::Key_Down);
  while (box->currentIndex() > index) QTest::keyClick(box, Qt::Key_Up);
}

// A right-click on the grid's cell, as the window gets it.
void RightClickCell(ResultsWindow& results, int row, int column) {
  TextGrid* grid = Control<TextGrid>(results, "grid");
  const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
  QApplication::sendEvent(grid->viewport(), &event);
}

// Clicks the open cell menu's "Csak ezzel a dátummal"; false when the menu is
// not open or the entry is off.
bool FixFromMenu(ResultsWindow& results) {
  auto* menu = Control<QMenu>(results, "cellMenu");
  auto* action = Control<QAction>(results, "fixDateAction");
  if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 1000)) return false;
  if (!action->isEnabled()) {
    menu->close();
    return false;
  }
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
  return QTest::qWaitFor([menu] { return !menu->isVisible(); }, 1000);
}

// The bar as "button|button|count", empty while it is hidden.
QString FixBar(const ResultsWindow& results) {
  auto* bar = Control<QWidget>(results, "fixBar");
  if (!bar->isVisible()) return {};
  QStringList parts;
  for (QPushButton* button : bar->findChildren<QPushButton*>("removeFixButton")) {
    if (button->isVisible()) parts.append(button->text());
  }
  parts.append(Control<QLabel>(results, "shownCountLabel")->text());
  return parts.join('|');
}

QList<QPushButton*> RemoveFixButtons(const ResultsWindow& results) {
  QList<QPushButton*> buttons;
  for (QPushButton* button :
       Control<QWidget>(results, "fixBar")->findChildren<QPushButton*>("removeFixButton")) {
    if (button->isVisible()) buttons.append(button);
  }
  return buttons;
}

// pdftotext's text of a PDF file, empty when there is none.
QString PdfText(const QString& path) {
  return QString::fromStdString(testing::PdfText(path.toStdString()));
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// The first interface under root, depth first, with this name and role.
QAccessibleInterface* FindAccessible(QAccessibleInterface* root, const QString& name,
                                     QAccessible::Role role) {
  if (!root) return nullptr;
  if (root->text(QAccessible::Name) == name && root->role() == role) return root;
  for (int i = 0; i < root->childCount(); ++i) {
    if (QAccessibleInterface* found = FindAccessible(root->child(i), name, role)) return found;
  }
  return nullptr;
}

// Counts the times a progress window is shown, anywhere in the program.
class ProgressWindowShows : public QObject {
 public:
  ProgressWindowShows() { QCoreApplication::instance()->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<ProgressWindow*>(watched)) ++count;
    return false;
  }
};

// A file of the test's own with these bytes.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Four subjects, each on the same 216 days from 1 January 2003 with no days
// between: over two billion schedules.
QByteArray ManySchedulesPlan() {
  QByteArray dates;
  for (QDate day(2003, 1, 1), end = day.addDays(216); day < end; day = day.addDays(1)) {
    dates += QByteArray::number(day.month()) + "/" + QByteArray::number(day.day()) + "/03\r\n";
  }
  return "4\r\nA\r\nB\r\nC\r\nD\r\n" + QByteArray("216\r\n").repeated(4) + dates.repeated(4) +
         QByteArray("0\r\n").repeated(4);
}

// The schedule lines after the header, or nothing when a line is cut or
// anything follows the last line end.
QList<QByteArray> CompleteScheduleLines(const QByteArray& bytes) {
  if (!bytes.endsWith("\r\n")) return {};
  QList<QByteArray> lines = bytes.chopped(1).split('\n');
  for (QByteArray& line : lines) {
    if (!line.endsWith('\r') || line.count(' ') != 4) return {};
    line.chop(1);
  }
  lines.removeFirst();
  return lines;
}

// One run of the program, started and with its first activation done.
struct Run {
  explicit Run(FormatSettings settings = DefaultFormatSettings())
      : program(std::move(settings), messages) {}
  // With the settings a locale change reads.
  explicit Run(std::function<FormatSettings()> regional)
      : regional(std::move(regional)), program(DefaultFormatSettings(), messages, this->regional) {}

  std::function<FormatSettings()> regional;
  PressedBoxes messages;
  Program program;
  MainWindow& mainWindow = program.mainWindow();
  SettingsWindow& settings = program.settingsWindow();

  bool Start() {
    program.Start();
    return QTest::qWaitForWindowActive(&mainWindow);
  }
  bool OpenSettings() {
    return ClickMenu(mainWindow, Control<QMenu>(mainWindow, "optionsMenu"),
                     Control<QAction>(mainWindow, "settingsAction")) &&
           QTest::qWaitForWindowActive(&settings);
  }
  bool Press(QPushButton* settingsButton) {
    QTest::mouseClick(settingsButton, Qt::LeftButton);
    return QTest::qWaitForWindowActive(&mainWindow);
  }
  // Settings with these names and, unless empty, this output file, then Ok.
  bool AddSubjects(const QStringList& names, const QString& file = "plan.txt") {
    if (!OpenSettings()) return false;
    TypeNames(settings, names);
    TypeInto(Control<QLineEdit>(settings, "fileNameBox"), file);
    return Press(Control<QPushButton>(settings, "okButton"));
  }
  // File -> Load of this plan file, whose dialog leaves the current folder
  // as it was.
  bool Load(const QString& planFile) {
    const QString before = QDir::currentPath();
    // A changed plan is asked about first; the test lets it go.
    if (mainWindow.isWindowModified()) {
      AnswerSaveChanges(QMessageBox::Discard, [planFile] { ChooseFile(planFile); });
    } else {
      ChooseFile(planFile);
    }
    const bool loaded = ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                                  Control<QAction>(mainWindow, "loadAction")) &&
                        FocusBack(mainWindow);
    QDir::setCurrent(before);
    return loaded;
  }
  // The same with a path, which the test keyboard cannot type.
  bool AddSubjectsWritingTo(const QStringList& names, const QString& path) {
    if (!OpenSettings()) return false;
    TypeNames(settings, names);
    Control<QLineEdit>(settings, "fileNameBox")->setText(path);
    return Press(Control<QPushButton>(settings, "okButton"));
  }
};

}  // namespace

class WindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void startUpShowsOnlyTheMainWindow() {
    Run run;
    QVERIFY(run.Start());
    MainWindow& mainWindow = run.mainWindow;
    QVERIFY(mainWindow.isVisible());
    QVERIFY(!run.settings.isVisible());
    QVERIFY(!run.program.aboutWindow().isVisible());
    QVERIFY(!run.program.resultsWindow().isVisible());
    QCOMPARE(mainWindow.windowTitle(), QString("Dorvena"));
    QCOMPARE(QCoreApplication::applicationName(), QString::fromUtf8("Dorvena generáló"));
    QCOMPARE(Control<EditableDropDown>(mainWindow, "subjectSelector")->count(), 0);
    QCOMPARE(Control<EditableDropDown>(mainWindow, "subjectSelector")->text(),
             QString("tantargyak/subject"));
    QCOMPARE(run.program.plan().currentSubject(), 0);
    QCOMPARE(Control<QLineEdit>(mainWindow, "prepDaysBox")->text(), QString("7"));
    QCOMPARE(Control<EditableDropDown>(mainWindow, "yearSelector")->text(), QString("2003"));
    QCOMPARE(Control<EditableDropDown>(mainWindow, "monthSelector")->text(), QString("January"));
    QCOMPARE(mainWindow.outputFileName(), std::string("dorvena.txt"));
    for (int day = 1; day <= 31; ++day) {
      QVERIFY(Day(mainWindow, day)->isVisible());
      QVERIFY(Day(mainWindow, day)->isEnabled());
      QCOMPARE(Caption(mainWindow, day), QString("1/%1/03").arg(day));
    }
  }

  void windowsAtTheirDesignedPlaces() {
    Run run;
    MainWindow& mainWindow = run.mainWindow;
    SettingsWindow& settings = run.settings;
    AboutWindow& about = run.program.aboutWindow();
    ResultsWindow& results = run.program.resultsWindow();
    const struct {
      const char* name;
      QWidget* widget;
      QRect designed;
    } controls[] = {
        {"previous month",
         Control<QPushButton>(mainWindow, "previousMonthButton"),
         {56, 32, 49, 25}},
        {"subject selector",
         Control<EditableDropDown>(mainWindow, "subjectSelector"),
         {112, 32, 129, 21}},
        {"year selector", Control<EditableDropDown>(mainWindow, "yearSelector"), {248, 32, 57, 21}},
        {"month selector",
         Control<EditableDropDown>(mainWindow, "monthSelector"),
         {312, 32, 93, 21}},
        {"preparation days box", Control<QLineEdit>(mainWindow, "prepDaysBox"), {412, 32, 25, 21}},
        {"preparation days arrows",
         Control<SpinArrows>(mainWindow, "prepDaysArrows"),
         {436, 32, 17, 25}},
        {"next month", Control<QPushButton>(mainWindow, "nextMonthButton"), {460, 32, 49, 25}},
        {"Generate", Control<QPushButton>(mainWindow, "generateButton"), {232, 368, 75, 25}},
        {"first day", DayButtonOf(mainWindow, 1), {90, 60, 60, 50}},
        {"day 12", DayButtonOf(mainWindow, 12), {390, 110, 60, 50}},
        {"day 25", DayButtonOf(mainWindow, 25), {90, 260, 60, 50}},
        {"subject names", Control<LinesMemo>(settings, "namesBox"), {48, 16, 201, 169}},
        {"output file name", Control<QLineEdit>(settings, "fileNameBox"), {48, 200, 121, 21}},
        {"Browse", Control<QPushButton>(settings, "browseButton"), {176, 200, 75, 25}},
        {"Ok", Control<QPushButton>(settings, "okButton"), {64, 240, 75, 25}},
        {"Cancel", Control<QPushButton>(settings, "cancelButton"), {160, 240, 75, 25}},
        {"About picture", Control<QLabel>(about, "picture"), {8, 16, 201, 137}},
        {"About Ok", Control<QPushButton>(about, "okButton"), {248, 128, 75, 25}},
        {"results grid", Control<TextGrid>(results, "grid"), {104, 80, 329, 129}},
        {"results Ok", Control<QPushButton>(results, "okButton"), {224, 240, 75, 25}},
    };
    QVERIFY(run.Start());  // the calendar is laid out by the first activation
    for (const auto& control : controls) {
      QVERIFY2(control.widget->geometry() == control.designed, control.name);
    }
    const struct {
      const char* name;
      QLabel* label;
      QPoint place;
      int pixels;
    } labels[] = {
        {"subject label", Control<QLabel>(mainWindow, "subjectLabel"), {104, 8}, 13},
        {"year label", Control<QLabel>(mainWindow, "yearLabel"), {240, 8}, 13},
        {"month label", Control<QLabel>(mainWindow, "monthLabel"), {304, 8}, 13},
        {"preparation days label", Control<QLabel>(mainWindow, "prepDaysLabel"), {410, 8}, 11},
        {"Készítette", Control<QLabel>(about, "madeByLabel"), {240, 16}, 19},
    };
    for (const auto& label : labels) {
      QVERIFY2(label.label->pos() == label.place, label.name);
      QVERIFY2(label.label->font().pixelSize() == label.pixels, label.name);
    }
    QCOMPARE(DayButtonOf(mainWindow, 31)->geometry(), QRect(240, 310, 60, 50));
    QCOMPARE(mainWindow.centralWidget()->size(), QSize(539, 406));
    QCOMPARE(settings.size(), QSize(298, 277));
    QCOMPARE(about.size(), QSize(359, 175));
    QCOMPARE(results.size(), QSize(536, 348));
    QCOMPARE(mainWindow.pos(), QPoint(197, 112));
    QCOMPARE(settings.pos(), QPoint(279, 143));
    QCOMPARE(QApplication::font().pixelSize(), 11);
    QCOMPARE(settings.windowTitle(), QString("Settings"));
    QCOMPARE(about.windowTitle(), QString("About"));
    QCOMPARE(results.windowTitle(), QString("Kimenet"));
    QVERIFY(!Control<QLabel>(about, "picture")->pixmap().isNull());
    QCOMPARE(Control<TextGrid>(results, "grid")->model()->rowCount(), 5);
    QCOMPARE(Control<TextGrid>(results, "grid")->columnWidth(0), 64);
    QCOMPARE(Control<TextGrid>(results, "grid")->rowHeight(0), 24);
  }

  void topRowCaptionsReadInFull() {
    Run run;
    QVERIFY(run.Start());
    MainWindow& mainWindow = run.mainWindow;
    // Qt's own measure of the room the longest entry needs, "September" here.
    Control<EditableDropDown>(mainWindow, "monthSelector")
        ->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    QVERIFY(Control<EditableDropDown>(mainWindow, "monthSelector")->sizeHint().width() <=
            Control<EditableDropDown>(mainWindow, "monthSelector")->width());
    Control<EditableDropDown>(mainWindow, "monthSelector")->showPopup();
    QAbstractItemView* list = Control<EditableDropDown>(mainWindow, "monthSelector")->view();
    QVERIFY(QTest::qWaitFor([list] { return list->isVisible(); }));
    QVERIFY(list->sizeHintForColumn(0) <= list->viewport()->width());
    Control<EditableDropDown>(mainWindow, "monthSelector")->hidePopup();

    const QLabel* labels[] = {
        Control<QLabel>(mainWindow, "subjectLabel"), Control<QLabel>(mainWindow, "yearLabel"),
        Control<QLabel>(mainWindow, "monthLabel"), Control<QLabel>(mainWindow, "prepDaysLabel")};
    for (const QLabel* label : labels) QVERIFY(label->width() >= label->sizeHint().width());
    for (int i = 0; i + 1 < 4; ++i) {
      QVERIFY2(labels[i]->geometry().right() + 4 < labels[i + 1]->x(),
               qPrintable(labels[i]->text() + " runs into " + labels[i + 1]->text()));
    }
  }

  void settingsTakeTurnsWithTheMainWindow() {
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.OpenSettings());
    QVERIFY(run.settings.isVisible() && run.settings.isEnabled());
    QVERIFY(!run.mainWindow.isVisible() && !run.mainWindow.isEnabled());
    QCOMPARE(Control<LinesMemo>(run.settings, "namesBox")->lines(),
             QStringList{QString::fromUtf8("Tantárgynevek/Subjects")});

    TypeNames(run.settings, {"Math", "Physics"});
    TypeInto(Control<QLineEdit>(run.settings, "fileNameBox"), "plan.txt");
    QVERIFY(run.Press(Control<QPushButton>(run.settings, "okButton")));
    QVERIFY(!run.settings.isVisible() && !run.settings.isEnabled());
    QVERIFY(run.mainWindow.isVisible() && run.mainWindow.isEnabled());
    QCOMPARE(Entries(Control<EditableDropDown>(run.mainWindow, "subjectSelector")),
             (QStringList{"Math", "Physics"}));
    QCOMPARE(Control<EditableDropDown>(run.mainWindow, "subjectSelector")->text(), QString("Math"));
    QCOMPARE(run.program.plan().currentSubject(), 1);
    QCOMPARE(run.mainWindow.outputFileName(), std::string("plan.txt"));
    QVERIFY(run.messages.texts.isEmpty());

    // The next activation keeps the marks and days of Physics, the subject
    // current when the settings were opened, and shows Math's days.
    QVERIFY(PickFromList(Control<EditableDropDown>(run.mainWindow, "subjectSelector"), 1));
    QTest::mouseClick(Day(run.mainWindow, 3), Qt::LeftButton);
    TypeInto(Control<QLineEdit>(run.mainWindow, "prepDaysBox"), "9");
    QVERIFY(run.OpenSettings());
    QCOMPARE(Control<LinesMemo>(run.settings, "namesBox")->lines(),
             QStringList{QString::fromUtf8("Tantárgynevek/Subjects")});
    QCOMPARE(Control<QLineEdit>(run.settings, "fileNameBox")->text(), QString("plan.txt"));
    TypeNames(run.settings, {"Chemistry"});
    QVERIFY(run.Press(Control<QPushButton>(run.settings, "cancelButton")));
    QCOMPARE(Entries(Control<EditableDropDown>(run.mainWindow, "subjectSelector")),
             (QStringList{"Math", "Physics", "Chemistry"}));
    QCOMPARE(run.program.plan().currentSubject(), 1);
    QCOMPARE(Control<QLineEdit>(run.mainWindow, "prepDaysBox")->text(), QString("7"));
    QCOMPARE(Caption(run.mainWindow, 3), QString("1/3/03"));
    QVERIFY(PickFromList(Control<EditableDropDown>(run.mainWindow, "subjectSelector"), 1));
    QCOMPARE(Caption(run.mainWindow, 3), QString("Vizsga"));
    QCOMPARE(Control<QLineEdit>(run.mainWindow, "prepDaysBox")->text(), QString("9"));
  }

  void settingsCloseWaysAndTheirChecks_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("outputFile");
    QTest::newRow("Ok with the placeholder is refused") << "output.filename"
                                                        << "ok" << true << "";
    QTest::newRow("Cancel with the placeholder") << "output.filename"
                                                 << "cancel" << false << "dorvena.txt";
    QTest::newRow("close box with a name") << "out.txt"
                                           << "close box" << false << "out.txt";
    QTest::newRow("Ok with an empty name") << ""
                                           << "ok" << false << "";
  }
  void settingsCloseWaysAndTheirChecks() {
    QFETCH(QString, fileName);
    QFETCH(QString, how);
    QFETCH(bool, refused);
    QFETCH(QString, outputFile);
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.OpenSettings());
    run.settings.move(0, 0);  // far from the screen's centre
    TypeNames(run.settings, {"Math", "Physics"});
    QTest::keyClick(Control<LinesMemo>(run.settings, "namesBox"),
                    Qt::Key_Return);  // no third, empty subject
    Control<QLineEdit>(run.settings, "fileNameBox")->setText(fileName);
    if (how == "ok")
      QTest::mouseClick(Control<QPushButton>(run.settings, "okButton"), Qt::LeftButton);
    if (how == "cancel")
      QTest::mouseClick(Control<QPushButton>(run.settings, "cancelButton"), Qt::LeftButton);
    if (how == "close box") run.settings.close();
    if (refused) {
      QCOMPARE(run.messages.texts, QStringList{"Please write output filename!"});
      QVERIFY2((run.messages.centres.value(0) - ScreenCentre()).manhattanLength() < 60,
               "the box is centred on the screen, not on its window");
      QVERIFY(run.settings.isVisible());
      QVERIFY(FocusBack(run.settings));
      // The message box closing is no new activation: the lines are intact.
      QCOMPARE(Control<LinesMemo>(run.settings, "namesBox")->lines().size(), 3);
      return;
    }
    QVERIFY(QTest::qWaitForWindowActive(&run.mainWindow));
    QVERIFY(run.messages.texts.isEmpty());
    QCOMPARE(Entries(Control<EditableDropDown>(run.mainWindow, "subjectSelector")),
             (QStringList{"Math", "Physics"}));
    QCOMPARE(QString::fromStdString(run.mainWindow.outputFileName()), outputFile);
  }

  void browseChangesTheNameOnlyWhenAFileIsChosen() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString chosen = folder.filePath("schedules.txt");
    const QString before = QDir::currentPath();
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.OpenSettings());
    TypeNames(run.settings, {"Math"});
    TypeInto(Control<QLineEdit>(run.settings, "fileNameBox"), "typed.txt");

    WhenModalActive([](QWidget* dialog) { static_cast<QFileDialog*>(dialog)->reject(); });
    QTest::mouseClick(Control<QPushButton>(run.settings, "browseButton"), Qt::LeftButton);
    QVERIFY(FocusBack(run.settings));
    QCOMPARE(Control<QLineEdit>(run.settings, "fileNameBox")->text(), QString("typed.txt"));

    WhenModalActive([chosen](QWidget* dialog) {
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      if (!name) return;
      name->setText(chosen);
      QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(Control<QPushButton>(run.settings, "browseButton"), Qt::LeftButton);
    QVERIFY(FocusBack(run.settings));
    const QString current = QDir::currentPath();
    QDir::setCurrent(before);
    QCOMPARE(Control<QLineEdit>(run.settings, "fileNameBox")->text(),
             QDir::toNativeSeparators(chosen));
    QCOMPARE(QFileInfo(current).canonicalFilePath(), QFileInfo(folder.path()).canonicalFilePath());
    // Neither dialog closing was a new activation of the settings window.
    QCOMPARE(Control<LinesMemo>(run.settings, "namesBox")->lines().size(), 2);
  }

  void keyboardPressesButtonsInEveryWindow() {
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.OpenSettings());
    SettingsWindow& settings = run.settings;
    TypeNames(settings, {"Math"});
    Control<QLineEdit>(settings, "fileNameBox")->setText("out.txt");
    Control<LinesMemo>(settings, "namesBox")->setFocus();
    QWidget* reached[3] = {};
    for (QWidget*& widget : reached) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      widget = QApplication::focusWidget();
    }
    QCOMPARE(reached[0], Control<QLineEdit>(settings, "fileNameBox"));
    QCOMPARE(reached[1], Control<QPushButton>(settings, "browseButton"));
    QCOMPARE(reached[2], Control<QPushButton>(settings, "okButton"));
    QTest::keyClick(Control<QPushButton>(settings, "okButton"), Qt::Key_Return);  // Ok
    QVERIFY(QTest::qWaitForWindowActive(&run.mainWindow));
    QCOMPARE(Entries(Control<EditableDropDown>(run.mainWindow, "subjectSelector")),
             QStringList{"Math"});

    MainWindow& mainWindow = run.mainWindow;
    Control<QPushButton>(mainWindow, "nextMonthButton")->setFocus();
    QTest::keyClick(Control<QPushButton>(mainWindow, "nextMonthButton"), Qt::Key_Return);
    QCOMPARE(Control<EditableDropDown>(mainWindow, "monthSelector")->text(), QString("February"));
    Day(mainWindow, 3)->setFocus();
    QTest::keyClick(Day(mainWindow, 3), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(Caption(mainWindow, 3), QString("Vizsga"));
    QTest::keyClick(Day(mainWindow, 3), Qt::Key_Space);
    QCOMPARE(Caption(mainWindow, 3), QString("2/3/03"));
    Control<QPushButton>(mainWindow, "nextMonthButton")->setFocus();
    QTest::keyClick(Control<QPushButton>(mainWindow, "nextMonthButton"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Day(mainWindow, 1));
    QTest::keyClick(Day(mainWindow, 1), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Day(mainWindow, 2));

    // The modal windows: Enter on Ok, and Escape, each close them.
    struct Closing {
      const char* name;
      QDialog* window;
      QWidget* focus;
      Qt::Key key;
    };
    const Closing closings[] = {
        {"About by Enter on Ok", &run.program.aboutWindow(),
         Control<QPushButton>(run.program.aboutWindow(), "okButton"), Qt::Key_Return},
        {"About by Escape", &run.program.aboutWindow(),
         Control<QPushButton>(run.program.aboutWindow(), "okButton"), Qt::Key_Escape},
        {"results by Enter on Ok", &run.program.resultsWindow(),
         Control<QPushButton>(run.program.resultsWindow(), "okButton"), Qt::Key_Return},
        {"results by Escape", &run.program.resultsWindow(),
         Control<TextGrid>(run.program.resultsWindow(), "grid"), Qt::Key_Escape},
    };
    for (const Closing& closing : closings) {
      bool closedByKey = false;
      WhenModalActive([&closing, &closedByKey](QWidget* modal) {
        closing.focus->setFocus();
        QTest::keyClick(closing.focus, closing.key);
        closedByKey = !modal->isVisible();
      });
      closing.window->exec();
      QVERIFY2(closedByKey, closing.name);
      QVERIFY(FocusBack(mainWindow));
    }
  }

  void editedHeaderStaysAndIsNeverASubject() {
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.OpenSettings());
    Control<LinesMemo>(run.settings, "namesBox")->setPlainText("Names:\nMath");
    QVERIFY(run.Press(Control<QPushButton>(run.settings, "cancelButton")));
    QVERIFY(run.OpenSettings());
    QCOMPARE(Control<LinesMemo>(run.settings, "namesBox")->toPlainText(), QString("Names:"));
    QVERIFY(run.Press(Control<QPushButton>(run.settings, "cancelButton")));
    QCOMPARE(Entries(Control<EditableDropDown>(run.mainWindow, "subjectSelector")),
             QStringList{"Math"});
  }

  void everyControlIsFoundByItsAccessibleName() {
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math", "Physics"}));
    MainWindow& mainWindow = run.mainWindow;
    QTest::mouseClick(Day(mainWindow, 24), Qt::LeftButton);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&mainWindow);
    QVERIFY(window);

    const struct {
      QString name;
      QAccessible::Role role;
      QWidget* control;
    } controls[] = {
        {"Tantárgy", QAccessible::ComboBox,
         Control<EditableDropDown>(mainWindow, "subjectSelector")},
        {"Év", QAccessible::ComboBox, Control<EditableDropDown>(mainWindow, "yearSelector")},
        {"Hónap", QAccessible::ComboBox, Control<EditableDropDown>(mainWindow, "monthSelector")},
        {"Felkészülési napok", QAccessible::EditableText,
         Control<QLineEdit>(mainWindow, "prepDaysBox")},
        {"Felkészülési napok léptetése", QAccessible::SpinBox,
         Control<SpinArrows>(mainWindow, "prepDaysArrows")},
        {"Előző hónap", QAccessible::Button,
         Control<QPushButton>(mainWindow, "previousMonthButton")},
        {"Következő hónap", QAccessible::Button,
         Control<QPushButton>(mainWindow, "nextMonthButton")},
        {"Generate!", QAccessible::Button, Control<QPushButton>(mainWindow, "generateButton")},
        {"2003. január 24., vizsga", QAccessible::Button, Day(mainWindow, 24)},
        {"2003. január 31.", QAccessible::Button, Day(mainWindow, 31)},
    };
    for (const auto& control : controls) {
      QAccessibleInterface* found = FindAccessible(window, control.name, control.role);
      QVERIFY2(found && found->object() == control.control, qPrintable(control.name));
    }
    for (int day = 1; day <= 31; ++day) {
      const QString name = QString("2003. január %1.").arg(day) + (day == 24 ? ", vizsga" : "");
      QCOMPARE(QAccessible::queryAccessibleInterface(Day(mainWindow, day))->text(QAccessible::Name),
               name);
    }
    QAccessibleInterface* box =
        QAccessible::queryAccessibleInterface(Control<QLineEdit>(mainWindow, "prepDaysBox"));
    const auto labels = box->relations(QAccessible::Label);
    QVERIFY(!labels.isEmpty() &&
            labels.first().first->object() == Control<QLabel>(mainWindow, "prepDaysLabel"));
    for (const char* menuItem : {"File", "New", "Save", "Load", "Exit", "Settings", "About"}) {
      QVERIFY2(FindAccessible(window, menuItem, QAccessible::MenuItem), menuItem);
    }
    const struct {
      QWidget* control;
      QString name;
    } others[] = {
        {Control<LinesMemo>(run.settings, "namesBox"), "Tantárgynevek"},
        {Control<QLineEdit>(run.settings, "fileNameBox"), "A kimeneti fájl neve"},
        {Control<TextGrid>(run.program.resultsWindow(), "grid"), "Megoldások"},
        {Control<QLabel>(run.program.aboutWindow(), "picture"), "Dorvena"},
    };
    for (const auto& other : others) {
      QCOMPARE(QAccessible::queryAccessibleInterface(other.control)->text(QAccessible::Name),
               other.name);
    }
    QVERIFY(!QAccessible::queryAccessibleInterface(
                 Control<QLabel>(run.program.aboutWindow(), "picture"))
                 ->text(QAccessible::Description)
                 .isEmpty());

    // The spin control's actions are the arrows.
    QAccessibleInterface* spin =
        FindAccessible(window, "Felkészülési napok léptetése", QAccessible::SpinBox);
    spin->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    QCOMPARE(Control<QLineEdit>(mainWindow, "prepDaysBox")->text(), QString("8"));
    spin->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    QCOMPARE(Control<QLineEdit>(mainWindow, "prepDaysBox")->text(), QString("7"));
  }

  void pickingThroughTheAccessibilityInterfaceRunsTheHandlers() {
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math", "Physics"}));
    MainWindow& mainWindow = run.mainWindow;
    auto pick = [](QWidget* dropDown, const QString& entry) {
      QAccessibleInterface* list = QAccessible::queryAccessibleInterface(dropDown)->child(0);
      QAccessibleInterface* item = FindAccessible(list, entry, QAccessible::ListItem);
      if (!item) return false;
      item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
      QCoreApplication::processEvents();
      return bool(item->state().selected);
    };
    QVERIFY(pick(Control<EditableDropDown>(mainWindow, "monthSelector"), "March"));
    QCOMPARE(Control<EditableDropDown>(mainWindow, "monthSelector")->itemIndex(), 2);
    QCOMPARE(Caption(mainWindow, 1), QString("3/1/03"));
    QVERIFY(pick(Control<EditableDropDown>(mainWindow, "yearSelector"), "2005"));
    QCOMPARE(Caption(mainWindow, 1), QString("3/1/05"));
    TypeInto(Control<QLineEdit>(mainWindow, "prepDaysBox"), "9");
    QVERIFY(pick(Control<EditableDropDown>(mainWindow, "subjectSelector"), "Physics"));
    QCOMPARE(run.program.plan().currentSubject(), 2);
    QCOMPARE(run.program.plan().prepDays(1), 9);
    QCOMPARE(Control<QLineEdit>(mainWindow, "prepDaysBox")->text(), QString("0"));

    // A menu command that opens a dialog lets the reader's call return first.
    QAccessibleInterface* load = FindAccessible(QAccessible::queryAccessibleInterface(&mainWindow),
                                                "Load", QAccessible::MenuItem);
    QVERIFY(load);
    load->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!QApplication::activeModalWidget());
    bool dialogShown = false;
    // The subjects added are changes, which Load asks about first.
    AnswerSaveChanges(QMessageBox::Discard, [&dialogShown] {
      WhenModalActive([&dialogShown](QWidget* dialog) {
        dialogShown = qobject_cast<QFileDialog*>(dialog) != nullptr;
        static_cast<QDialog*>(dialog)->reject();
      });
    });
    QCoreApplication::processEvents();
    QVERIFY(dialogShown);
    QVERIFY(FocusBack(mainWindow));
  }

  void closingModalWindowsKeepsTheMainWindowAsItWas() {
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math", "Physics"}));
    QVERIFY(PickFromList(Control<EditableDropDown>(run.mainWindow, "subjectSelector"), 1));
    QVERIFY(PickFromList(Control<EditableDropDown>(run.mainWindow, "monthSelector"),
                         2));  // March 2003, Physics current

    QString aboutTitle;
    WhenModalActive([&aboutTitle](QWidget* about) {
      aboutTitle = about->windowTitle();
      QTest::mouseClick(Control<QPushButton>(*about, "okButton"), Qt::LeftButton);
    });
    QVERIFY(ClickMenu(run.mainWindow, Control<QMenu>(run.mainWindow, "helpMenu"),
                      Control<QAction>(run.mainWindow, "aboutAction")));
    QCOMPARE(aboutTitle, QString("About"));
    QVERIFY(FocusBack(run.mainWindow));

    WhenModalActive([](QWidget* results) { results->close(); });
    run.program.resultsWindow().exec();
    QVERIFY(FocusBack(run.mainWindow));

    QString error;
    WhenModalActive([&error](QWidget* modal) {
      auto* box = static_cast<QMessageBox*>(modal);
      error = box->text();
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    TypeInto(Control<QLineEdit>(run.mainWindow, "prepDaysBox"), "x");
    QVERIFY(PickFromList(Control<EditableDropDown>(run.mainWindow, "subjectSelector"),
                         0));  // fails on the box's text
    QCOMPARE(error, QString("'x' is not a valid integer value."));
    QVERIFY(FocusBack(run.mainWindow));

    QApplication::setActiveWindow(nullptr);  // another program, then back
    QVERIFY(FocusBack(run.mainWindow));

    QCOMPARE(Control<EditableDropDown>(run.mainWindow, "monthSelector")->text(), QString("March"));
    QCOMPARE(run.program.plan().currentSubject(), 2);
  }

  void dayClicksMarkAndUnmarkPerSubject() {
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math", "Physics"}));
    MainWindow& mainWindow = run.mainWindow;
    Plan& plan = run.program.plan();
    QTest::mouseClick(Day(mainWindow, 5), Qt::LeftButton);
    QTest::mouseClick(Day(mainWindow, 31), Qt::LeftButton);
    QCOMPARE(Caption(mainWindow, 5), QString("Vizsga"));
    QCOMPARE(Caption(mainWindow, 31), QString("Vizsga"));
    QCOMPARE(plan.workDates(),
             (std::vector<DaySerial>{EncodeDate(2003, 1, 5), EncodeDate(2003, 1, 31)}));
    QTest::mouseClick(Day(mainWindow, 5), Qt::LeftButton);
    QCOMPARE(Caption(mainWindow, 5), QString("1/5/03"));
    QCOMPARE(plan.workDates(), std::vector<DaySerial>{EncodeDate(2003, 1, 31)});

    QVERIFY(PickFromList(Control<EditableDropDown>(mainWindow, "subjectSelector"), 1));
    QCOMPARE(Caption(mainWindow, 31), QString("1/31/03"));
    QVERIFY(PickFromList(Control<EditableDropDown>(mainWindow, "monthSelector"),
                         1));  // a day 31 of another month is not marked
    QVERIFY(PickFromList(Control<EditableDropDown>(mainWindow, "subjectSelector"), 0));
    QVERIFY(PickFromList(Control<EditableDropDown>(mainWindow, "monthSelector"), 0));
    QCOMPARE(Caption(mainWindow, 31), QString("Vizsga"));
  }

  void calendarFollowsTheSelectors_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("lastDay");
    QTest::newRow("February 2004") << 1 << 1 << 29;
    QTest::newRow("February 2003") << 0 << 1 << 28;
    QTest::newRow("April 2003") << 0 << 3 << 30;
    QTest::newRow("December 2020") << 17 << 11 << 31;
    QTest::newRow("February 2028, a leap year") << 25 << 1 << 29;
    QTest::newRow("December 2099, the last entry") << 96 << 11 << 31;
  }
  void calendarFollowsTheSelectors() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, lastDay);
    Run run;
    QVERIFY(run.Start());
    QVERIFY(PickFromList(Control<EditableDropDown>(run.mainWindow, "monthSelector"), month));
    QVERIFY(PickFromList(Control<EditableDropDown>(run.mainWindow, "yearSelector"), year));
    for (int day = 1; day <= 31; ++day) {
      const QString expected =
          QString("%1/%2/%3").arg(month + 1).arg(day).arg(3 + year, 2, 10, QChar('0'));
      QCOMPARE(Day(run.mainWindow, day)->isEnabled(), day <= lastDay);
      QCOMPARE(Caption(run.mainWindow, day), day <= lastDay ? expected : QString());
    }
  }

  void monthSelectorWithoutSelectionFailsAndTheProgramGoesOn() {
    RecordedErrors errors;
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math"}));
    Control<EditableDropDown>(run.mainWindow, "monthSelector")->setFocus();
    QTest::keyClicks(Control<EditableDropDown>(run.mainWindow, "monthSelector"), "x");
    QCOMPARE(Control<EditableDropDown>(run.mainWindow, "monthSelector")->itemIndex(), -1);
    QTest::mouseClick(Day(run.mainWindow, 2), Qt::LeftButton);
    QCOMPARE(errors.texts, QStringList(2, "Invalid argument to date encode."));
    QCOMPARE(Caption(run.mainWindow, 2), QString("1/2/03"));  // the refresh stopped at day 1
    QCOMPARE(run.program.plan().workCount(), 0);

    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "nextMonthButton"),
                      Qt::LeftButton);  // "==>>" selects January
    QCOMPARE(Control<EditableDropDown>(run.mainWindow, "monthSelector")->text(),
             QString("January"));
    QTest::mouseClick(Day(run.mainWindow, 2), Qt::LeftButton);
    QCOMPARE(Caption(run.mainWindow, 2), QString("Vizsga"));
    QCOMPARE(errors.texts.size(), 2);
  }

  void nextAndPreviousMonth_data() {
    QTest::addColumn<int>("yearFrom");
    QTest::addColumn<int>("monthFrom");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("yearShown");
    QTest::addColumn<QString>("monthShown");
    QTest::addColumn<QString>("firstCaption");
    QTest::newRow("next from December 2003") << 0 << 11 << "next"
                                             << "2004"
                                             << "January"
                                             << "1/1/04";
    QTest::newRow("previous from January 2004") << 1 << 0 << "previous"
                                                << "2003"
                                                << "December"
                                                << "12/1/03";
    QTest::newRow("next within the year") << 0 << 4 << "next"
                                          << "2003"
                                          << "June"
                                          << "6/1/03";
    QTest::newRow("previous before 2003: December 2002") << 0 << 0 << "previous"
                                                         << ""
                                                         << "December"
                                                         << "12/1/02";
    QTest::newRow("next from December 2020") << 17 << 11 << "next"
                                             << "2021"
                                             << "January"
                                             << "1/1/21";
    QTest::newRow("next past 2099 keeps 2099") << 96 << 11 << "next"
                                               << "2099"
                                               << "January"
                                               << "1/1/99";
  }
  void nextAndPreviousMonth() {
    QFETCH(int, yearFrom);
    QFETCH(int, monthFrom);
    QFETCH(QString, button);
    QFETCH(QString, yearShown);
    QFETCH(QString, monthShown);
    QFETCH(QString, firstCaption);
    Run run;
    QVERIFY(run.Start());
    QVERIFY(PickFromList(Control<EditableDropDown>(run.mainWindow, "yearSelector"), yearFrom));
    QVERIFY(PickFromList(Control<EditableDropDown>(run.mainWindow, "monthSelector"), monthFrom));
    QTest::mouseClick(button == "next"
                          ? Control<QPushButton>(run.mainWindow, "nextMonthButton")
                          : Control<QPushButton>(run.mainWindow, "previousMonthButton"),
                      Qt::LeftButton);
    QCOMPARE(Control<EditableDropDown>(run.mainWindow, "yearSelector")->text(), yearShown);
    QCOMPARE(Control<EditableDropDown>(run.mainWindow, "monthSelector")->text(), monthShown);
    QCOMPARE(Caption(run.mainWindow, 1), firstCaption);
  }

  void yearWithoutSelectionComesBackWithNext() {
    Run run;
    QVERIFY(run.Start());
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "previousMonthButton"),
                      Qt::LeftButton);  // December 2002
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "previousMonthButton"), Qt::LeftButton);
    QCOMPARE(Caption(run.mainWindow, 1), QString("11/1/02"));
    for (int i = 0; i < 2; ++i)
      QTest::mouseClick(Control<QPushButton>(run.mainWindow, "nextMonthButton"), Qt::LeftButton);
    QCOMPARE(Control<EditableDropDown>(run.mainWindow, "yearSelector")->text(), QString("2003"));
    QCOMPARE(Caption(run.mainWindow, 1), QString("1/1/03"));
  }

  void subjectSwitchCommitsMarksAndPreparationDays() {
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math", "Physics"}));
    Plan& plan = run.program.plan();
    QTest::mouseClick(Day(run.mainWindow, 3), Qt::LeftButton);
    TypeInto(Control<QLineEdit>(run.mainWindow, "prepDaysBox"), "10");
    QVERIFY(PickFromList(Control<EditableDropDown>(run.mainWindow, "subjectSelector"), 1));
    QCOMPARE(plan.prepDays(1), 10);
    QCOMPARE(plan.candidateDates(1), std::vector<DaySerial>{EncodeDate(2003, 1, 3)});
    QCOMPARE(Control<QLineEdit>(run.mainWindow, "prepDaysBox")->text(), QString("0"));
    QCOMPARE(Caption(run.mainWindow, 3), QString("1/3/03"));
    QVERIFY(PickFromList(Control<EditableDropDown>(run.mainWindow, "subjectSelector"), 0));
    QCOMPARE(Control<QLineEdit>(run.mainWindow, "prepDaysBox")->text(), QString("10"));
    QCOMPARE(Caption(run.mainWindow, 3), QString("Vizsga"));
  }

  void subjectSwitchWithBadDaysStopsAtTheError() {
    RecordedErrors errors;
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math", "Physics"}));
    QTest::mouseClick(Day(run.mainWindow, 3), Qt::LeftButton);
    TypeInto(Control<QLineEdit>(run.mainWindow, "prepDaysBox"), "1.5");
    QVERIFY(PickFromList(Control<EditableDropDown>(run.mainWindow, "subjectSelector"), 1));
    QCOMPARE(errors.texts, QStringList{"'1.5' is not a valid integer value."});
    QCOMPARE(run.program.plan().currentSubject(), 1);  // the old subject stays current
    QCOMPARE(run.program.plan().candidateCount(1), 0);
    QCOMPARE(Control<EditableDropDown>(run.mainWindow, "subjectSelector")->text(),
             QString("Physics"));
    QCOMPARE(Control<QLineEdit>(run.mainWindow, "prepDaysBox")->text(), QString("1.5"));
    QCOMPARE(Caption(run.mainWindow, 3), QString("Vizsga"));
  }

  void failuresWhileTypingLeaveTheTypingIntact() {
    struct Typed {
      int errors, textChanges, cursorMoves;
      QString text;
    };
    // The same keystrokes with good and with bad preparation days: every
    // keystroke fails in the second, and the box must notice no difference.
    auto typeSubject = [](const QString& days) {
      RecordedErrors errors;
      Run run;
      if (!run.Start() || !run.AddSubjects({"Math"})) return Typed{-1, -1, -1, {}};
      TypeInto(Control<QLineEdit>(run.mainWindow, "prepDaysBox"), days);
      QLineEdit* line = Control<EditableDropDown>(run.mainWindow, "subjectSelector")->lineEdit();
      line->setFocus();
      line->selectAll();
      QSignalSpy texts(line, &QLineEdit::textChanged);
      QSignalSpy cursor(line, &QLineEdit::cursorPositionChanged);
      QTest::keyClicks(line, "Art");
      return Typed{static_cast<int>(errors.texts.size()), static_cast<int>(texts.count()),
                   static_cast<int>(cursor.count()),
                   Control<EditableDropDown>(run.mainWindow, "subjectSelector")->text()};
    };
    const Typed good = typeSubject("7");
    const Typed bad = typeSubject("x");
    QCOMPARE(good.errors, 0);
    QCOMPARE(bad.errors, 3);
    QCOMPARE(bad.textChanges, good.textChanges);
    QCOMPARE(bad.cursorMoves, good.cursorMoves);
    QCOMPARE(bad.text, QString("Art"));
  }

  void typedSubjectLeavesNoSubjectCurrent() {
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math"}));
    TypeInto(Control<QLineEdit>(run.mainWindow, "prepDaysBox"), "4");
    Control<EditableDropDown>(run.mainWindow, "subjectSelector")->setFocus();
    QTest::keyClicks(Control<EditableDropDown>(run.mainWindow, "subjectSelector"), "s");
    QCOMPARE(run.program.plan().currentSubject(), 0);
    QCOMPARE(run.program.plan().prepDays(1), 4);
    QCOMPARE(Control<QLineEdit>(run.mainWindow, "prepDaysBox")->text(), QString("0"));
  }

  void spinArrowsStepTheBox_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<QString>("result");
    QTest::newRow("7 up") << "7"
                          << "up"
                          << "8";
    QTest::newRow("1 down stays 1") << "1"
                                    << "down"
                                    << "1";
    QTest::newRow("at start, down without direction still subtracts") << "7"
                                                                      << "down"
                                                                      << "6";
    QTest::newRow("not an integer: from 7") << "x"
                                            << "up"
                                            << "8";
    QTest::newRow("negative gives 1") << "-5"
                                      << "up"
                                      << "1";
    QTest::newRow("largest integer up wraps to 1") << "2147483647"
                                                   << "up"
                                                   << "1";
    QTest::newRow("Up in the box steps as the up arrow") << "7"
                                                         << "Up key"
                                                         << "8";
    QTest::newRow("Down in the box, at start without direction") << "7"
                                                                 << "Down key"
                                                                 << "6";
    QTest::newRow("Down in the box stays at 1") << "1"
                                                << "Down key"
                                                << "1";
    QTest::newRow("Up in the box, not an integer: from 7") << "x"
                                                           << "Up key"
                                                           << "8";
    QTest::newRow("Ctrl+Up is not a step") << "7"
                                           << "Ctrl+Up key"
                                           << "7";
  }
  void spinArrowsStepTheBox() {
    QFETCH(QString, box);
    QFETCH(QString, arrow);
    QFETCH(QString, result);
    Run run;
    QVERIFY(run.Start());
    auto* prepDaysBox = Control<QLineEdit>(run.mainWindow, "prepDaysBox");
    prepDaysBox->setText(box);
    if (arrow.endsWith(" key")) {
      prepDaysBox->setFocus();
      QTest::keyClick(prepDaysBox, arrow.contains("Up") ? Qt::Key_Up : Qt::Key_Down,
                      arrow.startsWith("Ctrl") ? Qt::ControlModifier : Qt::NoModifier);
    } else {
      QTest::mouseClick(arrow == "up"
                            ? Control<SpinArrows>(run.mainWindow, "prepDaysArrows")->upButton()
                            : Control<SpinArrows>(run.mainWindow, "prepDaysArrows")->downButton(),
                        Qt::LeftButton);
    }
    QCOMPARE(Control<QLineEdit>(run.mainWindow, "prepDaysBox")->text(), result);
    QCOMPARE(run.program.plan().prepDays(run.program.plan().currentSubject()), 0);
  }

  void generateWritesTheFileThenShowsTheResults() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString output = folder.filePath("out.txt");
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjectsWritingTo({"Math", "Physics"}, output));
    MainWindow& mainWindow = run.mainWindow;
    QTest::mouseClick(Day(mainWindow, 1), Qt::LeftButton);
    QTest::mouseClick(Day(mainWindow, 10), Qt::LeftButton);
    QVERIFY(PickFromList(Control<EditableDropDown>(mainWindow, "subjectSelector"), 1));
    QTest::mouseClick(Day(mainWindow, 5), Qt::LeftButton);
    QTest::mouseClick(Day(mainWindow, 20), Qt::LeftButton);
    TypeInto(Control<QLineEdit>(mainWindow, "prepDaysBox"), "7");

    ResultsWindow& results = run.program.resultsWindow();
    QStringList cells, headers;
    int width = -1;
    int messagesBefore = -1;
    WhenShown(results, [&] {
      messagesBefore = run.messages.texts.size();
      QAbstractItemModel* grid = Control<TextGrid>(results, "grid")->model();
      for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList line;
        for (int column = 0; column < grid->columnCount(); ++column) {
          line.append(grid->index(row, column).data().toString());
        }
        cells.append(line.join('|'));
      }
      width = Control<TextGrid>(results, "grid")->width();
      QAccessibleTableInterface* table =
          QAccessible::queryAccessibleInterface(Control<TextGrid>(results, "grid"))
              ->tableInterface();
      if (table) headers = {table->columnDescription(0), table->columnDescription(1)};
    });
    ProgressWindowShows progress;
    QTest::mouseClick(Control<QPushButton>(mainWindow, "generateButton"), Qt::LeftButton);

    QCOMPARE(progress.count, 0);  // a quick search shows nothing new
    QCOMPARE(run.messages.texts, QStringList{QString::fromUtf8("2 megoldást találtam!")});
    QCOMPARE(messagesBefore, 1);  // the message came first
    QCOMPARE(cells, (QStringList{"Math|Physics", "1/1/03|1/20/03", "1/10/03|1/20/03"}));
    QCOMPARE(width, 150);
    QCOMPARE(headers, (QStringList{"Math", "Physics"}));  // for screen readers
    QCOMPARE(FileBytes(output), QByteArray("Math Physics \r\n1/1/03 1/20/03 \r\n"
                                           "1/10/03 1/20/03 \r\n"));
    QCOMPARE(mainWindow.solutionCounter(), 3);
  }

  void resultsShowEveryCellOfManyLongColumns() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    FormatSettings hungarian = DefaultFormatSettings();
    hungarian.shortDateFormat = "yyyy. mm. dd.";
    hungarian.dateSeparator = ".";
    Run run(hungarian);
    QVERIFY(run.Start());
    QStringList names;
    for (int i = 1; i <= 20; ++i) names.append(QString("Subject %1").arg(i));
    names[7] = "Mathematics and Statistics";
    QVERIFY(run.AddSubjectsWritingTo(names, folder.filePath("out.txt")));
    MainWindow& mainWindow = run.mainWindow;
    Control<QLineEdit>(mainWindow, "prepDaysBox")->setText("0");
    for (int subject = 0; subject < 20; ++subject) {
      QVERIFY(PickFromList(Control<EditableDropDown>(mainWindow, "subjectSelector"), subject));
      QTest::mouseClick(Day(mainWindow, subject + 1), Qt::LeftButton);
    }
    QTest::mouseClick(Day(mainWindow, 31), Qt::LeftButton);  // two schedules

    ResultsWindow& results = run.program.resultsWindow();
    TextGrid* grid = Control<TextGrid>(results, "grid");
    QStringList cut;
    QRect gridPlace, lastColumn, fixedColumn, grownPlace;
    int viewportWidth = 0;
    WhenShown(results, [&] {
      QAbstractItemModel* cells = grid->model();
      const QFontMetrics metrics(grid->font());
      for (int column = 0; column < cells->columnCount(); ++column) {
        for (int row = 0; row < cells->rowCount(); ++row) {
          const QString text = cells->index(row, column).data().toString();
          // A grid line to the right, and a fixed cell's bevel on both sides.
          const int frame = row == 0 || column == 0 ? 3 : 1;
          const int needed = grid->itemDelegate()
                                 ->sizeHint(QStyleOptionViewItem(), cells->index(row, column))
                                 .width() +
                             frame;
          if (grid->columnWidth(column) < std::max(64, metrics.horizontalAdvance(text) + 6) ||
              grid->columnWidth(column) < needed) {
            cut.append(text);
          }
        }
      }
      gridPlace = grid->geometry();
      grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
      viewportWidth = grid->viewport()->width();
      lastColumn = grid->visualRect(cells->index(1, 19));
      fixedColumn = grid->visualRect(cells->index(1, 0));
      results.showMaximized();
      QTest::qWait(50);
      grownPlace = grid->geometry();
    });
    QTest::mouseClick(Control<QPushButton>(mainWindow, "generateButton"), Qt::LeftButton);

    QCOMPARE(cut, QStringList());
    QCOMPARE(gridPlace.topLeft(), QPoint(104, 80));
    QCOMPARE(gridPlace.right(), results.minimumWidth() - 1 - 8);  // at the window's edge
    QVERIFY(lastColumn.left() >= fixedColumn.right());
    QVERIFY2(lastColumn.right() < viewportWidth, "the last column comes fully into view");
    QCOMPARE(fixedColumn.left(), 0);
    QVERIFY(grownPlace.width() > gridPlace.width());
    QVERIFY(grownPlace.height() > gridPlace.height());
  }

  // Math on 1, 10 or 15 January, Physics on 5 or 20 with a day to prepare:
  // six schedules, two pairs of them tied in both gap and span.
  static bool PlanWithTies(Run& run, const QString& output) {
    if (!run.AddSubjectsWritingTo({"Math", "Physics"}, output)) return false;
    MainWindow& mainWindow = run.mainWindow;
    for (int day : {1, 10, 15}) QTest::mouseClick(Day(mainWindow, day), Qt::LeftButton);
    if (!PickFromList(Control<EditableDropDown>(mainWindow, "subjectSelector"), 1)) return false;
    for (int day : {5, 20}) QTest::mouseClick(Day(mainWindow, day), Qt::LeftButton);
    TypeInto(Control<QLineEdit>(mainWindow, "prepDaysBox"), "1");
    return true;
  }

  void orderSelectorReordersTheGrid() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Run run;
    QVERIFY(run.Start());
    QVERIFY(PlanWithTies(run, folder.filePath("out.txt")));
    ResultsWindow& results = run.program.resultsWindow();
    QStringList found, gap, span, again, header;
    QString selectorName;
    WhenShown(results, [&] {
      selectorName = Control<QComboBox>(results, "orderSelector")->accessibleName();
      found = ScheduleRows(results);
      ChooseOrder(results, 1);
      gap = ScheduleRows(results);
      ChooseOrder(results, 2);
      span = ScheduleRows(results);
      ChooseOrder(results, 0);
      again = ScheduleRows(results);
      header.append(Control<TextGrid>(results, "grid")->model()->index(0, 1).data().toString());
      header.append(QString::number(Control<TextGrid>(results, "grid")->hasFixedRow() &&
                                    Control<TextGrid>(results, "grid")->hasFixedColumn()));
    });
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    QCOMPARE(selectorName, QString("Sorrend"));
    QCOMPARE(found, (QStringList{"1/1/03|1/5/03", "1/1/03|1/20/03", "1/10/03|1/5/03",
                                 "1/10/03|1/20/03", "1/15/03|1/5/03", "1/15/03|1/20/03"}));
    // Gaps 19, 10, 10, 5, 5, 4; the tied pairs keep their found order.
    QCOMPARE(gap, (QStringList{"1/1/03|1/20/03", "1/10/03|1/20/03", "1/15/03|1/5/03",
                               "1/10/03|1/5/03", "1/15/03|1/20/03", "1/1/03|1/5/03"}));
    // Spans 4, 5, 5, 10, 10, 19.
    QCOMPARE(span, (QStringList{"1/1/03|1/5/03", "1/10/03|1/5/03", "1/15/03|1/20/03",
                                "1/10/03|1/20/03", "1/15/03|1/5/03", "1/1/03|1/20/03"}));
    QCOMPARE(again, found);
    QCOMPARE(header, (QStringList{"Physics", "1"}));
  }

  // A on 1 January, B on 4 or 2, C on 7 or 14, none with days to prepare: B
  // leaves a retake on the 2nd, C on the 7th. Within 7 days the first and
  // third schedule have all three exams, within 3 days the last two have two.
  static bool PlanOfThree(Run& run, const QString& output) {
    if (!run.AddSubjectsWritingTo({"A", "B", "C"}, output)) return false;
    MainWindow& mainWindow = run.mainWindow;
    const std::vector<std::vector<int>> days = {{1}, {4, 2}, {7, 14}};
    for (int k = 0; k < 3; ++k) {
      if (k > 0 && !PickFromList(Control<EditableDropDown>(mainWindow, "subjectSelector"), k)) {
        return false;
      }
      for (int day : days[k]) QTest::mouseClick(Day(mainWindow, day), Qt::LeftButton);
      TypeInto(Control<QLineEdit>(mainWindow, "prepDaysBox"), "0");
    }
    return true;
  }

  void crowdOrderTakesItsDaysFromTheBoxBesideTheSelector() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Run run;
    QVERIFY(run.Start());
    QVERIFY(PlanOfThree(run, folder.filePath("out.txt")));
    ResultsWindow& results = run.program.resultsWindow();
    QStringList found, week, typed, threeDays, gap, tabs;
    QString labelText, boxName;
    bool enabledAtFirst = true, enabledForCrowd = false, enabledAfter = true, labelled = false;
    WhenShown(results, [&] {
      auto* box = Control<QSpinBox>(results, "crowdWindowBox");
      auto* label = Control<QLabel>(results, "crowdWindowLabel");
      labelText = label->text();
      labelled =
          label->buddy() == box && !label->geometry().intersects(box->geometry()) &&
          !box->geometry().intersects(Control<QComboBox>(results, "orderSelector")->geometry());
      boxName = box->accessibleName();
      enabledAtFirst = box->isEnabled();
      found = ScheduleRows(results);
      ChooseOrder(results, 4);
      enabledForCrowd = box->isEnabled();
      week = ScheduleRows(results);
      results.activateWindow();
      if (!QTest::qWaitForWindowActive(&results)) return;
      Control<QComboBox>(results, "orderSelector")->setFocus();
      for (int i = 0; i < 3 && QApplication::focusWidget(); ++i) {
        tabs.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      }
      box->setFocus();
      box->selectAll();
      QTest::keyClicks(box, "3");
      typed = ScheduleRows(results);  // not yet: a typed number counts once it is entered
      QTest::keyClick(box, Qt::Key_Return);
      threeDays = ScheduleRows(results);
      ChooseOrder(results, 1);
      enabledAfter = box->isEnabled();
      gap = ScheduleRows(results);
    });
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    QCOMPARE(labelText, QString("&Napok:"));
    QVERIFY(labelled);
    QCOMPARE(boxName, QString("Egymást követő napok"));
    QVERIFY(!enabledAtFirst);
    QVERIFY(enabledForCrowd);
    QVERIFY(!enabledAfter);
    QCOMPARE(found, (QStringList{"1/1/03|1/4/03|1/7/03", "1/1/03|1/4/03|1/14/03",
                                 "1/1/03|1/2/03|1/7/03", "1/1/03|1/2/03|1/14/03"}));
    QCOMPARE(week, (QStringList{found[1], found[3], found[0], found[2]}));
    QCOMPARE(tabs, (QStringList{"orderSelector", "crowdWindowBox", "grid"}));
    QCOMPARE(typed, week);
    QCOMPARE(threeDays, found);
    // Gaps 3, 3, 1, 1.
    QCOMPARE(gap, found);
  }

  void retakeNoteFollowsTheSelectedRow() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Run run;
    QVERIFY(run.Start());
    QVERIFY(PlanOfThree(run, folder.filePath("out.txt")));
    ResultsWindow& results = run.program.resultsWindow();
    QStringList notes, retakes;
    bool below = false;
    WhenShown(results, [&] {
      auto* note = Control<QLabel>(results, "retakeNote");
      TextGrid* grid = Control<TextGrid>(results, "grid");
      below = note->isVisible() && note->y() > grid->geometry().bottom() &&
              note->geometry().bottom() < Control<QPushButton>(results, "okButton")->y();
      notes.append(note->text());
      for (int row : {3, 2}) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 1)).center());
        notes.append(note->text());
      }
      ChooseOrder(results, 3);
      notes.append(note->text());
      notes.append(note->accessibleName());
      retakes = ScheduleRows(results);
    });
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    QVERIFY(below);
    QCOMPARE(notes, (QStringList{"1. megoldás – ismétlési lehetőség nélkül: A, B",
                                 "3. megoldás – ismétlési lehetőség nélkül: A",
                                 "2. megoldás – ismétlési lehetőség nélkül: A, B, C",
                                 "1. megoldás – ismétlési lehetőség nélkül: A",
                                 "1. megoldás – ismétlési lehetőség nélkül: A"}));
    QCOMPARE(retakes, (QStringList{"1/1/03|1/2/03|1/7/03", "1/1/03|1/4/03|1/7/03",
                                   "1/1/03|1/2/03|1/14/03", "1/1/03|1/4/03|1/14/03"}));
  }

  void exportWritesTheSelectedRowsCalendarFile() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    qputenv("SOURCE_DATE_EPOCH", "1104537600");
    Run run;
    QVERIFY(run.Start());
    QVERIFY(PlanWithTies(run, folder.filePath("out.txt")));
    ResultsWindow& results = run.program.resultsWindow();
    const QString picked = folder.filePath("picked.ics");
    const QString first = folder.filePath("first.ics");
    QString buttonName;
    WhenShown(results, [&] {
      buttonName = Control<QPushButton>(results, "exportButton")->accessibleName();
      ChooseOrder(results, 1);
      Control<TextGrid>(results, "grid")->clearSelection();
      ChooseFile(first);
      QTest::mouseClick(Control<QPushButton>(results, "exportButton"), Qt::LeftButton);
      TextGrid* grid = Control<TextGrid>(results, "grid");
      const QRect cell = grid->visualRect(grid->model()->index(2, 1));
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
      ChooseFile(picked);
      QTest::mouseClick(Control<QPushButton>(results, "exportButton"), Qt::LeftButton);
    });
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    qunsetenv("SOURCE_DATE_EPOCH");
    QCOMPARE(buttonName, QString("Exportálás…"));
    auto calendar = [](int mathDay, int physicsDay) {
      return QByteArray::fromStdString(CalendarText(
          {{"Math", EncodeDate(2003, 1, mathDay)}, {"Physics", EncodeDate(2003, 1, physicsDay)}},
          1104537600));
    };
    // Row 2 in the widest-gap order; with no row selected, its first row.
    QCOMPARE(FileBytes(picked), calendar(10, 20));
    QCOMPARE(FileBytes(first), calendar(1, 20));
  }

  // Each step picks a row, then Export… writes it; the rows in found order.
  void exportWritesTheRowPickedByClickOrKeys() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    qputenv("SOURCE_DATE_EPOCH", "1104537600");
    const QString before = QDir::currentPath();
    Run run;
    QVERIFY(run.Start());
    QVERIFY(PlanWithTies(run, folder.filePath("out.txt")));
    ResultsWindow& results = run.program.resultsWindow();
    const struct Step {
      const char* name;
      int key;  // 0 for a click on the row's fixed first cell
      Qt::KeyboardModifiers modifiers;
      int row;
      const char* typed;
      const char* written;
    } steps[] = {
        {"a click on row 3's fixed first cell", 0, {}, 3, "clicked", "clicked.ics"},
        {"Down", Qt::Key_Down, {}, 4, "down", "down.ics"},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, 6, "end", "end.ics"},
        {"Up", Qt::Key_Up, {}, 5, "up", "up.ics"},
        {"Page Up", Qt::Key_PageUp, {}, 1, "page-up", "page-up.ics"},
        {"Page Down", Qt::Key_PageDown, {}, 6, "page-down", "page-down.ics"},
        {"Ctrl+Home, a name with a suffix of its own", Qt::Key_Home, Qt::ControlModifier, 1,
         "home.ical", "home.ical"},
    };
    QStringList picked, folders, filters;
    WhenShown(results, [&] {
      TextGrid* grid = Control<TextGrid>(results, "grid");
      for (const Step& step : steps) {
        if (step.key == 0) {
          const QRect cell = grid->visualRect(grid->model()->index(step.row, 0));
          QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        } else {
          QTest::keyClick(grid, Qt::Key(step.key), step.modifiers);
        }
        // The whole row, fixed cell and all, and only it.
        QStringList selected;
        for (const QModelIndex& index : grid->selectionModel()->selectedIndexes()) {
          selected.append(QString("%1:%2").arg(index.row()).arg(index.column()));
        }
        selected.sort();
        picked.append(selected.join(' '));
        ChooseFileNoting(folder.filePath(step.typed), folders, filters);
        QTest::mouseClick(Control<QPushButton>(results, "exportButton"), Qt::LeftButton);
      }
    });
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    qunsetenv("SOURCE_DATE_EPOCH");
    static constexpr int kMath[] = {1, 1, 10, 10, 15, 15};
    static constexpr int kPhysics[] = {5, 20, 5, 20, 5, 20};
    QCOMPARE(picked.size(), std::size(steps));
    for (std::size_t i = 0; i < std::size(steps); ++i) {
      const Step& step = steps[i];
      QCOMPARE(picked[i], QString("%1:0 %1:1").arg(step.row));
      const QByteArray expected = QByteArray::fromStdString(
          CalendarText({{"Math", EncodeDate(2003, 1, kMath[step.row - 1])},
                        {"Physics", EncodeDate(2003, 1, kPhysics[step.row - 1])}},
                       1104537600));
      QVERIFY2(FileBytes(folder.filePath(step.written)) == expected, step.name);
    }
    QCOMPARE(filters, QStringList(std::size(steps), "iCalendar (*.ics)"));
    // Each export after the first opens where the last one went.
    QCOMPARE(folders.mid(1), QStringList(std::size(steps) - 1, folder.path()));
    QCOMPARE(QDir::currentPath(), before);  // the output file's folder stays
  }

  // Math on 1, 10 or 15 January, Physics on 5 or 20: a right-click, Shift+F10
  // and the Menu key fix a shown cell's date; the bar lists the fixes and
  // takes each off again, in whatever order the grid shows.
  void fixedDatesNarrowTheGridAndComeOffFromTheBar() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Run run;
    QVERIFY(run.Start());
    QVERIFY(PlanWithTies(run, folder.filePath("out.txt")));
    ResultsWindow& results = run.program.resultsWindow();
    struct Seen {
      QString bar;
      QStringList rows;
      int gridTop = 0, gridBottom = 0;
    };
    QList<Seen> seen;
    QStringList names, tabs, focusAfterRemoval;
    bool namesRowMenu = true, menuKeyOpened = false, sameFixOffered = true;
    WhenShown(results, [&] {
      TextGrid* grid = Control<TextGrid>(results, "grid");
      auto note = [&] {
        seen.append({FixBar(results), ScheduleRows(results), grid->y(), grid->geometry().bottom()});
      };
      auto focusName = [] {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "none";
      };
      note();
      RightClickCell(results, 0, 1);
      namesRowMenu = Control<QMenu>(results, "cellMenu")->isVisible();
      RightClickCell(results, 3, 0);  // Math on 10 January
      if (!FixFromMenu(results)) return;
      note();
      results.activateWindow();
      if (!QTest::qWaitForWindowActive(&results)) return;
      grid->setFocus();
      grid->setCurrentIndex(grid->model()->index(2, 1));  // Physics on 20 January
      QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
      if (!FixFromMenu(results)) return;
      note();
      // The Menu key, as the platform sends it, on a date already fixed.
      grid->setCurrentIndex(grid->model()->index(1, 0));
      QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), grid->mapToGlobal(QPoint()));
      QApplication::sendEvent(grid, &menuKey);
      auto* menu = Control<QMenu>(results, "cellMenu");
      menuKeyOpened = QTest::qWaitFor([menu] { return menu->isVisible(); }, 1000);
      sameFixOffered = Control<QAction>(results, "fixDateAction")->isEnabled();
      menu->close();
      ChooseOrder(results, 1);
      note();
      for (QPushButton* button : RemoveFixButtons(results)) names.append(button->accessibleName());
      Control<QComboBox>(results, "orderSelector")->setFocus();
      for (int i = 0; i < 5 && QApplication::focusWidget(); ++i) {
        tabs.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      }
      // Math's fix off from the keyboard, then Physics' with a click.
      RemoveFixButtons(results).first()->setFocus();
      QTest::keyClick(RemoveFixButtons(results).first(), Qt::Key_Space);
      note();
      focusAfterRemoval.append(focusName());
      QTest::keyClick(RemoveFixButtons(results).first(), Qt::Key_Space);
      note();
      focusAfterRemoval.append(focusName());
    });
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    QVERIFY(!namesRowMenu);
    QVERIFY(menuKeyOpened);
    QVERIFY(!sameFixOffered);
    QCOMPARE(seen.size(), 6);
    const QStringList found = {"1/1/03|1/5/03",   "1/1/03|1/20/03", "1/10/03|1/5/03",
                               "1/10/03|1/20/03", "1/15/03|1/5/03", "1/15/03|1/20/03"};
    const QStringList gap = {"1/1/03|1/20/03", "1/10/03|1/20/03", "1/15/03|1/5/03",
                             "1/10/03|1/5/03", "1/15/03|1/20/03", "1/1/03|1/5/03"};
    const struct {
      const char* name;
      QString bar;
      QStringList rows;
    } expected[] = {
        {"no fix", "", found},
        {"Math fixed",
         QString::fromUtf8("Math: 1/10/03 ×|2 / 6 megoldás"),
         {"1/10/03|1/5/03", "1/10/03|1/20/03"}},
        {"and Physics",
         QString::fromUtf8("Math: 1/10/03 ×|Physics: 1/20/03 ×|1 / 6 megoldás"),
         {"1/10/03|1/20/03"}},
        {"in the widest-gap order",
         QString::fromUtf8("Math: 1/10/03 ×|Physics: 1/20/03 ×|1 / 6 megoldás"),
         {"1/10/03|1/20/03"}},
        {"Math's fix off",
         QString::fromUtf8("Physics: 1/20/03 ×|3 / 6 megoldás"),
         {"1/1/03|1/20/03", "1/10/03|1/20/03", "1/15/03|1/20/03"}},
        {"no fix again", "", gap},
    };
    for (int i = 0; i < seen.size(); ++i) {
      QVERIFY2(seen[i].bar == expected[i].bar, expected[i].name);
      QVERIFY2(seen[i].rows == expected[i].rows, expected[i].name);
      // The bar moves the grid's top down and leaves its bottom where it was.
      QVERIFY2(seen[i].gridTop == (expected[i].bar.isEmpty() ? 80 : 108), expected[i].name);
      QVERIFY2(seen[i].gridBottom == 80 + 129 - 1, expected[i].name);
    }
    QCOMPARE(names, (QStringList{QString::fromUtf8("Szűrés törlése: Math 1/10/03"),
                                 QString::fromUtf8("Szűrés törlése: Physics 1/20/03")}));
    QCOMPARE(tabs, (QStringList{"orderSelector", "removeFixButton", "removeFixButton", "grid",
                                "exportButton"}));
    QCOMPARE(focusAfterRemoval, (QStringList{"removeFixButton", "grid"}));
  }

  // Three fixes of long names wrap the bar to three lines at the designed
  // size: the grid keeps its least height and the note under it stays clear
  // of the Ok row, the window growing for them.
  void tallFixBarKeepsTheRetakeNoteClearOfTheOkRow() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    RecordedErrors errors;
    Run run;
    QVERIFY(run.Start());
    // Typed by keys, which carry no accents, and short of the names box's wrap.
    const QStringList names = {"Hungarian language literature", "Mathematics and statistics",
                               "History and social studies"};
    QVERIFY(run.AddSubjectsWritingTo(names, folder.filePath("out.txt")));
    MainWindow& mainWindow = run.mainWindow;
    for (int k = 0; k < 3; ++k) {
      if (k > 0) QVERIFY(PickFromList(Control<EditableDropDown>(mainWindow, "subjectSelector"), k));
      for (int day : {3 * k + 1, 3 * k + 2})
        QTest::mouseClick(Day(mainWindow, day), Qt::LeftButton);
      TypeInto(Control<QLineEdit>(mainWindow, "prepDaysBox"), "0");
    }
    ResultsWindow& results = run.program.resultsWindow();
    QSize before;
    QRect bar, grid, note, ok, csv;
    int fixed = 0;
    WhenShown(results, [&] {
      before = results.size();
      for (int column = 0; column < 3; ++column) {
        RightClickCell(results, 1, column);
        if (!FixFromMenu(results)) return;
        ++fixed;
      }
      QTest::qWait(50);  // the window system's resize
      bar = Control<QWidget>(results, "fixBar")->geometry();
      grid = Control<TextGrid>(results, "grid")->geometry();
      note = Control<QLabel>(results, "retakeNote")->geometry();
      ok = Control<QPushButton>(results, "okButton")->geometry();
      csv = Control<QPushButton>(results, "csvButton")->geometry();
    });
    QTest::mouseClick(Control<QPushButton>(mainWindow, "generateButton"), Qt::LeftButton);
    QCOMPARE(errors.texts, QStringList());
    QCOMPARE(before, QSize(kResultsClientWidth, kResultsClientHeight));
    QCOMPARE(fixed, 3);
    QVERIFY2(bar.height() >= 3 * 24 + 2 * kResultsBarGap, "three lines of fixes");
    QVERIFY(grid.top() > bar.bottom());
    QCOMPARE(grid.height(), kResultsLeastGridHeight);
    QVERIFY(note.top() > grid.bottom());
    QVERIFY(note.height() > 0);
    QVERIFY2(!note.intersects(ok), "the note clears the Ok row");
    QVERIFY(note.bottom() < ok.top());
    QVERIFY2(csv.bottom() < results.height(), "the file buttons stay inside the window");
  }

  // CSV… writes the shown order, and after a fix only what the fix leaves;
  // PDF… the picked row's schedule; Nyomtatás… the first rows as a table,
  // here through the print dialog into a file.
  void fileButtonsWriteWhatTheWindowShows() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    RecordedErrors errors;
    Run run;
    QVERIFY(run.Start());
    QVERIFY(PlanWithTies(run, folder.filePath("out.txt")));
    ResultsWindow& results = run.program.resultsWindow();
    const QString printed = folder.filePath("printed.pdf");
    QStringList names, folders, filters;
    bool printDialogShown = false;
    WhenShown(results, [&] {
      for (const char* name : {"printButton", "pdfButton", "csvButton"}) {
        names.append(Control<QPushButton>(results, name)->accessibleName());
      }
      ChooseOrder(results, 1);
      ChooseFileNoting(folder.filePath("table"), folders, filters);
      QTest::mouseClick(Control<QPushButton>(results, "csvButton"), Qt::LeftButton);
      RightClickCell(results, 1, 1);  // Physics on 20 January
      if (!FixFromMenu(results)) return;
      ChooseFileNoting(folder.filePath("fixed"), folders, filters);
      QTest::mouseClick(Control<QPushButton>(results, "csvButton"), Qt::LeftButton);
      TextGrid* grid = Control<TextGrid>(results, "grid");
      const QRect cell = grid->visualRect(grid->model()->index(3, 1));
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
      WhenModalActive([&](QWidget* choice) {
        ChooseFileNoting(folder.filePath("schedule"), folders, filters);
        QTest::mouseClick(Control<QPushButton>(*choice, "okButton"), Qt::LeftButton);
      });
      QTest::mouseClick(Control<QPushButton>(results, "pdfButton"), Qt::LeftButton);
      WhenModalActive([&](QWidget* choice) {
        QTest::mouseClick(Control<QRadioButton>(*choice, "tableChoice"), Qt::LeftButton);
        auto* rows = Control<QSpinBox>(*choice, "tableRowsBox");
        rows->selectAll();
        QTest::keyClicks(rows, "3");
        WhenModalActive([&](QWidget* dialog) {
          auto* print = qobject_cast<QPrintDialog*>(dialog);
          printDialogShown = print != nullptr;
          if (!print) return;
          // Without a printer the dialog offers a PDF file, named in its box.
          if (auto* file = print->findChild<QLineEdit*>("filename")) file->setText(printed);
          print->printer()->setOutputFileName(printed);
          print->accept();
        });
        QTest::mouseClick(Control<QPushButton>(*choice, "okButton"), Qt::LeftButton);
      });
      QTest::mouseClick(Control<QPushButton>(results, "printButton"), Qt::LeftButton);
    });
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    QCOMPARE(errors.texts, QStringList());
    QCOMPARE(names, (QStringList{"Nyomtatás…", "PDF…", "CSV…"}));
    QCOMPARE(filters, (QStringList{"CSV-táblázat (*.csv)", "CSV-táblázat (*.csv)",
                                   "PDF-dokumentum (*.pdf)"}));
    QCOMPARE(FileBytes(folder.filePath("table.csv")),
             QByteArray("Math,Physics\r\n2003-01-01,2003-01-20\r\n2003-01-10,2003-01-20\r\n"
                        "2003-01-15,2003-01-05\r\n2003-01-10,2003-01-05\r\n"
                        "2003-01-15,2003-01-20\r\n2003-01-01,2003-01-05\r\n"));
    QCOMPARE(FileBytes(folder.filePath("fixed.csv")),
             QByteArray("Math,Physics\r\n2003-01-01,2003-01-20\r\n2003-01-10,2003-01-20\r\n"
                        "2003-01-15,2003-01-20\r\n"));
    // The third shown row is the third of the fixed ones, not of them all.
    const QString schedule = PdfText(folder.filePath("schedule.pdf"));
    for (const char* text : {"3. megoldás", "Math", "Physics", "2003. január 15., szerda",
                             "2003. január 20., hétfő", "15"}) {
      QVERIFY2(schedule.contains(QString::fromUtf8(text)), text);
    }
    QVERIFY(printDialogShown);
    const QString table = PdfText(printed);
    for (const char* text : {"Az első 3 megoldás", "Sorszám", "Math", "Physics", "1/1/03",
                             "1/10/03", "1/15/03", "1/20/03", "3."}) {
      QVERIFY2(table.contains(QString::fromUtf8(text)), text);
    }
    QVERIFY2(!table.contains("4."), "three rows only");
    QVERIFY2(!table.contains("1/5/03"), "only the schedules the fix leaves");
  }

  // With no schedule shown Nyomtatás… and PDF… say so, as Export does,
  // before any window opens.
  void printAndPdfRefuseWithoutAShownSchedule() {
    RecordedErrors errors;
    const ResultsStore none;
    ResultsWindow results(none);
    results.show();
    QVERIFY(QTest::qWaitForWindowExposed(&results));
    QStringList opened;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        opened.append(modal->objectName());
        modal->close();
      }
    });
    closer.start(10);
    for (const char* name : {"printButton", "pdfButton"}) {
      QTest::mouseClick(Control<QPushButton>(results, name), Qt::LeftButton);
    }
    QCOMPARE(opened, QStringList());
    QCOMPARE(errors.texts, QStringList(2, QString::fromUtf8("Nincs exportálható megoldás.")));
  }

  void orderSelectorIsLabelledAndPickedThroughTheAccessibilityInterface() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Run run;
    QVERIFY(run.Start());
    QVERIFY(PlanWithTies(run, folder.filePath("out.txt")));
    ResultsWindow& results = run.program.resultsWindow();
    QString name, value, labelText;
    QAccessible::Role role = QAccessible::NoRole;
    bool labelled = false, labelShown = false, selected = false;
    QStringList gap, found, tabs;
    WhenShown(results, [&] {
      auto* box = Control<QComboBox>(results, "orderSelector");
      auto* label = Control<QLabel>(results, "orderLabel");
      found = ScheduleRows(results);
      QAccessibleInterface* selector = QAccessible::queryAccessibleInterface(box);
      const auto labels = selector->relations(QAccessible::Label);
      labelled = !labels.isEmpty() && labels.first().first->object() == label;
      labelShown = label->isVisible() && !label->geometry().intersects(box->geometry());
      labelText = label->text();
      // Focus moves only in the active window.
      results.activateWindow();
      if (!QTest::qWaitForWindowActive(&results)) return;
      box->setFocus();
      for (int i = 0; i < 8 && QApplication::focusWidget(); ++i) {
        tabs.append(QApplication::focusWidget()->objectName());
        if (i < 7) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      }
      QAccessibleInterface* entry =
          FindAccessible(selector->child(0), QString::fromUtf8(ResultsView::kOrderNames[1]),
                         QAccessible::ListItem);
      if (!entry) return;
      entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
      QCoreApplication::processEvents();
      selected = entry->state().selected;
      gap = ScheduleRows(results);
      name = selector->text(QAccessible::Name);
      value = selector->text(QAccessible::Value);
      role = selector->role();
    });
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    QCOMPARE(name, QString("Sorrend"));
    QCOMPARE(value, QString::fromUtf8(ResultsView::kOrderNames[1]));
    QCOMPARE(role, QAccessible::ComboBox);
    QVERIFY(labelled);
    QVERIFY(labelShown);
    QCOMPARE(labelText, QString("&Sorrend:"));
    QCOMPARE(tabs, (QStringList{"orderSelector", "grid", "exportButton", "printButton", "pdfButton",
                                "csvButton", "okButton", "orderSelector"}));
    QVERIFY(selected);
    // Picked as a click would pick it: the grid shows the widest gap first.
    QCOMPARE(gap, (QStringList{"1/1/03|1/20/03", "1/10/03|1/20/03", "1/15/03|1/5/03",
                               "1/10/03|1/5/03", "1/15/03|1/20/03", "1/1/03|1/5/03"}));
    QVERIFY(gap != found);
  }

  void standardKeysRunTheMenuCommands() {
    RecordedErrors errors;  // a cancelled Save may fail; not the point here
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math"}));
    MainWindow& mainWindow = run.mainWindow;
    const struct {
      const char* name;
      QKeySequence keys;
      const char* action;
      bool opensAFileDialog;
    } rows[] = {
        {"Ctrl+S saves", QKeySequence(Qt::CTRL | Qt::Key_S), "saveAction", true},
        {"Ctrl+O loads", QKeySequence(Qt::CTRL | Qt::Key_O), "loadAction", true},
        {"F1 is Help's, which opens nothing", QKeySequence(Qt::Key_F1), "helpAction", false},
        {"Ctrl+N starts anew", QKeySequence(Qt::CTRL | Qt::Key_N), "newAction", false},
    };
    for (const auto& row : rows) {
      auto* action = Control<QAction>(mainWindow, row.action);
      QSignalSpy triggered(action, &QAction::triggered);
      bool fileDialog = false;
      auto expectFileDialog = [&fileDialog] {
        WhenModalActive([&fileDialog](QWidget* dialog) {
          fileDialog = qobject_cast<QFileDialog*>(dialog) != nullptr;
          static_cast<QDialog*>(dialog)->reject();
        });
      };
      // Load and New ask about the unsaved subject first.
      const std::string_view command = row.action;
      if ((command == "loadAction" || command == "newAction") && mainWindow.isWindowModified()) {
        AnswerSaveChanges(QMessageBox::Discard, row.opensAFileDialog
                                                    ? std::function<void()>(expectFileDialog)
                                                    : std::function<void()>());
      } else if (row.opensAFileDialog) {
        expectFileDialog();
      }
      QTest::keySequence(&mainWindow, row.keys);
      QCoreApplication::processEvents();  // the command runs after the key's own work
      QVERIFY2(triggered.count() == 1, row.name);
      QVERIFY2(fileDialog == row.opensAFileDialog, row.name);
      QVERIFY2(!QApplication::activeModalWidget(), row.name);
      QVERIFY(FocusBack(mainWindow));
    }
    QVERIFY(!run.program.aboutWindow().isVisible());
    QCOMPARE(Control<EditableDropDown>(mainWindow, "subjectSelector")->count(), 0);
    // The menu shows the keys beside its captions, which stay as they are.
    QCOMPARE(Control<QAction>(mainWindow, "exitAction")->shortcut(),
             QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(Control<QAction>(mainWindow, "exitAction")->text(), QString("E&xit"));
  }

  void enterInTheFileNameBoxPressesOk_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("closes");
    QTest::newRow("a name: Ok closes") << "plan.txt" << true;
    QTest::newRow("the placeholder: Ok asks for a name")
        << QString::fromUtf8(kOutputFileNamePlaceholder) << false;
  }
  void enterInTheFileNameBoxPressesOk() {
    QFETCH(QString, file);
    QFETCH(bool, closes);
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.OpenSettings());
    TypeNames(run.settings, {"Math"});
    auto* fileNameBox = Control<QLineEdit>(run.settings, "fileNameBox");
    TypeInto(fileNameBox, file);
    QTest::keyClick(fileNameBox, Qt::Key_Return);
    if (closes) {
      QVERIFY(QTest::qWaitForWindowActive(&run.mainWindow));
      QCOMPARE(Entries(Control<EditableDropDown>(run.mainWindow, "subjectSelector")),
               QStringList{"Math"});
      QCOMPARE(run.mainWindow.outputFileName(), file.toStdString());
      QVERIFY(run.messages.texts.isEmpty());
    } else {
      QCOMPARE(run.messages.texts, QStringList{"Please write output filename!"});
      QVERIFY(run.settings.isVisible());
      QVERIFY(!run.mainWindow.isVisible());
    }
  }

  void dayButtonsShowMarksInTheHighlightAndTheirDateAsTip() {
    FormatSettings hungarian = DefaultFormatSettings();
    hungarian.shortDateFormat = "yyyy. mm. dd.";
    hungarian.dateSeparator = ".";
    Run run(hungarian);
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math"}));
    MainWindow& mainWindow = run.mainWindow;
    QTest::mouseClick(Day(mainWindow, 24), Qt::LeftButton);
    QCOMPARE(Caption(mainWindow, 24), QString("Vizsga"));
    QVERIFY(Day(mainWindow, 24)->isMarked());
    QVERIFY(!Day(mainWindow, 23)->isMarked());
    // The caption stays the date text, one line, which the next click compares.
    QCOMPARE(Caption(mainWindow, 23), QString("2003. 01. 23."));
    QCOMPARE(Day(mainWindow, 23)->shownCaption(), QString("2003.\n01. 23."));
    QCOMPARE(Day(mainWindow, 23)->font().pixelSize(), mainWindow.font().pixelSize());
    QTest::mouseClick(Day(mainWindow, 23), Qt::LeftButton);
    QCOMPARE(Caption(mainWindow, 23), QString("Vizsga"));
    QTest::mouseClick(Day(mainWindow, 24), Qt::LeftButton);
    QCOMPARE(Caption(mainWindow, 24), QString("2003. 01. 24."));
    QVERIFY(!Day(mainWindow, 24)->isMarked());
    QCOMPARE(run.program.plan().workCount(), 1);

    QCOMPARE(Day(mainWindow, 24)->toolTip(), QString::fromUtf8("2003. január 24., péntek"));
    QCOMPARE(Day(mainWindow, 23)->toolTip(), QString::fromUtf8("2003. január 23., csütörtök"));
    QVERIFY(PickFromList(Control<EditableDropDown>(mainWindow, "monthSelector"), 1));
    QCOMPARE(Day(mainWindow, 28)->toolTip(), QString::fromUtf8("2003. február 28., péntek"));
    QCOMPARE(Day(mainWindow, 30)->toolTip(), QString());
  }

  void checkPlanCommitsTheSubjectThenShowsTheBlockingPair() {
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Matek", "Fizika"}));
    MainWindow& mainWindow = run.mainWindow;
    QTest::mouseClick(Day(mainWindow, 1), Qt::LeftButton);
    QVERIFY(PickFromList(Control<EditableDropDown>(mainWindow, "subjectSelector"), 1));
    QTest::mouseClick(Day(mainWindow, 4), Qt::LeftButton);  // not committed until the check
    TypeInto(Control<QLineEdit>(mainWindow, "prepDaysBox"), "7");
    QString title, text;
    WhenModalActive([&](QWidget* modal) {
      auto* check = static_cast<CheckPlanWindow*>(modal);
      title = check->windowTitle();
      text = Control<QPlainTextEdit>(*check, "diagnosisText")->toPlainText();
      QVERIFY(Control<QPlainTextEdit>(*check, "diagnosisText")->isReadOnly());
      QTest::mouseClick(Control<QPushButton>(*check, "okButton"), Qt::LeftButton);
    });
    QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "optionsMenu"),
                      Control<QAction>(mainWindow, "checkPlanAction")));
    QVERIFY(QTest::qWaitFor([&] { return !text.isEmpty(); }));
    QCOMPARE(title, QString("Terv ellenőrzése"));
    QCOMPARE(text, QString("Matek és Fizika: a napjaik legfeljebb 3 nap távolságra vannak "
                           "egymástól, Fizika felkészülési ideje viszont 7 nap. Fizika számára "
                           "feloldaná egy nap: legkésőbb 12/25/02 vagy legkorábban 1/8/03, vagy "
                           "legfeljebb 3 nap felkészülési idő."));
    QCOMPARE(run.program.plan().candidateCount(2), 1);
    QCOMPARE(run.program.plan().prepDays(2), 7);
    QVERIFY(!run.program.checkPlanWindow().isVisible());
  }

  void generateWithoutScheduleOpensNoResults() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString output = folder.filePath("out.txt");
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjectsWritingTo({"Math"}, output));
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    QCOMPARE(run.messages.texts, QStringList{"Sajnos nincs megoldasa a feladatnak."});
    QVERIFY(!run.program.resultsWindow().isVisible());
    QCOMPARE(FileBytes(output),
             QString::fromUtf8("Math \r\nSajnos nincs megoldása a feladatnak").toUtf8());
  }

  void stopInTheProgressWindowKeepsWhatWasFound() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString output = folder.filePath("out.txt");
    const QString planFile = folder.filePath("many.plan");
    QVERIFY(WriteBytes(planFile, ManySchedulesPlan()));
    FormatSettings dotted = DefaultFormatSettings();
    dotted.shortDateFormat = "yyyy.mm.dd.";
    dotted.dateSeparator = ".";
    Run run([&dotted] { return dotted; });
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjectsWritingTo({}, output));
    MainWindow& mainWindow = run.mainWindow;
    QVERIFY(run.Load(planFile));
    // December, where no day is marked; an activation would go back to January.
    QVERIFY(PickFromList(Control<EditableDropDown>(mainWindow, "monthSelector"), 11));

    QString caption;
    QString button;
    QString foundText;
    bool otherWindowsBlocked = false;
    QString captionDuringTheSearch;
    WhenModalActive([&](QWidget* modal) {
      auto* window = qobject_cast<ProgressWindow*>(modal);
      if (!window) return;
      caption = window->windowTitle();
      button = window->stopButton()->text();
      foundText = window->foundText();
      otherWindowsBlocked = QApplication::activeModalWidget() == window &&
                            window->windowModality() == Qt::ApplicationModal;
      // The calendar's refresh waits for the search's end.
      QEvent change(QEvent::LocaleChange);
      QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
      captionDuringTheSearch = Caption(mainWindow, 3);
      QTest::mouseClick(window->stopButton(), Qt::LeftButton);
    });
    ResultsWindow& results = run.program.resultsWindow();
    int rows = -1;
    QByteArray lastRow;
    WhenShown(results, [&] {
      QAbstractItemModel* grid = Control<TextGrid>(results, "grid")->model();
      rows = grid->rowCount();
      for (int column = 0; column < grid->columnCount(); ++column) {
        lastRow += grid->index(rows - 1, column).data().toString().toUtf8() + " ";
      }
    });
    ProgressWindowShows progress;
    QTest::mouseClick(Control<QPushButton>(mainWindow, "generateButton"), Qt::LeftButton);

    QCOMPARE(progress.count, 1);
    QCOMPARE(caption, QString::fromUtf8("Dorvena generáló"));
    QCOMPARE(button, QString("Leállítás"));
    QVERIFY2(foundText.contains(QRegularExpression("[1-9]")), qPrintable(foundText));
    QVERIFY(otherWindowsBlocked);
    QCOMPARE(run.messages.texts.size(), 1);
    const QRegularExpressionMatch stopped =
        QRegularExpression(QString::fromUtf8("^Leállítva: ([0-9]+) megoldást találtam\\.$"))
            .match(run.messages.texts.first());
    QVERIFY2(stopped.hasMatch(), qPrintable(run.messages.texts.first()));
    const qint64 found = stopped.captured(1).toLongLong();
    const QList<QByteArray> lines = CompleteScheduleLines(FileBytes(output));
    QVERIFY(found > 0);
    QCOMPARE(lines.size(), found);
    QCOMPARE(rows, found + 1);
    QCOMPARE(lastRow, lines.last());
    QCOMPARE(mainWindow.solutionCounter(), found + 1);
    QCOMPARE(Control<EditableDropDown>(mainWindow, "monthSelector")->text(),
             QString("December"));  // no activation step ran
    QCOMPARE(captionDuringTheSearch, QString("12/3/03"));
    QCOMPARE(Caption(mainWindow, 3), QString("2003.12.03."));
    QFile::remove(output);
  }

  // Schedules past the memory ceiling end Generate with the error, and what
  // was kept for the results window is let go at once.
  void schedulesPastTheCeilingAreLetGo() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString output = folder.filePath("out.txt");
    const QString planFile = folder.filePath("many.plan");
    QVERIFY(WriteBytes(planFile, ManySchedulesPlan()));
    RecordedErrors errors;
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjectsWritingTo({}, output));
    QVERIFY(run.Load(planFile));
    MemoryBudget& budget = run.program.results().memoryBudget();
    const std::size_t ceiling = budget.ceiling();
    budget.setCeiling(std::size_t{4} << 20);
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    budget.setCeiling(ceiling);
    QCOMPARE(
        errors.texts,
        QStringList{QString::fromUtf8("Nincs elég memória az összes megoldás megtartásához.")});
    QVERIFY(!run.program.resultsWindow().isVisible());
    QCOMPARE(run.program.results().ScheduleCount(), 0);
    QVERIFY(budget.used() < 1024);  // of the 4 MiB, only the grid's header row
    QFile::remove(output);
  }

  // A reader's actions go on during a search: none may start a second
  // command or change the plan.
  void aScreenReaderStartsNothingDuringASearch() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString output = folder.filePath("out.txt");
    const QString planFile = folder.filePath("many.plan");
    QVERIFY(WriteBytes(planFile, ManySchedulesPlan()));
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjectsWritingTo({}, output));
    MainWindow& mainWindow = run.mainWindow;
    QVERIFY(run.Load(planFile));
    auto* subjects = Control<EditableDropDown>(mainWindow, "subjectSelector");
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&mainWindow);
    QAccessibleInterface* subjectC = FindAccessible(
        QAccessible::queryAccessibleInterface(subjects)->child(0), "C", QAccessible::ListItem);
    QAccessibleInterface* generate = FindAccessible(window, "Generate!", QAccessible::Button);
    QAccessibleInterface* load = FindAccessible(window, "Load", QAccessible::MenuItem);
    QVERIFY(subjectC && generate && load);
    QTest::mouseClick(Day(mainWindow, 20), Qt::LeftButton);  // a step that must stay
    const QString dayAfterClick = Caption(mainWindow, 20);

    int subjectDuring = -1;
    bool progressStillModal = false;
    WhenModalActive([&](QWidget* modal) {
      auto* progress = qobject_cast<ProgressWindow*>(modal);
      if (!progress) return;
      for (QAccessibleInterface* asked : {subjectC, generate, load}) {
        asked->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
      }
      Control<QAction>(mainWindow, "undoAction")->trigger();
      // Every queued pick and command is delivered, and a press action's
      // animated click has come.
      QTest::qWait(300);
      subjectDuring = subjects->itemIndex();
      progressStillModal = QApplication::activeModalWidget() == progress;
      QTest::mouseClick(progress->stopButton(), Qt::LeftButton);
    });
    WhenShown(run.program.resultsWindow(), [] {});
    ProgressWindowShows progress;
    QTest::mouseClick(Control<QPushButton>(mainWindow, "generateButton"), Qt::LeftButton);
    QCoreApplication::processEvents();

    QCOMPARE(progress.count, 1);
    QCOMPARE(subjectDuring, 0);
    QVERIFY(progressStillModal);
    QVERIFY(!QApplication::activeModalWidget());  // no file dialog waits
    QCOMPARE(subjects->itemIndex(), 0);
    QCOMPARE(run.program.plan().currentSubject(), 1);
    QCOMPARE(Caption(mainWindow, 20), dayAfterClick);
    QCOMPARE(run.messages.texts.size(), 1);
    const QRegularExpressionMatch stopped =
        QRegularExpression(QString::fromUtf8("^Leállítva: ([0-9]+) megoldást találtam\\.$"))
            .match(run.messages.texts.first());
    QVERIFY2(stopped.hasMatch(), qPrintable(run.messages.texts.first()));
    QCOMPARE(CompleteScheduleLines(FileBytes(output)).size(), stopped.captured(1).toLongLong());
    QFile::remove(output);
  }

  // Import dates: the preview lists what comes; Mégse leaves the plan as it
  // was, Ok adds it as one change and the calendar shows the marks.
  void importDatesShowsAPreviewThatCancelsOrApplies() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString dates = folder.filePath("dates.csv");
    {
      QFile file(dates);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(
          "Tant\xc3\xa1rgy;D\xc3\xa1tum;Terem\r\nMath;2003-01-17 08:00;IB028\r\n"
          "Physics;2003. 01. 20.;QBF15\r\nPhysics;2003-02-30;QBF15\r\n");
    }
    const QString before = QDir::currentPath();
    for (const bool ok : {false, true}) {
      Run run;
      QVERIFY(run.Start());
      QVERIFY(run.AddSubjects({"Math"}));
      MainWindow& mainWindow = run.mainWindow;
      QTest::mouseClick(Day(mainWindow, 3), Qt::LeftButton);
      ChooseFile(folder.filePath(ok ? "applied.plan" : "cancelled.plan"));
      QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                        Control<QAction>(mainWindow, "saveAction")));
      QVERIFY(FocusBack(mainWindow));
      QVERIFY(!mainWindow.isWindowModified());
      QStringList tree;
      QStringList skipped;
      ChooseFile(dates);
      // The preview comes once the file dialog has gone.
      QTimer previewWatch;
      connect(&previewWatch, &QTimer::timeout, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        if (!preview || preview->objectName() != "importPreviewWindow") return;
        previewWatch.stop();
        auto* added = preview->findChild<QTreeWidget*>("addedTree");
        for (int i = 0; added && i < added->topLevelItemCount(); ++i) {
          tree.append(added->topLevelItem(i)->text(0));
          for (int j = 0; j < added->topLevelItem(i)->childCount(); ++j)
            tree.append(added->topLevelItem(i)->child(j)->text(0));
        }
        auto* list = preview->findChild<QListWidget*>("skippedList");
        for (int i = 0; list && i < list->count(); ++i) skipped.append(list->item(i)->text());
        QTest::mouseClick(Control<QPushButton>(*preview, ok ? "okButton" : "cancelButton"),
                          Qt::LeftButton);
        if (preview->isVisible()) preview->close();
      });
      previewWatch.start(10);
      QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                        Control<QAction>(mainWindow, "importAction")));
      QVERIFY(QTest::qWaitFor([&] { return !skipped.isEmpty(); }));
      QVERIFY(FocusBack(mainWindow));
      QDir::setCurrent(before);
      QCOMPARE(tree, (QStringList{"Math: 1 dátum", "1/17/03", "Physics (új tantárgy): 1 dátum",
                                  "1/20/03"}));
      QCOMPARE(skipped, QStringList{"4. sor: a dátum nem értelmezhető: 2003-02-30"});
      QCOMPARE(Entries(Control<EditableDropDown>(mainWindow, "subjectSelector")),
               ok ? (QStringList{"Math", "Physics"}) : QStringList{"Math"});
      QCOMPARE(mainWindow.isWindowModified(), ok);
      QCOMPARE(Caption(mainWindow, 3), QString("Vizsga"));
      QCOMPARE(Caption(mainWindow, 17), ok ? QString("Vizsga") : QString("1/17/03"));
      QCOMPARE(Caption(mainWindow, 20), QString("1/20/03"));
    }
  }

  void importOfAFileThatIsNotTextShowsWhyAndChangesNothing() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString photo = folder.filePath("photo.png");
    {
      QFile file(photo);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    }
    const QString before = QDir::currentPath();
    RecordedErrors errors;
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math"}));
    MainWindow& mainWindow = run.mainWindow;
    const bool changedBefore = mainWindow.isWindowModified();
    bool previewShown = false;
    QTimer previewWatch;
    connect(&previewWatch, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal && modal->objectName() == "importPreviewWindow") {
        previewShown = true;
        modal->close();
      }
    });
    previewWatch.start(10);
    ChooseFile(photo);
    QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                      Control<QAction>(mainWindow, "importAction")));
    QVERIFY(QTest::qWaitFor([&] { return !errors.texts.isEmpty(); }));
    QVERIFY(FocusBack(mainWindow));
    QDir::setCurrent(before);
    QCOMPARE(errors.texts, QStringList{"A fájl nem szöveg: nulla bájtot tartalmaz."});
    QVERIFY(!previewShown);
    QCOMPARE(Entries(Control<EditableDropDown>(mainWindow, "subjectSelector")),
             QStringList{"Math"});
    QCOMPARE(mainWindow.isWindowModified(), changedBefore);
  }

  void undoAndRedoThroughTheKeysAndTheEditMenu() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString planFile = folder.filePath("exams.plan");
    const QString before = QDir::currentPath();
    Run run;
    QVERIFY(run.Start());
    MainWindow& mainWindow = run.mainWindow;
    auto* undo = Control<QAction>(mainWindow, "undoAction");
    auto* redo = Control<QAction>(mainWindow, "redoAction");
    auto* edit = Control<QMenu>(mainWindow, "editMenu");
    auto* subjects = Control<EditableDropDown>(mainWindow, "subjectSelector");
    auto* box = Control<QLineEdit>(mainWindow, "prepDaysBox");
    QPushButton* generate = Control<QPushButton>(mainWindow, "generateButton");
    // Keys reach the window's actions from a control that has no undo of its own.
    auto press = [&](QKeySequence::StandardKey key) {
      generate->setFocus();
      const QKeyCombination combination = QKeySequence(key)[0];
      QTest::keyClick(generate, combination.key(), combination.keyboardModifiers());
      QCoreApplication::processEvents();
    };
    auto ctrlShiftZ = [&] {
      generate->setFocus();
      QTest::keyClick(generate, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      QCoreApplication::processEvents();
    };
    const QList<QAction*> menus = mainWindow.menuBar()->actions();
    QCOMPARE(menus.size(), 4);
    QCOMPARE(menus[0], Control<QMenu>(mainWindow, "fileMenu")->menuAction());
    QCOMPARE(menus[1], edit->menuAction());
    QCOMPARE(menus[2], Control<QMenu>(mainWindow, "optionsMenu")->menuAction());
    QCOMPARE(edit->title(), QString::fromUtf8("&Szerkesztés"));
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());  // the start-up is no step

    QVERIFY(run.AddSubjects({"Math", "Physics"}));
    QCOMPARE(undo->text(), QString::fromUtf8("&Visszavonás: Beállítások"));
    QTest::mouseClick(Day(mainWindow, 5), Qt::LeftButton);
    QTest::mouseClick(Day(mainWindow, 9), Qt::LeftButton);
    QCOMPARE(undo->text(), QString::fromUtf8("&Visszavonás: Nap kijelölése"));
    press(QKeySequence::Undo);
    QCOMPARE(Caption(mainWindow, 9), QString("1/9/03"));
    QCOMPARE(Caption(mainWindow, 5), QString("Vizsga"));
    QCOMPARE(redo->text(), QString::fromUtf8("&Mégis: Nap kijelölése"));
    ctrlShiftZ();
    QCOMPARE(Caption(mainWindow, 9), QString("Vizsga"));

    // A switch that stores other days, undone from the menu: Math again, as
    // stored before; redone, Physics with its own days.
    TypeInto(box, "4");
    QVERIFY(PickFromList(subjects, 1));
    QCOMPARE(run.program.plan().prepDays(1), 4);
    QVERIFY(ClickMenu(mainWindow, edit, undo));
    QCOMPARE(subjects->text(), QString("Math"));
    QCOMPARE(run.program.plan().prepDays(1), 0);
    QCOMPARE(box->text(), QString("0"));
    QCOMPARE(Caption(mainWindow, 9), QString("Vizsga"));
    QVERIFY(ClickMenu(mainWindow, edit, redo));
    QCOMPARE(subjects->text(), QString("Physics"));
    QCOMPARE(run.program.plan().prepDays(1), 4);
    QCOMPARE(Caption(mainWindow, 9), QString("1/9/03"));

    // Undo after Save makes the plan changed again, redo unchanged.
    ChooseFile(planFile);
    QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                      Control<QAction>(mainWindow, "saveAction")));
    QVERIFY(FocusBack(mainWindow));
    QDir::setCurrent(before);
    QVERIFY(!mainWindow.isWindowModified());
    press(QKeySequence::Undo);
    QVERIFY(mainWindow.changed());
    QCOMPARE(mainWindow.windowTitle(), QString("Dorvena[*]"));
    QVERIFY(mainWindow.isWindowModified());
    press(QKeySequence::Redo);
    QVERIFY(!mainWindow.changed());
    QVERIFY(!mainWindow.isWindowModified());

    // The settings' Ok, undone: the names and the output file as before it.
    QVERIFY(run.AddSubjects({"Chemistry"}, "other.txt"));
    QCOMPARE(Entries(subjects), (QStringList{"Math", "Physics", "Chemistry"}));
    press(QKeySequence::Undo);
    QCOMPARE(Entries(subjects), (QStringList{"Math", "Physics"}));
    QCOMPARE(mainWindow.outputFileName(), std::string("plan.txt"));
    QCOMPARE(subjects->text(), QString("Physics"));
    QVERIFY(!mainWindow.changed());  // as saved

    // Load and New begin a new history.
    QTest::mouseClick(Day(mainWindow, 12), Qt::LeftButton);
    QVERIFY(undo->isEnabled() && redo->isEnabled() == false);
    QVERIFY(run.Load(planFile));
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    QCOMPARE(undo->text(), QString::fromUtf8("&Visszavonás"));
    QTest::mouseClick(Day(mainWindow, 12), Qt::LeftButton);
    press(QKeySequence::Undo);
    QVERIFY(redo->isEnabled());
    QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                      Control<QAction>(mainWindow, "newAction")));
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    press(QKeySequence::Undo);
    QCOMPARE(subjects->count(), 0);
  }

  // The settings' step begins where the month selector has no month: undone,
  // the calendar fails as it did then, and the program goes on.
  void anUndoWhoseCalendarFailsIsUndoneAndShowsTheError() {
    RecordedErrors errors;
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math"}));
    auto* month = Control<EditableDropDown>(run.mainWindow, "monthSelector");
    month->setFocus();
    QTest::keyClicks(month, "x");
    QCOMPARE(errors.texts.size(), 1);
    QVERIFY(run.AddSubjects({"Physics"}));
    auto* subjects = Control<EditableDropDown>(run.mainWindow, "subjectSelector");
    QCOMPARE(subjects->count(), 2);
    Control<QAction>(run.mainWindow, "undoAction")->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(errors.texts, QStringList(2, "Invalid argument to date encode."));
    QCOMPARE(subjects->count(), 1);
    QCOMPARE(month->itemIndex(), -1);
    Control<QAction>(run.mainWindow, "redoAction")->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(errors.texts.size(), 2);
    QCOMPARE(subjects->count(), 2);
    QCOMPARE(month->text(), QString("January"));
    QCOMPARE(Caption(run.mainWindow, 2), QString("1/2/03"));
  }

  void saveNewAndLoadThroughTheFileMenu() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString planFile = folder.filePath("exams.plan");
    const QString before = QDir::currentPath();
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math", "Physics"}));
    MainWindow& mainWindow = run.mainWindow;
    QTest::mouseClick(Day(mainWindow, 17), Qt::LeftButton);
    QTest::mouseClick(Day(mainWindow, 3), Qt::LeftButton);
    TypeInto(Control<QLineEdit>(mainWindow, "prepDaysBox"), "4");

    // Saved as shown: the marks and the days were never committed by a switch.
    ChooseFile(planFile);
    QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                      Control<QAction>(mainWindow, "saveAction")));
    QVERIFY(FocusBack(mainWindow));
    QCOMPARE(FileBytes(planFile),
             QByteArray("2\r\nMath\r\nPhysics\r\n2\r\n0\r\n1/17/03\r\n1/3/03\r\n0\r\n4\r\n0\r\n"));

    QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                      Control<QAction>(mainWindow, "newAction")));
    QCOMPARE(Control<EditableDropDown>(mainWindow, "subjectSelector")->count(), 0);
    QCOMPARE(Control<EditableDropDown>(mainWindow, "subjectSelector")->text(), QString());
    QCOMPARE(Caption(mainWindow, 3), QString("1/3/03"));
    TypeInto(Control<QLineEdit>(mainWindow, "prepDaysBox"), "9");

    ChooseFile(planFile);
    QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                      Control<QAction>(mainWindow, "loadAction")));
    QVERIFY(FocusBack(mainWindow));
    QDir::setCurrent(before);
    QCOMPARE(Entries(Control<EditableDropDown>(mainWindow, "subjectSelector")),
             (QStringList{"Math", "Physics"}));
    QCOMPARE(Control<EditableDropDown>(mainWindow, "subjectSelector")->itemIndex(), 0);
    QCOMPARE(Control<QLineEdit>(mainWindow, "prepDaysBox")->text(), QString("4"));
    QCOMPARE(Caption(mainWindow, 3), QString("Vizsga"));
    QCOMPARE(Caption(mainWindow, 17), QString("Vizsga"));
    QCOMPARE(Caption(mainWindow, 4), QString("1/4/03"));
  }

  void loadThatFailsChangesNothing() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString bad = folder.filePath("bad.plan");
    {
      QFile file(bad);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("1\r\nMath\r\nx\r\n");
    }
    const QString before = QDir::currentPath();
    RecordedErrors errors;
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Art", "Music"}));
    QTest::mouseClick(Day(run.mainWindow, 8), Qt::LeftButton);

    AnswerSaveChanges(QMessageBox::Discard, [bad] { ChooseFile(bad); });
    QVERIFY(ClickMenu(run.mainWindow, Control<QMenu>(run.mainWindow, "fileMenu"),
                      Control<QAction>(run.mainWindow, "loadAction")));
    QVERIFY(FocusBack(run.mainWindow));
    QDir::setCurrent(before);
    QCOMPARE(errors.texts, QStringList{"Invalid numeric input."});
    QCOMPARE(Entries(Control<EditableDropDown>(run.mainWindow, "subjectSelector")),
             (QStringList{"Art", "Music"}));
    QCOMPARE(Caption(run.mainWindow, 8), QString("Vizsga"));
    QCOMPARE(run.program.plan().workCount(), 1);
  }

  void localeChangeRereadsTheDateFormat() {
    PressedBoxes messages;
    FormatSettings dotted = DefaultFormatSettings();
    dotted.shortDateFormat = "yyyy.mm.dd.";
    dotted.dateSeparator = ".";
    Program program(DefaultFormatSettings(), messages, [&dotted] { return dotted; });
    program.Start();
    QVERIFY(QTest::qWaitForWindowActive(&program.mainWindow()));
    QCOMPARE(Caption(program.mainWindow(), 3), QString("1/3/03"));

    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    QCOMPARE(Caption(program.mainWindow(), 3), QString("2003.01.03."));
    // An unmarked day still reads as unmarked.
    QTest::mouseClick(Day(program.mainWindow(), 3), Qt::LeftButton);
    QCOMPARE(Caption(program.mainWindow(), 3), QString("Vizsga"));
  }

  void exitAndCloseBoxEndTheProgram() {
    for (const QString way : {"menu", "Ctrl+Q", "close box"}) {
      Run run;
      QVERIFY(run.Start());
      QSignalSpy closed(&run.mainWindow, &MainWindow::closed);
      // The event loop must end by itself; the timer only stops a hang.
      QTimer::singleShot(0, &run.mainWindow, [&run, way] {
        if (way == "menu") {
          ClickMenu(run.mainWindow, Control<QMenu>(run.mainWindow, "fileMenu"),
                    Control<QAction>(run.mainWindow, "exitAction"));
        } else if (way == "Ctrl+Q") {
          QTest::keyClick(&run.mainWindow, Qt::Key_Q, Qt::ControlModifier);
        } else {
          run.mainWindow.close();
        }
      });
      QObject hangGuard;
      QTimer::singleShot(5000, &hangGuard, [] { QCoreApplication::exit(1); });
      QCOMPARE(QCoreApplication::exec(), 0);
      QCOMPARE(closed.count(), 1);
      QVERIFY(!run.mainWindow.isVisible());
    }
  }

  void unsavedChangesAreAskedAboutBeforeExitCloseNewAndLoad() {
    enum class Command { Exit, CloseBox, New, Load };
    enum class Answer { NotAsked, Save, SaveCancelled, SaveFails, Discard, Cancel };
    struct Case {
      const char* name;
      Command command;
      Answer answer;
      bool goesOn;
    };
    std::vector<Case> cases;
    const std::pair<Command, const char*> commands[] = {{Command::Exit, "Exit"},
                                                        {Command::CloseBox, "close box"},
                                                        {Command::New, "New"},
                                                        {Command::Load, "Load"}};
    const std::tuple<Answer, const char*, bool> answers[] = {
        {Answer::NotAsked, "nothing changed", true},
        {Answer::Save, "Save", true},
        {Answer::SaveCancelled, "Save cancelled", false},
        {Answer::SaveFails, "Save fails", false},
        {Answer::Discard, "Discard", true},
        {Answer::Cancel, "Cancel", false}};
    std::vector<QByteArray> names;
    for (const auto& [command, commandName] : commands) {
      for (const auto& [answer, answerName, goesOn] : answers) {
        names.push_back(QByteArray(commandName) + ", " + answerName);
        cases.push_back({nullptr, command, answer, goesOn});
      }
    }
    for (std::size_t i = 0; i < cases.size(); ++i) cases[i].name = names[i].constData();

    for (const Case& c : cases) {
      QTemporaryDir folder;
      QVERIFY(folder.isValid());
      const QString saved = folder.filePath("saved.plan");
      const QString other = folder.filePath("other.plan");
      {
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1\r\nArt\r\n0\r\n0\r\n3\r\n");
        QFile blocker(folder.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
      }
      const QString before = QDir::currentPath();
      RecordedErrors errors;
      Run run;
      QVERIFY(run.Start());
      MainWindow& mainWindow = run.mainWindow;
      QVERIFY(run.AddSubjects({"Math"}));
      QTest::mouseClick(Day(mainWindow, 5), Qt::LeftButton);
      QVERIFY2(mainWindow.isWindowModified(), c.name);
      QCOMPARE(mainWindow.windowTitle(), QString("Dorvena[*]"));
      if (c.answer == Answer::NotAsked) {
        ChooseFile(saved);
        QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                          Control<QAction>(mainWindow, "saveAction")));
        QVERIFY(FocusBack(mainWindow));
        QVERIFY2(!mainWindow.isWindowModified(), c.name);
        QCOMPARE(mainWindow.windowTitle(), QString("Dorvena"));
        QVERIFY(QFile::remove(saved));
      }

      // What the command meets once the question, if any, is answered.
      auto thenLoad = [&c, other] {
        if (c.command == Command::Load) ChooseFile(other);
      };
      const QMessageBox::StandardButton buttons[] = {QMessageBox::NoButton, QMessageBox::Save,
                                                     QMessageBox::Save,     QMessageBox::Save,
                                                     QMessageBox::Discard,  QMessageBox::Cancel};
      const QMessageBox::StandardButton button = buttons[static_cast<int>(c.answer)];
      switch (c.answer) {
        case Answer::NotAsked:
          thenLoad();
          break;
        case Answer::Save:
          AnswerSaveChanges(button, [saved, thenLoad] { ChooseFile(saved, thenLoad); });
          break;
        case Answer::SaveCancelled:
          AnswerSaveChanges(button, [] {
            WhenModalActive([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
          });
          break;
        case Answer::SaveFails:  // a folder that is a file
          AnswerSaveChanges(button,
                            [path = folder.filePath("file/saved.plan")] { ChooseFile(path); });
          break;
        default:  // a cancelled Load opens no dialog
          AnswerSaveChanges(button, c.goesOn ? std::function<void()>(thenLoad) : nullptr);
      }
      BoxShows asked("saveChangesBox");
      QSignalSpy closed(&mainWindow, &MainWindow::closed);
      switch (c.command) {
        case Command::Exit:
          QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                            Control<QAction>(mainWindow, "exitAction")));
          break;
        case Command::CloseBox:
          mainWindow.close();
          break;
        case Command::New:
          QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                            Control<QAction>(mainWindow, "newAction")));
          break;
        case Command::Load:
          QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                            Control<QAction>(mainWindow, "loadAction")));
          break;
      }
      QDir::setCurrent(before);

      const QStringList question = c.answer == Answer::NotAsked
                                       ? QStringList{}
                                       : QStringList{QString::fromUtf8("Menti a változásokat?")};
      QVERIFY2(asked.texts == question, c.name);
      const bool ends = c.command == Command::Exit || c.command == Command::CloseBox;
      QVERIFY2(closed.count() == (ends && c.goesOn ? 1 : 0), c.name);
      QVERIFY2(mainWindow.isVisible() == !(ends && c.goesOn), c.name);
      const QStringList entries = Entries(Control<EditableDropDown>(mainWindow, "subjectSelector"));
      QStringList expected{"Math"};
      if (c.goesOn && c.command == Command::New) expected = QStringList{};
      if (c.goesOn && c.command == Command::Load) expected = QStringList{"Art"};
      QVERIFY2(entries == expected, c.name);
      QVERIFY2(QFile::exists(saved) == (c.answer == Answer::Save), c.name);
      if (c.answer == Answer::Save) {
        QCOMPARE(FileBytes(saved), QByteArray("1\r\nMath\r\n1\r\n1/5/03\r\n7\r\n"));
      }
      QVERIFY2(errors.texts == (c.answer == Answer::SaveFails ? QStringList{"Invalid filename."}
                                                              : QStringList{}),
               qPrintable(QString(c.name) + ": " + errors.texts.join('|')));
      if (!c.goesOn) {
        QVERIFY2(mainWindow.isWindowModified(), c.name);
        QCOMPARE(Caption(mainWindow, 5), QString("Vizsga"));
      }
    }
  }

  void generateAndExportRefuseThePlanFile() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString planFile = folder.filePath("exams.plan");
    const QString link = folder.filePath("exams.ics");
    QVERIFY(QFile::link("exams.plan", link));
    const QString before = QDir::currentPath();
    RecordedErrors errors;
    Run run;
    QVERIFY(run.Start());
    MainWindow& mainWindow = run.mainWindow;
    QVERIFY(run.AddSubjectsWritingTo({"Math"}, planFile));
    QTest::mouseClick(Day(mainWindow, 5), Qt::LeftButton);
    ChooseFile(planFile);
    QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                      Control<QAction>(mainWindow, "saveAction")));
    QVERIFY(FocusBack(mainWindow));
    QDir::setCurrent(before);
    const QByteArray saved = FileBytes(planFile);
    QCOMPARE(saved, QByteArray("1\r\nMath\r\n1\r\n1/5/03\r\n7\r\n"));

    QTest::mouseClick(Day(mainWindow, 9), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(mainWindow, "generateButton"), Qt::LeftButton);
    QCOMPARE(errors.texts, QStringList{"A kimeneti fájl maga a tervfájl."});
    QVERIFY(run.messages.texts.isEmpty());
    QCOMPARE(FileBytes(planFile), saved);
    QCOMPARE(run.program.plan().candidateCount(1), 1);  // the new mark is not committed

    // Another output file; then Export, through a link, onto the plan file.
    errors.texts.clear();
    QVERIFY(run.OpenSettings());
    Control<QLineEdit>(run.settings, "fileNameBox")->setText(folder.filePath("out.txt"));
    QVERIFY(run.Press(Control<QPushButton>(run.settings, "cancelButton")));
    ResultsWindow& results = run.program.resultsWindow();
    WhenShown(results, [&] {
      // The link's target exists: the dialog asks first. So do CSV… and PDF….
      ChooseFile(link, [] { PressInNextBox(QMessageBox::Yes); });
      QTest::mouseClick(Control<QPushButton>(results, "exportButton"), Qt::LeftButton);
      ChooseFile(planFile, [] { PressInNextBox(QMessageBox::Yes); });
      QTest::mouseClick(Control<QPushButton>(results, "csvButton"), Qt::LeftButton);
      WhenModalActive([&](QWidget* choice) {
        ChooseFile(planFile, [] { PressInNextBox(QMessageBox::Yes); });
        QTest::mouseClick(Control<QPushButton>(*choice, "okButton"), Qt::LeftButton);
      });
      QTest::mouseClick(Control<QPushButton>(results, "pdfButton"), Qt::LeftButton);
    });
    QTest::mouseClick(Control<QPushButton>(mainWindow, "generateButton"), Qt::LeftButton);
    QDir::setCurrent(before);
    QCOMPARE(errors.texts, QStringList(3, "A kimeneti fájl maga a tervfájl."));
    QCOMPARE(FileBytes(planFile), saved);
    QCOMPARE(run.messages.texts, QStringList{QString::fromUtf8("2 megoldást találtam!")});
  }

  void theMessageAfterGenerateNamesTheFileUnderIt() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString before = QDir::currentPath();
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math"}, "out.txt"));
    QTest::mouseClick(Day(run.mainWindow, 5), Qt::LeftButton);
    QVERIFY(QDir::setCurrent(folder.path()));
    WhenShown(run.program.resultsWindow(), [] {});
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    QDir::setCurrent(before);
    QCOMPARE(run.messages.texts, QStringList{QString::fromUtf8("1 megoldást találtam!")});
    QCOMPARE(run.messages.notes,
             QStringList{QString::fromUtf8("Kimeneti fájl: ") +
                         QFileInfo(folder.filePath("out.txt")).absoluteFilePath()});
  }

  void aRecoveryCopyFollowsTheChangesAndComesBackAtTheNextStart() {
    QTemporaryDir state;
    QTemporaryDir folder;
    QVERIFY(state.isValid() && folder.isValid());
    const QString planFile = folder.filePath("exams.plan");
    const QString before = QDir::currentPath();
    const QByteArray marked =
        "2\r\nMath\r\nPhysics\r\n2\r\n0\r\n1/5/03\r\n1/7/03\r\n0\r\n7\r\n0\r\n";
    {
      Run killed;
      killed.program.KeepRecoveryCopies(state.path().toStdString());
      QVERIFY(killed.Start());
      QVERIFY(killed.AddSubjects({"Math", "Physics"}));
      QTest::mouseClick(Day(killed.mainWindow, 5), Qt::LeftButton);
      ChooseFile(planFile);
      QVERIFY(ClickMenu(killed.mainWindow, Control<QMenu>(killed.mainWindow, "fileMenu"),
                        Control<QAction>(killed.mainWindow, "saveAction")));
      QVERIFY(FocusBack(killed.mainWindow));
      QDir::setCurrent(before);
      QCOMPARE(FilesIn(state.path()), QStringList{});                // saved: nothing to recover
      QTest::mouseClick(Day(killed.mainWindow, 7), Qt::LeftButton);  // never committed
      // Within the two seconds, not at once.
      QVERIFY(!FilesIn(state.path()).join(' ').contains(".plan"));
      QTRY_VERIFY_WITH_TIMEOUT(FilesIn(state.path()).join(' ').contains(".plan"), 4000);
      const QString copy = state.filePath(FilesIn(state.path()).filter(".plan").first());
      QCOMPARE(FileBytes(copy), marked);
    }  // gone without a clean end, as after a kill

    Run next;
    next.program.KeepRecoveryCopies(state.path().toStdString());
    QString question, fileLine;
    WhenModalActive([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (!box || box->objectName() != "restoreBox") return;
      question = box->text();
      fileLine = box->informativeText();
      QTest::mouseClick(Control<QPushButton>(*box, "restoreButton"), Qt::LeftButton);
    });
    QVERIFY(next.Start());
    QTRY_VERIFY(!question.isEmpty());
    QVERIFY(FocusBack(next.mainWindow));
    QCOMPARE(question, QString::fromUtf8("Helyreállítja a mentetlen tervet?"));
    QCOMPARE(fileLine, QString::fromUtf8("A terv fájlja: ") + planFile);
    // As Load leaves it, and still changed.
    QCOMPARE(Entries(Control<EditableDropDown>(next.mainWindow, "subjectSelector")),
             (QStringList{"Math", "Physics"}));
    QCOMPARE(Caption(next.mainWindow, 5), QString("Vizsga"));
    QCOMPARE(Caption(next.mainWindow, 7), QString("Vizsga"));
    QVERIFY(next.mainWindow.isWindowModified());
    QCOMPARE(next.mainWindow.planFileName(), planFile.toStdString());
    QCOMPARE(next.program.plan().prepDays(1), 7);
    // A history of its own, where no undo makes the plan unchanged.
    auto* undo = Control<QAction>(next.mainWindow, "undoAction");
    QVERIFY(!undo->isEnabled());
    QTest::mouseClick(Day(next.mainWindow, 9), Qt::LeftButton);
    undo->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(Caption(next.mainWindow, 9), QString("1/9/03"));
    QVERIFY(next.mainWindow.isWindowModified());

    // Save over the plan file, which the dialog asks about, removes the copy.
    ChooseFile(planFile, [] { PressInNextBox(QMessageBox::Yes); });
    QVERIFY(ClickMenu(next.mainWindow, Control<QMenu>(next.mainWindow, "fileMenu"),
                      Control<QAction>(next.mainWindow, "saveAction")));
    QVERIFY(FocusBack(next.mainWindow));
    QDir::setCurrent(before);
    QCOMPARE(FileBytes(planFile), marked);
    QCOMPARE(FilesIn(state.path()), QStringList{});
    QVERIFY(!next.mainWindow.isWindowModified());
  }

  void aCleanExitRemovesTheCopyAndTwoProgramsKeepTheirOwn() {
    QTemporaryDir state;
    QVERIFY(state.isValid());
    const std::string folder = state.path().toStdString();
    auto copies = [&state] { return FilesIn(state.path()).filter(".plan"); };
    {
      Run first;
      first.program.KeepRecoveryCopies(folder);
      QVERIFY(first.Start());
      Run second;
      second.program.KeepRecoveryCopies(folder);
      QVERIFY(second.Start());
      QVERIFY(first.AddSubjects({"First"}));
      QVERIFY(second.AddSubjects({"Second"}));
      first.mainWindow.WriteRecoveryCopy();
      second.mainWindow.WriteRecoveryCopy();
      QCOMPARE(copies().size(), 2);
      // A third program started meanwhile is offered neither.
      BoxShows offered("restoreBox");
      {
        Run third;
        third.program.KeepRecoveryCopies(folder);
        QVERIFY(third.Start());
        QTest::qWait(100);
      }
      QCOMPARE(offered.texts, QStringList{});
      // The second ends cleanly, letting its changes go; the first is killed.
      AnswerSaveChanges(QMessageBox::Discard);
      QVERIFY(ClickMenu(second.mainWindow, Control<QMenu>(second.mainWindow, "fileMenu"),
                        Control<QAction>(second.mainWindow, "exitAction")));
      QCOMPARE(copies().size(), 1);
    }
    // The first's copy comes back; one that cannot be read can only go.
    {
      QFile damaged(state.filePath("recovery-damage.plan"));
      QVERIFY(damaged.open(QIODevice::WriteOnly));
      damaged.write("1\r\nArt\r\n1\r\nnot a date\r\n");
    }
    // Newer, so it is offered first.
    std::filesystem::last_write_time(
        state.filePath("recovery-damage.plan").toStdString(),
        std::filesystem::file_time_type::clock::now() + std::chrono::minutes(1));
    Run next;
    next.program.KeepRecoveryCopies(folder);
    QStringList texts, reasons;
    QList<bool> restorable;
    std::function<void(QWidget*)> answer = [&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (!box || box->objectName() != "restoreBox") return;
      texts.append(box->text());
      reasons.append(box->informativeText());
      auto* restore = box->findChild<QPushButton*>("restoreButton");
      restorable.append(restore != nullptr);
      if (restore) {
        QTest::mouseClick(restore, Qt::LeftButton);
      } else {
        WhenModalActive(answer);  // the next copy after this one
        QTest::mouseClick(Control<QPushButton>(*box, "discardButton"), Qt::LeftButton);
      }
    };
    WhenModalActive(answer);
    QVERIFY(next.Start());
    QTRY_COMPARE(restorable.size(), 2);
    QCOMPARE(texts,
             (QStringList{QString::fromUtf8("A mentetlen terv nem olvasható be, csak elvethető."),
                          QString::fromUtf8("Helyreállítja a mentetlen tervet?")}));
    QCOMPARE(reasons, (QStringList{"'not a date' is not a valid date.", ""}));
    QCOMPARE(restorable, (QList<bool>{false, true}));
    QVERIFY(FocusBack(next.mainWindow));
    QCOMPARE(Entries(Control<EditableDropDown>(next.mainWindow, "subjectSelector")),
             QStringList{"First"});
    QCOMPARE(copies().size(), 1);  // the first's, now the next's own
  }
};

}  // namespace dorvena

int main(int argc, char** argv) {
  dorvena::Application app(argc, argv);
  dorvena::WindowsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "windows_test.moc"
