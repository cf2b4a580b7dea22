/*
 * Drives the platform widgets with synthetic mouse and keyboard input under Qt Test and compares
 * what they then show, report or paint. Each private slot of the test class is one test, and a
 * slot whose name ends in _data fills the table of cases for the slot it is named after. Modal
 * boxes block their caller, so a test first arms a callback that reads and closes the box, then
 * makes the blocking call. Grid tests share a small model whose texts and colours are computed
 * from a cell's place. One Application lives for the whole run, and tests that swap its error box
 * put the usual one back.
 */
#include <QAccessible>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextDocumentLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/runtime/errors.h"
#include "platform/widgets/activation.h"
#include "platform/widgets/application.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/day_button.h"
#include "platform/widgets/drop_down.h"
#include "platform/widgets/lines_memo.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/spin_arrows.h"
#include "platform/widgets/text_grid.h"
#include "tests/ui/modal_support.h"

namespace dorvena {

using testing::WhenModalActive;

namespace {

// The downcast is unchecked. It holds because main builds an Application before it runs the first
// test.
Application& App() { return *static_cast<Application*>(QCoreApplication::instance()); }

// Entries go in before the index is set, because an index past the last entry is ignored;
// selecting first, on an empty list, would select nothing. An index of -1 leaves the box without a
// selection.
void FillDropDown(EditableDropDown& box, const QStringList& entries, int index) {
  for (const QString& entry : entries) box.appendItem(entry);
  box.setItemIndex(index);
}

// What a message box showed while it was up. A default one has an empty title and text, so those
// comparisons fail if no message box came up.
struct ModalSeen {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QPoint centre;
};

// Reads what the box shows and presses its OK button.
void PressOkWhenActive(ModalSeen& seen) {
  // The caller arms this before the call that blocks. The lambda keeps a reference to seen, so
  // seen must live until the modal window has closed.
  WhenModalActive([&seen](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    // A modal window of another kind is closed, so that the blocked caller returns; seen stays at
    // its defaults and the test fails instead of hanging.
    if (!box) {
      modal->close();
      return;
    }
    // Copied before the click, since pressing OK ends the box.
    seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
            box->geometry().center()};
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
}

// Cells named by their place; row 0 and column 0 also carry a colour that
// says which cell they are, so that a fixed strip painted out of step shows.
class PlacesModel : public QAbstractTableModel {
 public:
  PlacesModel(int rows, int columns) : rows_(rows), columns_(columns) {}
  // The change sits between begin and end of a reset, so that attached views and their
  // accessibility interfaces drop what they knew of the old row count.
  void setRowCount(int rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
  }
  int rowCount(const QModelIndex& parent = {}) const override {
    // A table is flat: cells have no children, so a valid parent yields zero here and in
    // columnCount.
    return parent.isValid() ? 0 : rows_;
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : columns_;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    // Texts are made on demand and nothing is stored per cell, which lets a test use 3,000,000
    // rows of 1000 columns at no cost.
    if (role == Qt::DisplayRole) return QString("%1:%2").arg(index.row()).arg(index.column());
    // Cells outside row 0 and column 0 get no background, so the view paints them in its palette's
    // base colour.
    if (role == Qt::BackgroundRole && (index.row() == 0 || index.column() == 0))
      return QBrush(Marking(index.row(), index.column()));
    return {};
  }
  // Row 0 counts its columns in green on red, column 0 its rows in green on blue: column 12 of row
  // 0 is (255, 12, 0), row 950 of column 0 is (0, 182, 255), as 950 % 256 is 182. The colours
  // repeat after 256 rows, far more than are in view at once, so neighbours always differ.
  static QColor Marking(int row, int column) {
    if (row == 0 && column == 0) return QColor(255, 0, 255);
    return row == 0 ? QColor(255, column % 256, 0) : QColor(0, row % 256, 255);
  }

 private:
  int rows_;
  int columns_;
};

// A grid of the results window's size, shown, over 1000 rows and 20 columns.
struct ShownGrid {
  // Declared before the grid, so it is destroyed after the grid that points to it.
  PlacesModel model{1000, 20};
  TextGrid grid;
  // The size is small beside 1000 rows and 20 columns, so both directions have something to
  // scroll.
  ShownGrid() {
    grid.resize(329, 129);
    grid.setModel(&model);
    grid.show();
  }
  void ScrollToTheEnd() {
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
  }
  // The first cell beside the fixed ones.
  QModelIndex FirstScrollable() const {
    // The fixed strip covers the pixels from 0 to its height less one, so the pixel at the height
    // itself is the first below it. With a fixed row 20 pixels high, y = 19 is still fixed and y =
    // 20 belongs to the scrolled row beneath. The same holds across for columns.
    return model.index(grid.rowAt(grid.rowHeight(0)), grid.columnAt(grid.columnWidth(0)));
  }
  // In viewport coordinates, which are what the mouse calls on the viewport take. The cell has to
  // be in view for a click there to reach it.
  QPoint CentreOf(const QModelIndex& index) const { return grid.visualRect(index).center(); }
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, from);
    // A move has no button of its own, hence NoButton, but the left button is given as held down;
    // without that the view would take the event for hovering and not extend the selection.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), grid.viewport()->mapToGlobal(QPointF(to)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(grid.viewport(), &move);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, to);
  }
};

// A point of the cell clear of its text, its edges and the grid lines.
QPoint InsideCell(const QRect& cell) { return {cell.right() - 6, cell.top() + 4}; }

// The lines as the box's own text layout has them on screen.
QStringList DisplayedLines(LinesMemo& memo) {
  // A plain text edit's document uses this layout class, which lays its blocks out lazily, one by
  // one.
  auto* layout = qobject_cast<QPlainTextDocumentLayout*>(memo.document()->documentLayout());
  QStringList result;
  for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
    // An empty block has no text to cut. Between others it stands for one empty line, at the very
    // end for none: "Header\n\nMath" gives three lines, while "Header\nMath\n" ends in an empty
    // block that is dropped and gives two.
    if (block.text().isEmpty()) {
      if (block.next().isValid()) result.append(QString());
      continue;
    }
    // Forces the layout of a block that has not been painted yet; without it the line count could
    // still be zero.
    layout->ensureBlockLayout(block);
    const QTextLayout* lines = block.layout();
    for (int i = 0; i < lines->lineCount(); ++i) {
      // Start and length are relative to the block, so each wrapped piece is cut from the block's
      // own text, blanks at the break included.
      result.append(block.text().mid(lines->lineAt(i).textStart(), lines->lineAt(i).textLength()));
    }
  }
  return result;
}

}  // namespace

// A failing QVERIFY or QCOMPARE returns from its slot at once, so the later steps of that test do
// not run, while the following tests still do.
class WidgetsTest : public QObject {
  Q_OBJECT

 private slots:
  // A NUL in a failure's text (a date read from a file) reaches a screen
  // reader as a sign, with everything after it.
  void errorBoxSpeaksPastANul() {
    // Put together from three pieces because fromUtf8 on a plain literal stops at the first NUL
    // and would lose the rest of the sentence.
    const QString text =
        QString::fromUtf8("'1/2/03") + QChar(0) + QString::fromUtf8("x' is not a valid date.");
    QString labelName;
    QString description;
    WhenModalActive([&](QWidget* modal) {
      // The label is found by the object name that QMessageBox gives its text label. If it is not
      // there, labelName stays empty and the comparison below fails, with no null pointer
      // followed.
      auto* label = modal->findChild<QLabel*>("qt_msgbox_label");
      if (label) labelName = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
      description = QAccessible::queryAccessibleInterface(modal)->text(QAccessible::Description);
      modal->close();
    });
    ShowErrorBox(text);
    // U+2400 is the visible symbol for NUL. It takes the place of the one NUL character, and the
    // text after it must still be there.
    const QString spoken = QString::fromUtf8("'1/2/03\u2400x' is not a valid date.");
    QCOMPARE(labelName, spoken);
    QCOMPARE(description, spoken);
  }

  // The box holds three entries, at 0 to 2. Anything below zero ends as -1 with empty text,
  // whereas 3 is past the end and leaves the box as it was.
  void dropDownProgramSetsIndexSilently_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("an entry") << 0 << 2 << 2 << "c";
    QTest::newRow("minus one clears selection and text") << 1 << -1 << -1 << "";
    QTest::newRow("below minus one clears too") << 1 << -2 << -1 << "";
    QTest::newRow("past the last entry keeps the selection") << 1 << 3 << 1 << "b";
    QTest::newRow("from no selection, past the end") << -1 << 3 << -1 << "";
  }
  void dropDownProgramSetsIndexSilently() {
    QFETCH(int, from);
    QFETCH(int, requested);
    QFETCH(int, index);
    QFETCH(QString, text);
    EditableDropDown box;
    FillDropDown(box, {"a", "b", "c"}, from);
    // Watches only from here on, so that filling the box is not counted. The count must stay 0,
    // because changed is for the user's own actions.
    QSignalSpy changed(&box, &EditableDropDown::changed);
    box.setItemIndex(requested);
    QCOMPARE(box.itemIndex(), index);
    QCOMPARE(box.text(), text);
    QCOMPARE(changed.count(), 0);
  }

  void dropDownTypingLeavesNoSelection() {
    EditableDropDown box;
    FillDropDown(box, {"2003", "2004"}, 0);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy changed(&box, &EditableDropDown::changed);
    // Moves the cursor to the end without marking text, so the typed 5 is appended, giving 20035;
    // over a marked text it would replace the entry.
    box.lineEdit()->end(false);
    QTest::keyClicks(&box, "5");
    QCOMPARE(box.text(), QString("20035"));
    QCOMPARE(box.itemIndex(), -1);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.text(), QString("2003"));
    QCOMPARE(box.itemIndex(), -1);  // the text of an entry, yet no entry is selected
    QCOMPARE(changed.count(), 2);   // one per keystroke
    // Return is where an editable combo box could match the text to an entry or add it to the
    // list. Neither the selection nor the count of changes may move.
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(box.itemIndex(), -1);
    QCOMPARE(box.text(), QString("2003"));
    box.clearFocus();  // nor does leaving the box select the entry
    QCOMPARE(box.itemIndex(), -1);
    QCOMPARE(changed.count(), 2);
  }

  void dropDownPickFromListSelects() {
    EditableDropDown box;
    FillDropDown(box, {"a", "b", "c"}, 0);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy changed(&box, &EditableDropDown::changed);
    QTest::keyClicks(&box, "x");  // typed first: no selection
    QCOMPARE(box.itemIndex(), -1);

    box.showPopup();
    QAbstractItemView* list = box.view();
    QTRY_VERIFY(list->isVisible());
    // Found through the list's own geometry, so the click lands on the entry at index 2 whatever
    // the row height.
    const QPoint third = list->visualRect(list->model()->index(2, 0)).center();
    // Item views receive the mouse on their viewport, not on the view widget itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(box.itemIndex(), 2);
    QCOMPARE(box.text(), QString("c"));

    QTest::keyClick(&box, Qt::Key_Up);  // the keyboard picks too
    QCOMPARE(box.itemIndex(), 1);
    // One each for the typed x, the pick from the list and the Up key, which moved the index from
    // 2 to 1.
    QCOMPARE(changed.count(), 3);
  }

  // A plain QComboBox makes the first entry added to an empty list current. Here the text set
  // beforehand must survive the filling, and only setItemIndex replaces it.
  void dropDownAppendingSelectsNothing() {
    EditableDropDown box;
    box.setText("tantargyak/subject");
    QSignalSpy changed(&box, &EditableDropDown::changed);
    box.appendItem("Math");
    box.appendItem("Physics");
    QCOMPARE(box.itemIndex(), -1);
    QCOMPARE(box.text(), QString("tantargyak/subject"));
    box.setItemIndex(0);
    QCOMPARE(box.text(), QString("Math"));
    QCOMPARE(changed.count(), 0);
  }

  void spinArrowsReportAcrossTheirRange() {
    // One widget serves the whole table, so each step starts at the position the step before it
    // left, and reordering the steps changes what they should give.
    SpinArrows arrows;
    arrows.resize(17, 25);
    arrows.show();
    QVERIFY(QTest::qWaitForWindowExposed(&arrows));
    QList<SpinDirection> reports;
    connect(&arrows, &SpinArrows::changingEx, this,
            [&](SpinDirection direction) { reports.append(direction); });
    // One run of clicks on one button. The direction in lastReport is expected of every click in
    // the step, not just the last, and position is read after them all.
    struct Step {
      const char* name;
      QToolButton* button;
      int clicks;
      SpinDirection lastReport;
      int position;
    };
    // The position runs 0, 1, 0, 0, 100, 100, 99. At either end a click that would leave the range
    // of 0 to 100 changes nothing and reports None.
    const Step steps[] = {
        {"down at 0: no direction", arrows.downButton(), 1, SpinDirection::None, 0},
        {"up from 0", arrows.upButton(), 1, SpinDirection::Up, 1},
        {"down to 0", arrows.downButton(), 1, SpinDirection::Down, 0},
        {"down at 0 again", arrows.downButton(), 1, SpinDirection::None, 0},
        {"up to 100", arrows.upButton(), 100, SpinDirection::Up, 100},
        {"up at 100: no direction", arrows.upButton(), 2, SpinDirection::None, 100},
        {"down from 100", arrows.downButton(), 1, SpinDirection::Down, 99},
    };
    for (const Step& step : steps) {
      reports.clear();
      for (int i = 0; i < step.clicks; ++i) QTest::mouseClick(step.button, Qt::LeftButton);
      // Each click must report exactly once, also at the ends of the range where the position
      // stays put.
      QVERIFY2(reports.size() == step.clicks, step.name);
      QVERIFY2(reports.count(step.lastReport) == step.clicks, step.name);
      QVERIFY2(arrows.position() == step.position, step.name);
    }
  }

  // A line break ends a line and does not open a new one: one at the end adds nothing, two at the
  // end add a single empty name, and an empty box has no lines at all.
  void memoLinesAreTheDisplayedLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("one name per line")
        << "Header\nMath\nPhysics" << QStringList{"Header", "Math", "Physics"};
    QTest::newRow("a final line break adds no line") << "Header\nMath\n"
                                                     << QStringList{"Header", "Math"};
    QTest::newRow("an empty line between is an empty name")
        << "Header\n\nMath" << QStringList{"Header", "", "Math"};
    QTest::newRow("two final line breaks: one empty name") << "Header\nMath\n\n"
                                                           << QStringList{"Header", "Math", ""};
    QTest::newRow("empty box") << "" << QStringList{};
  }
  void memoLinesAreTheDisplayedLines() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    LinesMemo memo;
    memo.resize(201, 169);
    memo.setPlainText(text);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    QCOMPARE(memo.lines(), lines);
  }

  void memoCountsAWrappedNameAsTwoLines_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("a name wrapped at its blanks")
        << QString::fromUtf8("Matematikai analízis és lineáris algebra");
    QTest::newRow("a single word too long for the box")
        << QString("Elektrotechnikaialapismeretekgyakorlat");
  }
  // Where a name wraps depends on the font, so no fixed break is expected. Checked instead are
  // rules that hold for every font: the pieces put together give the name back, each fits the box,
  // and they match the box's own layout.
  void memoCountsAWrappedNameAsTwoLines() {
    QFETCH(QString, name);
    // This memo is never shown. It has the same size and text as the visible one below, so both
    // must wrap at the same places.
    LinesMemo hidden;
    hidden.setGeometry(0, 0, 201, 169);
    hidden.setPlainText("Header\n" + name + "\n");
    const QStringList beforeShown = hidden.lines();

    LinesMemo memo;
    memo.resize(201, 169);
    memo.setPlainText("Header\n" + name + "\n");
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    const QStringList lines = memo.lines();
    // The header and at least two pieces of the name. Without wrapping there would be just two
    // lines.
    QVERIFY2(lines.size() >= 3, qPrintable(lines.join('|')));
    QCOMPARE(lines.first(), QString("Header"));
    // Joined with nothing between them, so a wrap may neither drop nor add a character; a blank at
    // a break stays with one of the pieces.
    QCOMPARE(lines.mid(1).join(QString()), name);
    const int room = memo.viewport()->width();
    for (const QString& line : lines) {
      // Trimmed first, because a blank at the end of a wrapped line may hang over the edge without
      // being seen.
      QVERIFY2(memo.fontMetrics().horizontalAdvance(line.trimmed()) <= room, qPrintable(line));
    }
    // The lines are those the box itself displays, also when read hidden.
    QCOMPARE(lines, DisplayedLines(memo));
    QCOMPARE(beforeShown, lines);
  }

  void memoTypedNamesEachEndedByEnter() {
    LinesMemo memo;
    memo.resize(201, 169);
    memo.setPlainText(QString::fromUtf8("Tantárgynevek/Subjects"));
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    // Setting the text leaves the cursor at the start; Ctrl+End takes it behind the first line,
    // where the names are to follow.
    QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
    for (const char* name : {"Math", "Physics"}) {
      QTest::keyClick(&memo, Qt::Key_Return);
      QTest::keyClicks(&memo, name);
    }
    // This last Return opens an empty line at the end, which lines() must not count as a name.
    QTest::keyClick(&memo, Qt::Key_Return);
    QCOMPARE(memo.lines(),
             (QStringList{QString::fromUtf8("Tantárgynevek/Subjects"), "Math", "Physics"}));
    memo.keepFirstLine();
    // Compared as plain text, which also shows that no line break is left behind the kept line.
    QCOMPARE(memo.toPlainText(), QString::fromUtf8("Tantárgynevek/Subjects"));
  }

  void handlerFailureEndsInTheErrorBox() {
    QStringList boxes;
    // A collector stands in for the modal box, so that a failure blocks nothing and its text can
    // be compared afterwards.
    App().setErrorBox([&](const QString& text) { boxes.append(text); });
    QWidget window;
    QVBoxLayout layout(&window);
    QPushButton failing("fails"), date("date"), working("works");
    layout.addWidget(&failing);
    layout.addWidget(&date);
    layout.addWidget(&working);
    int reached = 0, after = 0, worked = 0;
    connect(&failing, &QPushButton::clicked, this, [&] {
      // Counted before the throw, so that reached tells whether the handler was entered, while
      // after must stay 0 because the exception leaves the handler at once.
      ++reached;
      throw EInOutError(kFileNotFound);
      ++after;
    });
    connect(&date, &QPushButton::clicked, this,
            [&] { throw EConvertError("'x' is not a valid date"); });
    connect(&working, &QPushButton::clicked, this, [&] { ++worked; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The clicks follow one another with failures in between, so the working button answers only
    // if the exceptions before it did not stop event delivery.
    QTest::mouseClick(&failing, Qt::LeftButton);
    QTest::mouseClick(&date, Qt::LeftButton);
    QTest::mouseClick(&working, Qt::LeftButton);
    QTest::keyClick(&failing, Qt::Key_Space);  // from the keyboard as well
    // The collector refers to the local list, so the usual box has to be back before this slot
    // returns.
    App().setErrorBox(ShowErrorBox);

    // In the order of the events: the failing button by mouse, the date, then the failing button
    // by keyboard. The working button adds no text.
    QCOMPARE(boxes,
             (QStringList{"File not found.", "'x' is not a valid date.", "File not found."}));
    QCOMPARE(reached, 2);
    QCOMPARE(after, 0);
    QCOMPARE(worked, 1);
  }

  void menuCommandFailureLeavesTheMenuWorking() {
    QStringList boxes;
    App().setErrorBox([&](const QString& text) { boxes.append(text); });
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu("&File");
    QAction* load = file->addAction("&Load");
    QAction* other = file->addAction("&Other");
    int others = 0;
    connect(load, &QAction::triggered, this, [] { throw EInOutError(kInvalidNumericInput); });
    connect(other, &QAction::triggered, this, [&] { ++others; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Opens the menu as a user does, waits for it, clicks the action and waits for the menu to
    // close. It returns false if either wait runs out, and leaves the verdict to the QVERIFY
    // around the call.
    const auto choose = [&](QAction* action) {
      QMenuBar* bar = window.menuBar();
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
      if (!QTest::qWaitFor([file] { return file->isVisible(); })) return false;
      QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(action).center());
      return QTest::qWaitFor([file] { return !file->isVisible(); });
    };
    QVERIFY(choose(load));
    // A second time on purpose: it works only if the menu closed properly after the first failure
    // and can be opened again.
    QVERIFY(choose(load));
    QVERIFY(choose(other));
    App().setErrorBox(ShowErrorBox);
    // Two copies of the text, one for each choice of the failing command.
    QCOMPARE(boxes, QStringList(2, "Invalid numeric input."));
    QCOMPARE(others, 1);
  }

  // Breaks come after a blank or a separator. The blank at a break is dropped, as "2027. 06. 01."
  // becomes "2027." and "06. 01.", but a separator stays at the end of its line, as in "31/01/".
  // The last row shows that a line as long as "2003. 12." fits, yet the Hungarian date breaks
  // right after the year, so two lines are not simply filled as far as they go.
  void dayButtonShowsALongDateOnLinesAtTheWindowsFont_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("a short date, one line") << "1/1/03" << QStringList{"1/1/03"};
    QTest::newRow("a Hungarian date, two lines")
        << "2027. 06. 01." << QStringList{"2027.", "06. 01."};
    QTest::newRow("the mark") << "Vizsga" << QStringList{"Vizsga"};
    QTest::newRow("a British date, after a separator")
        << "31/01/2003" << QStringList{"31/01/", "2003"};
    QTest::newRow("a German date") << "31.01.2003" << QStringList{"31.01.", "2003"};
    QTest::newRow("three lines where two do not fit")
        << "2003. 12. 31. 2003. 12." << QStringList{"2003. 12.", "31. 2003.", "12."};
  }
  void dayButtonShowsALongDateOnLinesAtTheWindowsFont() {
    QFETCH(QString, caption);
    QFETCH(QStringList, lines);
    QWidget window;
    DayButton button(1, &window);
    button.resize(60, 50);
    button.setCaption(caption);
    // A long caption is broken, never shrunk: the font keeps the window's size, and text() still
    // gives the caption unbroken while shownCaption() has the line breaks.
    QCOMPARE(button.font().pixelSize(), window.font().pixelSize());
    QCOMPARE(button.text(), caption);
    QCOMPARE(button.shownCaption().split('\n'), lines);
    const QFontMetrics metrics(button.font());
    // Each line may take at most 60 - 8 = 52 of the button's 60 pixels.
    for (const QString& line : lines)
      QVERIFY2(metrics.horizontalAdvance(line) <= 60 - 8, qPrintable(line));
  }

  void dayButtonMarkedIsDrawnInTheHighlightColour_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light palette") << false;
    QTest::newRow("dark palette") << true;
  }
  void dayButtonMarkedIsDrawnInTheHighlightColour() {
    QFETCH(bool, dark);
    QWidget window;
    if (dark) {
      // Changed on a copy and set on the window before the buttons are made, so that they inherit
      // it. Highlight and button colour lie far apart, as do the two text colours, which keeps the
      // measurements below clear of doubt.
      QPalette palette = window.palette();
      palette.setColor(QPalette::Window, QColor(40, 40, 40));
      palette.setColor(QPalette::Button, QColor(50, 50, 50));
      palette.setColor(QPalette::ButtonText, QColor(230, 230, 230));
      palette.setColor(QPalette::Highlight, QColor(200, 120, 0));
      palette.setColor(QPalette::HighlightedText, QColor(0, 0, 0));
      window.setPalette(palette);
    }
    DayButton marked(1, &window), unmarked(2, &window);
    for (DayButton* button : {&marked, &unmarked}) button->resize(60, 50);
    // The second argument marks the button. A later call without it takes the mark away, as the
    // end of this test checks.
    marked.setCaption("Vizsga", true);
    unmarked.setCaption("1/2/03");
    QVERIFY(marked.isMarked());
    QVERIFY(!unmarked.isMarked());
    const QPalette& palette = window.palette();
    // Whether the button's face, on average, is nearer the highlight than the
    // button colour: the style draws a gradient of the colour it is given.
    auto highlighted = [&palette](QWidget& button) {
      // grab() renders the widget into an image, so the window need not be shown.
      const QImage image = button.grab().toImage();
      double red = 0, green = 0, blue = 0;
      const int pixels = image.width() * image.height();
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          const QColor pixel = image.pixelColor(x, y);
          red += pixel.red();
          green += pixel.green();
          blue += pixel.blue();
        }
      }
      // The sum of the differences in the three channels. In the dark palette an average face of
      // (190, 115, 5) is 10 + 5 + 5 = 20 away from the highlight (200, 120, 0) and 140 + 65 + 45 =
      // 250 from the button colour (50, 50, 50), so it counts as highlighted.
      auto distance = [&](const QColor& colour) {
        return std::abs(red / pixels - colour.red()) + std::abs(green / pixels - colour.green()) +
               std::abs(blue / pixels - colour.blue());
      };
      return distance(palette.color(QPalette::Highlight)) <
             distance(palette.color(QPalette::Button));
    };
    QVERIFY(highlighted(marked));
    QVERIFY(!highlighted(unmarked));
    if (dark) {
      // The caption in the colour meant for text on the highlight.
      const QImage image = marked.grab().toImage();
      // Value is a pixel's largest channel. The highlight has 200, the button colour 50 and the
      // usual caption colour 230, so pixels below 30 point to black caption text. A few are
      // enough, since smoothing lightens the edges of the letters.
      int black = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) black += image.pixelColor(x, y).value() < 30;
      }
      QVERIFY(black > 10);
    }
    marked.setCaption("1/1/03");
    QVERIFY(!highlighted(marked));
  }

  void windowOffTheScreenMovesInside_data() {
    // Places and sizes as parts of the available area's width and height.
    QTest::addColumn<QRectF>("window");
    QTest::addColumn<QPointF>("movedTo");
    QTest::newRow("inside stays") << QRectF(0.1, 0.1, 0.5, 0.5) << QPointF(0.1, 0.1);
    // The window would end at 0.7 + 0.5 = 1.2 of the width, so its left edge moves back to 1 - 0.5
    // = 0.5. The height already fits and stays. The next row does the same downwards, from 0.8 to
    // 0.5.
    QTest::newRow("past the right edge") << QRectF(0.7, 0.1, 0.5, 0.5) << QPointF(0.5, 0.1);
    QTest::newRow("past the bottom") << QRectF(0.1, 0.8, 0.5, 0.5) << QPointF(0.1, 0.5);
    QTest::newRow("above and left of it") << QRectF(-0.2, -0.1, 0.5, 0.5) << QPointF(0, 0);
    // A window of 1.5 widths cannot fit, and lining up its right edge would put its left at -0.5.
    // The left and top edges win, so it goes to the area's corner.
    QTest::newRow("larger than the area: its top left in view")
        << QRectF(0.3, 0.3, 1.5, 1.2) << QPointF(0, 0);
  }
  void windowOffTheScreenMovesInside() {
    QFETCH(QRectF, window);
    QFETCH(QPointF, movedTo);
    QWidget shown;
    const QRect area = shown.screen()->availableGeometry();
    // Turns parts of the area into screen pixels, cutting fractions off. The area's own left and
    // top are added because it need not begin at (0, 0), for instance beside a panel.
    auto place = [&area](double x, double y) {
      return QPoint(area.left() + int(x * area.width()), area.top() + int(y * area.height()));
    };
    shown.move(place(window.x(), window.y()));
    shown.resize(int(window.width() * area.width()), int(window.height() * area.height()));
    MoveOntoScreen(shown);
    QCOMPARE(shown.frameGeometry().topLeft(), place(movedTo.x(), movedTo.y()));
  }

  void errorBoxShowsTitleIconAndOneButton() {
    ModalSeen seen;
    // Armed first, because ShowErrorBox returns only once the box is closed.
    PressOkWhenActive(seen);
    ShowErrorBox("File not found.");
    QCOMPARE(seen.title, QString::fromUtf8("Dorvena generáló"));
    QCOMPARE(seen.text, QString("File not found."));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  }

  void showMessageHasNoIcon() {
    ModalSeen seen;
    PressOkWhenActive(seen);
    MessageBoxes messages;
    messages.ShowMessage("Please write output filename!");
    QCOMPARE(seen.title, QString::fromUtf8("Dorvena generáló"));
    QCOMPARE(seen.text, QString("Please write output filename!"));
    // NoIcon is also the default in ModalSeen, so this says something only together with the title
    // and text above, which show that the box was really read.
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  }

  // To a screen reader the fixed row is the column headers, not a row; a
  // grid of one row has none. The cells of rows whose places pass an int are
  // still reached by row and column.
  void gridTableCountsTheRowsBelowItsFixedRow_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("tableRows");
    QTest::addColumn<QString>("header");
    // Of three rows one is fixed, which leaves two to the reader. The last column is 1, and its
    // header is the fixed cell 0:1.
    QTest::newRow("a fixed row") << 3 << 2 << 2 << "0:1";
    QTest::newRow("one row, all cells") << 1 << 2 << 1 << "";
    // 3,000,000 rows of 1000 cells make 3,000,000,000, beyond the 2,147,483,647 an int holds. The
    // last cell therefore has no child number that fits and is asked for by row and column.
    QTest::newRow("more cells than an int counts") << 3'000'000 << 1000 << 2'999'999 << "0:999";
  }
  void gridTableCountsTheRowsBelowItsFixedRow() {
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, tableRows);
    QFETCH(QString, header);
    PlacesModel model(rows, columns);
    TextGrid grid;
    grid.setModel(&model);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
    QVERIFY(table->tableInterface());
    QCOMPARE(table->tableInterface()->rowCount(), tableRows);
    QCOMPARE(table->tableInterface()->columnCount(), columns);
    // 1 where the grid has a fixed row, 0 for the grid of one row. It is the distance between the
    // reader's row numbers and the model's.
    const int headerRows = rows - tableRows;
    QVERIFY(table->childCount() > 0);
    // Numbered as the view numbers the cells it tells of, its hidden headers
    // counted: a corner and a header before each row.
    QAccessibleInterface* first = table->tableInterface()->cellAt(0, 0);
    // For 3 rows and 2 columns this is (1 + 1) * (2 + 1) + 1 = 7. The corner is 0 and the column
    // headers 1 and 2; the fixed row takes 3 to 5 with its row header, the next row's header is 6,
    // and its first cell is 7.
    QCOMPARE(table->indexOfChild(first), (headerRows + 1) * (columns + 1) + 1);
    QCOMPARE(table->child(table->indexOfChild(first)), first);
    QCOMPARE(first->text(QAccessible::Name), QString("%1:0").arg(headerRows));

    const int lastRow = tableRows - 1, lastColumn = columns - 1;
    QAccessibleInterface* last = table->tableInterface()->cellAt(lastRow, lastColumn);
    QVERIFY(last);
    QCOMPARE(last->text(QAccessible::Name),
             QString("%1:%2").arg(lastRow + headerRows).arg(lastColumn));
    QCOMPARE(last->role(), QAccessible::Cell);
    QCOMPARE(last->tableCellInterface()->rowIndex(), lastRow);
    QCOMPARE(last->tableCellInterface()->columnIndex(), lastColumn);
    QCOMPARE(last->parent(), table);
    // One row past the last gives a null cell, not the last one again.
    QVERIFY(!table->tableInterface()->cellAt(tableRows, 0));
    QStringList headers;
    for (QAccessibleInterface* cell : last->tableCellInterface()->columnHeaderCells()) {
      headers.append(cell->text(QAccessible::Name));
      QCOMPARE(cell->role(), QAccessible::ColumnHeader);
      // The corner has number 0, so the header of column n is number n + 1. The cell of the fixed
      // row is thus told of as the view's hidden header.
      QCOMPARE(table->indexOfChild(cell), lastColumn + 1);
    }
    QCOMPARE(headers, header.isEmpty() ? QStringList() : QStringList{header});

    // A reset of the model, one row more, which gives a grid of one row its
    // fixed row: the reader's cells follow it.
    model.setRowCount(rows + 1);
    // The model now has rows + 1 rows and surely a fixed one, so the reader counts rows of them. A
    // grid that began with one row still reports one, but that is now model row 1.
    QCOMPARE(table->tableInterface()->rowCount(), rows);
    // The reader's last row, rows - 1, is the model's row with number rows, since the fixed row
    // lies before it.
    QAccessibleInterface* added = table->tableInterface()->cellAt(rows - 1, lastColumn);
    QVERIFY(added);
    QCOMPARE(added->text(QAccessible::Name), QString("%1:%2").arg(rows).arg(lastColumn));
    QCOMPARE(added->tableCellInterface()->columnHeaderCells().size(), 1);
  }

  void gridKeepsItsFixedRowAndColumnInPlace() {
    ShownGrid shown;
    TextGrid& grid = shown.grid;
    QCOMPARE(grid.model(), &shown.model);
    shown.ScrollToTheEnd();
    const int fixedWidth = grid.columnWidth(0);
    const int fixedHeight = grid.rowHeight(0);
    const QSize area = grid.viewport()->size();
    const QModelIndex first = shown.FirstScrollable();
    // Makes sure that the grid did scroll far; at the start the fixed strips would be in step by
    // themselves.
    QVERIFY(first.row() > 900 && first.column() > 10);
    // The last cell is wholly in view, and whole cells sit beside the fixed ones.
    QVERIFY(grid.rowViewportPosition(999) + grid.rowHeight(999) <= area.height());
    QVERIFY(grid.columnViewportPosition(19) + grid.columnWidth(19) <= area.width());
    // The first scrolled cell starts exactly where the fixed strip ends, so no partly covered cell
    // lies between them.
    QCOMPARE(grid.rowViewportPosition(first.row()), fixedHeight);
    QCOMPARE(grid.columnViewportPosition(first.column()), fixedWidth);

    const QImage painted = grid.viewport()->grab().toImage();
    QCOMPARE(painted.pixelColor(InsideCell({0, 0, fixedWidth, fixedHeight})),
             PlacesModel::Marking(0, 0));
    // Runs to the last column, which is in view after the scrolling. Neighbouring columns differ
    // by one in green, so a strip painted even one column out of step is noticed.
    for (int column = first.column(); column < 20; ++column) {
      const QRect cell(grid.columnViewportPosition(column), 0, grid.columnWidth(column),
                       fixedHeight);
      QVERIFY2(painted.pixelColor(InsideCell(cell)) == PlacesModel::Marking(0, column),
               qPrintable(QString("above column %1").arg(column)));
    }
    // The same check down the side: each fixed cell takes its height and position from the
    // scrolled row next to it.
    for (int row = first.row(); row < 1000; ++row) {
      const QRect cell(0, grid.rowViewportPosition(row), fixedWidth, grid.rowHeight(row));
      QVERIFY2(painted.pixelColor(InsideCell(cell)) == PlacesModel::Marking(row, 0),
               qPrintable(QString("beside row %1").arg(row)));
    }
    // A scrolled cell has no colour from the model, so the base colour here shows that the strips
    // do not paint over the cells beside them.
    QCOMPARE(painted.pixelColor(InsideCell(grid.visualRect(first))), grid.palette().base().color());

    // The grid places its fixed cells where it paints them.
    QCOMPARE(grid.indexAt({2, 2}), shown.model.index(0, 0));
    // Just right of the corner but within the fixed row: the answer is row 0 with the scrolled
    // column, not the cell that lies hidden beneath the strip.
    QCOMPARE(grid.indexAt({fixedWidth + 2, 2}), shown.model.index(0, first.column()));
    QCOMPARE(grid.indexAt({2, fixedHeight + 2}), shown.model.index(first.row(), 0));
    QCOMPARE(grid.indexAt({fixedWidth + 2, fixedHeight + 2}), first);
    // visualRect must agree with indexAt, or clicks and repaints would go to different places.
    QCOMPARE(grid.visualRect(shown.model.index(0, first.column())).topLeft(),
             QPoint(fixedWidth, 0));
  }

  // Row 0 and column 0 are fixed, so the smallest place that a key may reach is (1, 1). Each case
  // that would go further stops at row 1 or column 1.
  void gridKeysNeverReachTheFixedCells_data() {
    QTest::addColumn<QPoint>("from");  // (column, row); (-1, -1) for no current cell
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("the first key starts beside the fixed cells")
        << QPoint(-1, -1) << int(Qt::Key_Down) << 0 << QPoint(1, 1);
    QTest::newRow("up from the first row") << QPoint(3, 1) << int(Qt::Key_Up) << 0 << QPoint(3, 1);
    QTest::newRow("left from the first column")
        << QPoint(1, 3) << int(Qt::Key_Left) << 0 << QPoint(1, 3);
    QTest::newRow("home") << QPoint(4, 3) << int(Qt::Key_Home) << 0 << QPoint(1, 3);
    QTest::newRow("ctrl+home") << QPoint(4, 3) << int(Qt::Key_Home) << int(Qt::ControlModifier)
                               << QPoint(1, 1);
    QTest::newRow("page up") << QPoint(4, 3) << int(Qt::Key_PageUp) << 0 << QPoint(4, 1);
    // The counter-case: without it a grid that ignored its keys would pass most of the rows above.
    QTest::newRow("down still moves") << QPoint(4, 3) << int(Qt::Key_Down) << 0 << QPoint(4, 4);
  }
  void gridKeysNeverReachTheFixedCells() {
    QFETCH(QPoint, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QPoint, to);
    ShownGrid shown;
    // The points hold column and row while index() takes row and column, hence y before x. With
    // (-1, -1) no current cell is set, and the key itself must choose the first one.
    if (from.x() >= 0) shown.grid.setCurrentIndex(shown.model.index(from.y(), from.x()));
    QTest::keyClick(&shown.grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(shown.grid.currentIndex(), shown.model.index(to.y(), to.x()));
  }

  void gridScrollsACellOutFromUnderTheFixedCells() {
    ShownGrid shown;
    TextGrid& grid = shown.grid;
    shown.ScrollToTheEnd();
    const QModelIndex first = shown.FirstScrollable();
    grid.setCurrentIndex(first);
    // The cell above lies beneath the fixed row, where it is inside the viewport and yet hidden.
    // The grid has to scroll it clear, until it starts right at the fixed row's lower edge.
    QTest::keyClick(&grid, Qt::Key_Up);
    QCOMPARE(grid.currentIndex().row(), first.row() - 1);
    QCOMPARE(grid.rowViewportPosition(first.row() - 1), grid.rowHeight(0));
    // The same to the left, where the cell is hidden beneath the fixed column.
    QTest::keyClick(&grid, Qt::Key_Left);
    QCOMPARE(grid.currentIndex().column(), first.column() - 1);
    QCOMPARE(grid.columnViewportPosition(first.column() - 1), grid.columnWidth(0));
  }

  void gridFixedCellsTakeNoClickAndNoSelection() {
    ShownGrid shown;
    TextGrid& grid = shown.grid;
    // The drag below goes close to the upper edge, where a view scrolls by itself; that would
    // shift the cells away from the points worked out before.
    grid.setAutoScroll(false);
    // Scrolled in both directions, so other cells lie beneath the fixed ones, and a click that
    // fell through would pick one of them and be noticed.
    grid.verticalScrollBar()->setValue(10);
    grid.horizontalScrollBar()->setValue(5);
    const QModelIndex first = shown.FirstScrollable();
    const QModelIndex picked = shown.model.index(first.row() + 2, first.column() + 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, shown.CentreOf(picked));
    QCOMPARE(grid.currentIndex(), picked);
    // The corner, the fixed cell above the picked one and the fixed cell beside it.
    const QPoint fixedCells[] = {{2, 2},
                                 shown.CentreOf(shown.model.index(0, picked.column())),
                                 shown.CentreOf(shown.model.index(picked.row(), 0))};
    for (const QPoint& point : fixedCells) {
      QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, point);
      // A double click comes as events of its own, so it is tried beside the single one.
      QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, point);
      QCOMPARE(grid.currentIndex(), picked);
      QCOMPARE(grid.selectionModel()->selectedIndexes(), QModelIndexList{picked});
    }

    // Dragged up onto the fixed row, the selection stops at the first row beside it.
    shown.Drag(shown.CentreOf(picked), {shown.CentreOf(picked).x(), 2});
    QCOMPARE(grid.currentIndex(), shown.model.index(first.row(), picked.column()));
    QModelIndexList selected = grid.selectionModel()->selectedIndexes();
    // The selection model promises no order, so the cells are sorted, by row first, before the
    // comparison. The drag covers three rows, from first.row() to first.row() + 2 where it began.
    std::sort(selected.begin(), selected.end());
    QCOMPARE(selected,
             (QModelIndexList{shown.model.index(first.row(), picked.column()),
                              shown.model.index(first.row() + 1, picked.column()), picked}));
  }

  void gridOfWholeRowsSelectsTheRowOfAFixedFirstCell() {
    ShownGrid shown;
    TextGrid& grid = shown.grid;
    grid.selectWholeRows();
    grid.verticalScrollBar()->setValue(10);
    grid.horizontalScrollBar()->setValue(5);
    const QModelIndex first = shown.FirstScrollable();
    const int row = first.row() + 2;
    // Gives only rows selected across all columns, so a partly selected row would be missing from
    // the list.
    auto selectedRows = [&grid] {
      QList<int> rows;
      for (const QModelIndex& index : grid.selectionModel()->selectedRows())
        rows.append(index.row());
      return rows;
    };
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      shown.CentreOf(shown.model.index(row, 0)));
    QCOMPARE(selectedRows(), QList<int>{row});
    // The fixed cell selects its row but does not become current; the first scrolled column of
    // that row does, so that the keys go on from a cell in view.
    QCOMPARE(grid.currentIndex(), shown.model.index(row, first.column()));
    // All 20 cells of the row are selected, the fixed one among them.
    QCOMPARE(grid.selectionModel()->selectedIndexes().size(), shown.model.columnCount());
    // The fixed row, the corner cell among them, still takes no click.
    for (const QPoint& point :
         {QPoint(2, 2), shown.CentreOf(shown.model.index(0, first.column() + 1))}) {
      QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, point);
      QCOMPARE(selectedRows(), QList<int>{row});
    }
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      shown.CentreOf(shown.model.index(row + 1, first.column() + 1)));
    QCOMPARE(selectedRows(), QList<int>{row + 1});
    // The current cell is in row + 1, so one step up brings the whole-row selection back to row.
    QTest::keyClick(&grid, Qt::Key_Up);
    QCOMPARE(selectedRows(), QList<int>{row});
  }

  void gridOfOneColumnHasNoFixedColumn() {
    // As on the platform grid, a fixed column needs a scrollable one beside it.
    PlacesModel model(10, 1);
    TextGrid grid;
    grid.setModel(&model);
    grid.show();
    QVERIFY(grid.hasFixedRow());
    QVERIFY(!grid.hasFixedColumn());
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    // With no fixed column, Ctrl+Home may go to column 0, but the fixed row still keeps it at row
    // 1.
    QCOMPARE(grid.currentIndex(), model.index(1, 0));
    QCOMPARE(grid.indexAt({2, grid.rowHeight(0) + 2}), model.index(1, 0));
  }

  void activationRunsOnlyWhenAnotherWindowTakesOver() {
    ActivationTracker tracker;
    QWidget first, second;
    QDialog modal(&first);
    int firstSteps = 0, secondSteps = 0, modalSteps = 0;
    // The steps run by the tracker only count, so each activation that it takes for a real change
    // shows as one more.
    tracker.registerWindow(&first, [&] { ++firstSteps; });
    tracker.registerWindow(&second, [&] { ++secondSteps; });
    tracker.registerWindow(&modal, [&] { ++modalSteps; });

    first.show();
    first.activateWindow();  // no window manager does it under a bare X server
    QVERIFY(QTest::qWaitForWindowActive(&first));
    // The first activation of a tracked window runs its step, once.
    QCOMPARE(firstSteps, 1);

    WhenModalActive([](QWidget* window) { static_cast<QDialog*>(window)->reject(); });
    // Without a window manager nothing gives the focus back when a modal
    // window closes; give it back as one would.
    const auto focusBack = [&first] {
      first.activateWindow();
      return QTest::qWaitForWindowActive(&first);
    };
    // This dialog is itself registered, and still neither its opening nor the return to its parent
    // may run a step.
    modal.exec();
    QVERIFY(focusBack());
    ModalSeen seen;
    PressOkWhenActive(seen);
    QMessageBox::information(&first, "title", "text");
    QVERIFY(focusBack());
    QCOMPARE(seen.text, QString("text"));
    WhenModalActive([](QWidget* window) { window->close(); });
    // Qt's own dialog is asked for, because a native one would not be a QWidget that the callback
    // could close.
    QFileDialog::getOpenFileName(&first, QString(), QString(), QString(), nullptr,
                                 QFileDialog::DontUseNativeDialog);
    QVERIFY(focusBack());
    // Another program takes the focus, then gives it back.
    QApplication::setActiveWindow(nullptr);
    QVERIFY(focusBack());
    // Still 1 after coming back from a dialog, a message box, a file dialog and a spell with no
    // active window.
    QCOMPARE(firstSteps, 1);
    QCOMPARE(modalSteps, 0);

    second.show();
    second.activateWindow();
    first.hide();
    // Activation arrives through the event loop, so this waits for the count instead of reading it
    // at once.
    QTRY_COMPARE(secondSteps, 1);
    second.hide();
    first.show();
    first.activateWindow();
    // Now another tracked window was active in between, so the return to the first one counts
    // again.
    QTRY_COMPARE(firstSteps, 2);
    QCOMPARE(secondSteps, 1);
  }
};

}  // namespace dorvena

int main(int argc, char** argv) {
  // Must exist before the tests run: widgets need an application object, and App() relies on its
  // type.
  dorvena::Application app(argc, argv);
  dorvena::WidgetsTest test;
  // qExec returns 0 if all tests pass and another value otherwise, which becomes the exit code of
  // the program.
  return QTest::qExec(&test, argc, argv);
}

#include "widgets_test.moc"
