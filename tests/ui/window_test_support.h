#pragma once

// What the window tests share: one program run, and the ways a test clicks,
// types and answers boxes as a user would.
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
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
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

namespace window_tests {

inline Application& App() { return *static_cast<Application*>(QCoreApplication::instance()); }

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

inline QPoint ScreenCentre() {
  return QGuiApplication::primaryScreen()->availableGeometry().center();
}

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
inline bool FocusBack(QWidget& window) {
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

inline bool ClickMenu(MainWindow& window, QMenu* menu, QAction* action) {
  QMenuBar* bar = window.menuBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
  if (!QTest::qWaitFor([menu] { return menu->isVisible(); })) return false;
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
  QCoreApplication::processEvents();  // the command runs after the menu's own work
  return true;
}

inline bool PickFromList(EditableDropDown* box, int index) {
  box->showPopup();
  QAbstractItemView* list = box->view();
  if (!QTest::qWaitFor([list] { return list->isVisible(); })) return false;
  const QModelIndex wanted = list->model()->index(index, 0);
  list->scrollTo(wanted);  // the list shows ten entries at a time
  const QPoint entry = list->visualRect(wanted).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry);
  return QTest::qWaitFor([list] { return !list->isVisible(); }) && box->itemIndex() == index;
}

inline void TypeNames(SettingsWindow& settings, const QStringList& names) {
  QTest::keyClick(Control<LinesMemo>(settings, "namesBox"), Qt::Key_End, Qt::ControlModifier);
  for (const QString& name : names) {
    QTest::keyClick(Control<LinesMemo>(settings, "namesBox"), Qt::Key_Return);
    QTest::keyClicks(Control<LinesMemo>(settings, "namesBox"), name);
  }
}

inline void TypeInto(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

inline QStringList Entries(const EditableDropDown* box) {
  QStringList entries;
  for (int i = 0; i < box->count(); ++i) entries.append(box->itemText(i));
  return entries;
}

inline DayButton* Day(MainWindow& window, int day) { return DayButtonOf(window, day); }

inline QString Caption(MainWindow& window, int day) { return Day(window, day)->text(); }

// The next file dialog gets this name typed and Return pressed; next, when
// given, first sets up what the command meets after it.
inline void ChooseFile(const QString& path, std::function<void()> next = {}) {
  WhenModalActive([path, next = std::move(next)](QWidget* dialog) {
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (!name) return;
    if (next) next();
    name->setText(path);
    QTest::keyClick(name, Qt::Key_Return);
  });
}

// The next message box, whichever it is, gets this button pressed.
inline void PressInNextBox(QMessageBox::StandardButton button, std::function<void()> next = {}) {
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

// Presses the named button of every box of this object name that shows.
class AnswerBoxes : public QObject {
 public:
  AnswerBoxes(const char* name, const char* button) : name_(name), button_(button) {
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->objectName() == name_) {
      QPointer<QWidget> box(qobject_cast<QWidget*>(watched));
      QTimer::singleShot(0, [box, button = button_] {
        if (auto* pressed = box ? box->findChild<QPushButton*>(button) : nullptr) pressed->click();
      });
    }
    return false;
  }

 private:
  QString name_;
  QString button_;
};

inline QStringList FilesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The next "Menti a változásokat?" box gets this answer; next, when given,
// first sets up what the command meets after it.
inline void AnswerSaveChanges(QMessageBox::StandardButton answer, std::function<void()> next = {}) {
  WhenModalActive([answer, next = std::move(next)](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box || box->objectName() != "saveChangesBox") return;
    if (next) next();
    QTest::mouseClick(box->button(answer), Qt::LeftButton);
  });
}

// The next file dialog, as ChooseFile, noting the folder it opened in and
// the file types it offered.
inline void ChooseFileNoting(const QString& path, QStringList& folders, QStringList& filters) {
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
inline void WhenShown(QWidget& window, std::function<void()> fn) {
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

// The grid's schedule rows as "date|date|...", header row and measures left out.
inline QStringList ScheduleRows(const ResultsWindow& results) {
  QAbstractItemModel* grid = Control<TextGrid>(results, "grid")->model();
  const auto* model = dynamic_cast<const ResultsModel*>(grid);
  const int subjects = model ? model->subjectColumnCount() : grid->columnCount();
  QStringList rows;
  for (int row = 1; row < grid->rowCount(); ++row) {
    QStringList line;
    for (int column = 0; column < subjects; ++column) {
      line.append(grid->index(row, column).data().toString());
    }
    rows.append(line.join('|'));
  }
  return rows;
}

// Picks entry `index` of the order selector from the keyboard, as a user would.
inline void ChooseOrder(ResultsWindow& results, int index) {
  QComboBox* box = Control<QComboBox>(results, "orderSelector");
  box->setFocus();
  while (box->currentIndex() < index) QTest::keyClick(box, Qt::Key_Down);
  while (box->currentIndex() > index) QTest::keyClick(box, Qt::Key_Up);
}

// A right-click on the grid's cell, as the window gets it.
inline void RightClickCell(ResultsWindow& results, int row, int column) {
  TextGrid* grid = Control<TextGrid>(results, "grid");
  const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
  QApplication::sendEvent(grid->viewport(), &event);
}

// Clicks the open cell menu's "Csak ezzel a dátummal"; false when the menu is
// not open or the entry is off.
inline bool FixFromMenu(ResultsWindow& results) {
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
inline QString FixBar(const ResultsWindow& results) {
  auto* bar = Control<QWidget>(results, "fixBar");
  if (!bar->isVisible()) return {};
  QStringList parts;
  for (QPushButton* button : bar->findChildren<QPushButton*>("removeFixButton")) {
    if (button->isVisible()) parts.append(button->text());
  }
  parts.append(Control<QLabel>(results, "shownCountLabel")->text());
  return parts.join('|');
}

inline QList<QPushButton*> RemoveFixButtons(const ResultsWindow& results) {
  QList<QPushButton*> buttons;
  for (QPushButton* button :
       Control<QWidget>(results, "fixBar")->findChildren<QPushButton*>("removeFixButton")) {
    if (button->isVisible()) buttons.append(button);
  }
  return buttons;
}

// pdftotext's text of a PDF file, empty when there is none.
inline QString PdfText(const QString& path) {
  return QString::fromStdString(testing::PdfText(path.toStdString()));
}

inline QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// The first interface under root, depth first, with this name and role.
inline QAccessibleInterface* FindAccessible(QAccessibleInterface* root, const QString& name,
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

// Counts the file dialogs shown, anywhere in the program.
class FileDialogShows : public QObject {
 public:
  FileDialogShows() { QCoreApplication::instance()->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<QFileDialog*>(watched)) ++count;
    return false;
  }
};

// A file of the test's own with these bytes.
inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Four subjects, each on the same 216 days from 1 January 2003 with no days
// between: over two billion schedules.
inline QByteArray ManySchedulesPlan() {
  QByteArray dates;
  for (QDate day(2003, 1, 1), end = day.addDays(216); day < end; day = day.addDays(1)) {
    dates += QByteArray::number(day.month()) + "/" + QByteArray::number(day.day()) + "/03\r\n";
  }
  return "4\r\nA\r\nB\r\nC\r\nD\r\n" + QByteArray("216\r\n").repeated(4) + dates.repeated(4) +
         QByteArray("0\r\n").repeated(4);
}

// The schedule lines after the header, or nothing when a line is cut or
// anything follows the last line end.
inline QList<QByteArray> CompleteScheduleLines(const QByteArray& bytes) {
  if (!bytes.endsWith("\r\n")) return {};
  QList<QByteArray> lines = bytes.chopped(1).split('\n');
  for (QByteArray& line : lines) {
    if (!line.endsWith('\r') || line.count(' ') != 4) return {};
    line.chop(1);
  }
  lines.removeFirst();
  return lines;
}

// The tests' today: the calendar of a new plan starts at January 2003.
inline const FixedClock kJanuary2003(2003, 1);

// One run of the program, started and with its first activation done.
// Qt's settings store, for the windows under test, in a folder of the test
// run's own: no setting of the user's reaches a test, and none is left behind.
inline bool KeepSettingsAside() {
  static QTemporaryDir folder;
  static const bool kKept = [] {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    return folder.isValid();
  }();
  return kKept;
}

struct Run {
  explicit Run(FormatSettings settings = DefaultFormatSettings())
      : program(std::move(settings), messages) {
    mainWindow.setClock(kJanuary2003);
  }
  // With the settings a locale change reads.
  explicit Run(std::function<FormatSettings()> regional)
      : regional(std::move(regional)), program(DefaultFormatSettings(), messages, this->regional) {
    mainWindow.setClock(kJanuary2003);
  }

  bool settingsAside = KeepSettingsAside();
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

}  // namespace window_tests

}  // namespace dorvena
