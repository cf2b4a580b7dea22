/*
 * Drives the results window of the timetable program through its widgets, as a user or a screen
 * reader would, and checks what it shows, exports and prints. All but one of the tests start a
 * Run, enter subjects and days in the main window, hand WhenShown a lambda, and only then click
 * generateButton, during which the lambda works on the opened window. The lambda copies what it
 * sees into locals of the test, and the checks follow after the click. Two small plans, one with
 * six schedules and one with four, serve many of the tests, so their expected dates, gaps and
 * counts can be worked out by hand and compared between tests.
 */
#include "tests/ui/window_test_support.h"
#include "timeline/timeline_picture.h"
#include "ui/timeline_widget.h"

namespace dorvena::window_tests {

// QTest runs the private slots that return nothing and take no arguments, each as a test of its
// own. The static helpers among them have parameters, so they are passed over. QVERIFY and
// QCOMPARE leave the enclosing function with a plain return when they fail; inside a WhenShown
// lambda that would leave only the lambda, which is why the lambdas record values and the slot
// checks them afterwards.
class ResultsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Checks column widths with many subjects and long texts, then horizontal scrolling, the
  // window's width against the screen, and growth when maximized. Widths are compared with what
  // each cell's text needs, not with fixed numbers, so the test holds for other fonts.
  void resultsShowEveryCellOfManyLongColumns() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The other tests see dates such as 1/1/03 under the default settings. This longer pattern
    // with a four-digit year widens the date cells, so a column sized for the short form would
    // show up as cut.
    FormatSettings hungarian = DefaultFormatSettings();
    hungarian.shortDateFormat = "yyyy. mm. dd.";
    hungarian.dateSeparator = ".";
    Run run(hungarian);
    QVERIFY(run.Start());
    QStringList names;
    for (int i = 1; i <= 20; ++i) names.append(QString("Subject %1").arg(i));
    // Index 7 is the eighth subject. Its name is longer than its neighbours', so this column's
    // width has to come from its header while the others can be decided by their dates.
    names[7] = "Mathematics and Statistics";
    QVERIFY(run.AddSubjectsWritingTo(names, folder.filePath("out.txt")));
    MainWindow& mainWindow = run.mainWindow;
    Control<QLineEdit>(mainWindow, "prepDaysBox")->setText("0");
    // Subject 0 gets day 1, subject 1 day 2, and so on to subject 19 on day 20, one date each. The
    // last subject is still selected after the loop, so the extra click on day 31 goes to it and
    // gives it a second date: 1 × ... × 2 = 2 schedules.
    for (int subject = 0; subject < 20; ++subject) {
      QVERIFY(PickFromList(Control<EditableDropDown>(mainWindow, "subjectSelector"), subject));
      QTest::mouseClick(Day(mainWindow, subject + 1), Qt::LeftButton);
    }
    QTest::mouseClick(Day(mainWindow, 31), Qt::LeftButton);  // two schedules

    ResultsWindow& results = run.program.resultsWindow();
    TextGrid* grid = Control<TextGrid>(results, "grid");
    // Collects the texts of cells that are too narrow, so that a failing comparison with the empty
    // list names them instead of only saying that something was cut.
    QStringList cut;
    QRect gridPlace, lastColumn, firstColumn, grownPlace;
    int viewportWidth = 0, windowWidth = 0;
    // Registered before the click that opens the window, because the lambda has to run while that
    // click is still being handled. The locals it captures by reference are read only after the
    // click has returned.
    WhenShown(results, [&] {
      QAbstractItemModel* cells = grid->model();
      const QFontMetrics metrics(grid->font());
      for (int column = 0; column < cells->columnCount(); ++column) {
        for (int row = 0; row < cells->rowCount(); ++row) {
          const QString text = cells->index(row, column).data().toString();
          // A grid line to the right, and a fixed cell's bevel on both sides.
          const int frame = row == 0 || column == 0 ? 3 : 1;
          // Two measures of need are used: the delegate's own size hint plus the frame, and the
          // plain text advance plus 6 pixels with a floor of 64. A column must satisfy both. For a
          // text 70 pixels wide the second asks for at least 76; for one 20 pixels wide it asks
          // for 64.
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
      // Taken before the window is maximized, to be compared with grownPlace. The order of the
      // following steps matters as well: the column rectangles are read after scrolling to the far
      // right but before the window changes size.
      gridPlace = grid->geometry();
      grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
      viewportWidth = grid->viewport()->width();
      // visualRect answers in viewport coordinates, so after scrolling to the maximum the last
      // column must end inside the viewport width, while the first column's right edge must be
      // negative, which means it has left the view on the left.
      lastColumn = grid->visualRect(cells->index(1, cells->columnCount() - 1));
      firstColumn = grid->visualRect(cells->index(1, 0));
      windowWidth = results.width();
      results.showMaximized();
      // Resizing is carried out by the window system, so the new geometry is only there after
      // events have been processed for a moment.
      QTest::qWait(50);
      grownPlace = grid->geometry();
    });
    QTest::mouseClick(Control<QPushButton>(mainWindow, "generateButton"), Qt::LeftButton);

    QCOMPARE(cut, QStringList());
    // Below the line that counts the schedules.
    QCOMPARE(gridPlace.topLeft(), QPoint(104, 108));
    // As wide as the screen lets the window be (its frame is known only once
    // shown), the grid to its edge.
    const int screenWidth = results.screen()->availableGeometry().width();
    QVERIFY2(windowWidth <= screenWidth && windowWidth >= screenWidth - 16,
             qPrintable(QString::number(windowWidth)));
    // QRect::right() is left plus width minus 1, hence the extra 1: in a window 1280 wide the
    // grid's last pixel is 1271, which leaves a margin of 8 pixels (1272 to 1279).
    QCOMPARE(gridPlace.right(), windowWidth - 1 - 8);
    QVERIFY2(lastColumn.right() < viewportWidth, "the last column comes fully into view");
    QVERIFY2(firstColumn.right() < 0, "the first subject's column scrolls as the others do");
    // Already as wide as the screen allows: maximized, the grid grows down.
    QVERIFY(grownPlace.height() > gridPlace.height());
  }

  // Math on 1, 10 or 15 January, Physics on 5 or 20 with a day to prepare:
  // six schedules, two pairs of them tied in both gap and span.
  static bool PlanWithTies(Run& run, const QString& output) {
    // Failure is reported through the return value, as QVERIFY's bare return does not compile in a
    // function returning bool; the callers wrap the call in QVERIFY. Math's days are clicked
    // without picking it first, so the plan relies on the first subject being selected after the
    // names are added.
    if (!run.AddSubjectsWritingTo({"Math", "Physics"}, output)) return false;
    MainWindow& mainWindow = run.mainWindow;
    for (int day : {1, 10, 15}) QTest::mouseClick(Day(mainWindow, day), Qt::LeftButton);
    if (!PickFromList(Control<EditableDropDown>(mainWindow, "subjectSelector"), 1)) return false;
    for (int day : {5, 20}) QTest::mouseClick(Day(mainWindow, day), Qt::LeftButton);
    // Typed after Physics has been picked, so it applies to Physics alone. Math keeps the preset
    // days to prepare, which the measures test further down counts as 7, and which decide whether
    // a later Math date can serve as a retake.
    TypeInto(Control<QLineEdit>(mainWindow, "prepDaysBox"), "1");
    return true;
  }

  // Reads the grid in the found order, by widest gap, by shortest period and in the found order
  // again. The last reading shows that sorting does not lose the order in which the schedules were
  // found.
  void orderSelectorReordersTheGrid() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Run run;
    QVERIFY(run.Start());
    QVERIFY(PlanWithTies(run, folder.filePath("out.txt")));
    ResultsWindow& results = run.program.resultsWindow();
    // The rows come back as strings with the subjects' dates joined by a bar, Math first. Math on
    // the 10th with Physics on the 5th reads 1/10/03|1/5/03, so the columns keep the subjects'
    // order even when the dates run the other way.
    QStringList found, gap, span, again, header;
    QString selectorName;
    WhenShown(results, [&] {
      selectorName = Control<QComboBox>(results, "orderSelector")->accessibleName();
      found = ScheduleRows(results);
      // The index is the position in the selector. As the tests here use them, 0 is the found
      // order, 1 the widest gap, 2 the shortest period, 3 the fewest subjects without a retake and
      // 4 the least crowded.
      ChooseOrder(results, 1);
      gap = ScheduleRows(results);
      ChooseOrder(results, 2);
      span = ScheduleRows(results);
      ChooseOrder(results, 0);
      again = ScheduleRows(results);
      header.append(Control<TextGrid>(results, "grid")->model()->index(0, 1).data().toString());
      // Folded into one digit so that it fits the list of texts: "1" says that the names row is
      // fixed and the first column is not. The first subject's column therefore scrolls like the
      // rest.
      header.append(QString::number(Control<TextGrid>(results, "grid")->hasFixedRow() &&
                                    !Control<TextGrid>(results, "grid")->hasFixedColumn()));
    });
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    QCOMPARE(selectorName, QString("Sorrend"));
    // Math's date changes slowest: 1 with 5 and 20, then 10 with both, then 15 with both. The tied
    // pairs in the sorted orders below are judged against this sequence.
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
    // As in PlanWithTies, the result is handed back for the caller to check. The plan yields 1 × 2
    // × 2 = 4 schedules.
    if (!run.AddSubjectsWritingTo({"A", "B", "C"}, output)) return false;
    MainWindow& mainWindow = run.mainWindow;
    // B's days are clicked as 4, then 2, and the schedules come out with the 4th before the 2nd.
    // The found order therefore follows the order of the clicks, not of the dates, and sorting
    // this list would change the expectations of the tests that use it.
    const std::vector<std::vector<int>> days = {{1}, {4, 2}, {7, 14}};
    for (int k = 0; k < 3; ++k) {
      // The first subject is already selected, so the list is used only from the second one on.
      // The days to prepare are entered for each of the three, since none of them may keep the
      // preset value if the gaps of one day are to be allowed.
      if (k > 0 && !PickFromList(Control<EditableDropDown>(mainWindow, "subjectSelector"), k)) {
        return false;
      }
      for (int day : days[k]) QTest::mouseClick(Day(mainWindow, day), Qt::LeftButton);
      TypeInto(Control<QLineEdit>(mainWindow, "prepDaysBox"), "0");
    }
    return true;
  }

  // Checks that the number box beside the selector sets the length of the period for the least
  // crowded order, that a typed number takes effect only when entered, and that label, focus order
  // and enabled state fit together.
  void crowdOrderTakesItsDaysFromTheBoxBesideTheSelector() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Run run;
    QVERIFY(run.Start());
    QVERIFY(PlanOfThree(run, folder.filePath("out.txt")));
    ResultsWindow& results = run.program.resultsWindow();
    QStringList found, week, typed, threeDays, gap, tabs;
    QString labelText, boxName;
    // The starting values are the opposite of what is expected wherever that is possible, so a
    // lambda that stops early is noticed. enabledAtFirst and enabledAfter begin as true and would
    // pass unread, but the lists compared further down would then still be empty.
    bool enabledAtFirst = true, enabledForCrowd = false, enabledAfter = true, labelled = false;
    WhenShown(results, [&] {
      auto* box = Control<QSpinBox>(results, "crowdWindowBox");
      auto* label = Control<QLabel>(results, "crowdWindowLabel");
      labelText = label->text();
      // The buddy makes the label's mnemonic lead to the box and gives the box its label for
      // assistive tools. The two geometry checks make sure that label, box and selector do not
      // cover one another.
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
      // Keyboard focus is only given out in the active window. If the window cannot be activated
      // the lambda stops, tabs stays empty and the comparison below fails.
      if (!QTest::qWaitForWindowActive(&results)) return;
      Control<QComboBox>(results, "orderSelector")->setFocus();
      // Each round notes the focused control and then presses Tab, so three rounds give the start
      // and the two controls after it. The third Tab leaves the grid, and box->setFocus() below
      // takes the focus back.
      for (int i = 0; i < 3 && QApplication::focusWidget(); ++i) {
        tabs.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      }
      box->setFocus();
      // Selecting the text first makes the typed 3 replace the 7 in the box; without it the digit
      // would be added to the old number.
      box->selectAll();
      QTest::keyClicks(box, "3");
      typed = ScheduleRows(results);  // not yet: a typed number counts once it is entered
      // Return commits the number. Until then the grid must not re-sort, otherwise a number of two
      // digits would sort once for its first digit and again for the whole.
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
    // The crowding column reads it in every order.
    QVERIFY(enabledAtFirst);
    QVERIFY(enabledForCrowd);
    QVERIFY(enabledAfter);
    QCOMPARE(found, (QStringList{"1/1/03|1/4/03|1/7/03", "1/1/03|1/4/03|1/14/03",
                                 "1/1/03|1/2/03|1/7/03", "1/1/03|1/2/03|1/14/03"}));
    // Within 7 days the rows hold 3, 2, 3 and 2 exams: 1, 4 and 7 January fit into one week, while
    // 1, 4 and 14 leave the last one out. The rows with 2 come first, and within equal counts the
    // wider gap leads: found[1] has a smallest gap of 3 days, found[3] of 1.
    QCOMPARE(week, (QStringList{found[1], found[3], found[0], found[2]}));
    QCOMPARE(tabs, (QStringList{"orderSelector", "crowdWindowBox", "grid"}));
    QCOMPARE(typed, week);
    // Within 3 days no two exams of the 1st, 4th, 7th and 14th fall together, so the first two
    // rows count 1. The other two have the 1st and 2nd side by side and count 2. With the wider
    // gap first among equals, the result happens to be the found order.
    QCOMPARE(threeDays, found);
    // Gaps 3, 3, 1, 1.
    QCOMPARE(gap, found);
  }

  // Checks that the line under the grid names the subjects that have no later date left in the
  // selected schedule, and that it follows clicks and re-sorting.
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
      // The note has to lie entirely between the grid's bottom edge and the top of the Ok button,
      // and to be visible, so that it neither covers rows nor the buttons.
      below = note->isVisible() && note->y() > grid->geometry().bottom() &&
              note->geometry().bottom() < Control<QPushButton>(results, "okButton")->y();
      notes.append(note->text());
      // Row 3 is clicked before row 2, so that the note cannot pass by simply moving on to the
      // next row. The click goes to column 1, as a click on any date in the row selects the whole
      // row.
      for (int row : {3, 2}) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 1)).center());
        notes.append(note->text());
      }
      // Row 2 was selected before the re-sorting. Afterwards the note speaks of row 1, so the
      // selection returns to the top and does not travel with the schedule, which now stands in
      // row 4.
      ChooseOrder(results, 3);
      notes.append(note->text());
      notes.append(note->accessibleName());
      retakes = ScheduleRows(results);
    });
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    QVERIFY(below);
    // Row 1 is 1, 4 and 7 January: A has a single date and B's other date, the 2nd, is earlier,
    // while C can still use the 14th. Row 2 has C on the 14th, its last date, so all three are
    // named. In row 3 B can use the 4th and C the 14th, which leaves A.
    QCOMPARE(notes, (QStringList{"1. megoldás – ismétlési lehetőség nélkül: A, B",
                                 "3. megoldás – ismétlési lehetőség nélkül: A",
                                 "2. megoldás – ismétlési lehetőség nélkül: A, B, C",
                                 "1. megoldás – ismétlési lehetőség nélkül: A",
                                 "1. megoldás – ismétlési lehetőség nélkül: A"}));
    // Subjects without a retake number 1, 2, 2 and 3. The two rows in the middle are tied and the
    // one with the wider gap comes first: 1, 4 and 7 has 3 days, 1, 2 and 14 has 1.
    QCOMPARE(retakes, (QStringList{"1/1/03|1/2/03|1/7/03", "1/1/03|1/4/03|1/7/03",
                                   "1/1/03|1/2/03|1/14/03", "1/1/03|1/4/03|1/14/03"}));
  }

  // Exports twice in the widest-gap order, once with no row selected over an existing file and
  // once with row 2 selected, and compares the bytes with CalendarText's output for the same
  // dates.
  void exportWritesTheSelectedRowsCalendarFile() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Pins the time stamp written into the calendar file; the same number is passed to
    // CalendarText when the expected bytes are built. Without it the files would differ from one
    // run to the next. It has to be set before the export and is removed again after the click.
    qputenv("SOURCE_DATE_EPOCH", "1104537600");
    Run run;
    QVERIFY(run.Start());
    QVERIFY(PlanWithTies(run, folder.filePath("out.txt")));
    ResultsWindow& results = run.program.resultsWindow();
    const QString picked = folder.filePath("picked.ics");
    const QString first = folder.filePath("first.ics");
    // Replaced whole, not written into: a second name of the old file keeps it.
    {
      QFile old(first);
      QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    }
    // A hard link gives the old contents a second name. Writing into first.ics in place would
    // change old.ics too, whereas putting a new file in its place leaves the link pointing to the
    // old data. That is how the last check tells the two apart.
    QVERIFY(::link(first.toLocal8Bit().constData(),
                   folder.filePath("old.ics").toLocal8Bit().constData()) == 0);
    QString buttonName;
    WhenShown(results, [&] {
      buttonName = Control<QPushButton>(results, "exportButton")->accessibleName();
      ChooseOrder(results, 1);
      // Sorting leaves a row selected, so the selection has to be cleared by hand to reach the
      // case where the export falls back to the first shown row.
      Control<TextGrid>(results, "grid")->clearSelection();
      // The answers are arranged before the click, because the click does not return while the
      // file dialog is open. The inner step presses Yes in the box that appears because first.ics
      // already exists.
      ChooseFile(first, [] { PressInNextBox(QMessageBox::Yes); });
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
    // Builds the expected bytes with the program's own CalendarText, so this test is about which
    // schedule is exported and how the file is replaced, not about the calendar format itself.
    auto calendar = [](int mathDay, int physicsDay) {
      return QByteArray::fromStdString(CalendarText(
          {{"Math", EncodeDate(2003, 1, mathDay)}, {"Physics", EncodeDate(2003, 1, physicsDay)}},
          1104537600));
    };
    // Row 2 in the widest-gap order; with no row selected, its first row.
    QCOMPARE(FileBytes(picked), calendar(10, 20));
    QCOMPARE(FileBytes(first), calendar(1, 20));
    QCOMPARE(FileBytes(folder.filePath("old.ics")), QByteArray("old"));
  }

  // Each step picks a row, then Export… writes it; the rows in found order.
  void exportWritesTheRowPickedByClickOrKeys() {
    // Runs through one chain of selections in the found order, exporting after each step. The
    // steps build on one another, so a key that moves wrongly also shifts the rows that follow.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    qputenv("SOURCE_DATE_EPOCH", "1104537600");
    const QString before = QDir::currentPath();
    Run run;
    QVERIFY(run.Start());
    QVERIFY(PlanWithTies(run, folder.filePath("out.txt")));
    ResultsWindow& results = run.program.resultsWindow();
    // row is the grid row expected after the step, counted from 1 because row 0 holds the names.
    // typed is the name entered in the dialog and written the file that must result: "down" gains
    // .ics, while "home.ical" has a suffix already and keeps it.
    const struct Step {
      const char* name;
      int key;  // 0 for a click on the row's first cell
      Qt::KeyboardModifiers modifiers;
      int row;
      const char* typed;
      const char* written;
    } steps[] = {
        {"a click on row 3's first cell", 0, {}, 3, "clicked", "clicked.ics"},
        {"Down", Qt::Key_Down, {}, 4, "down", "down.ics"},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, 6, "end", "end.ics"},
        {"Up", Qt::Key_Up, {}, 5, "up", "up.ics"},
        {"Page Up", Qt::Key_PageUp, {}, 1, "page-up", "page-up.ics"},
        // A page of the three rows under the count's line.
        {"Page Down", Qt::Key_PageDown, {}, 5, "page-down", "page-down.ics"},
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
        // The whole row, first cell and all, and only it.
        QStringList selected;
        // Each selected cell is noted as row:column. selectedIndexes() promises no order, so the
        // list is sorted before joining; with one digit for each number the order as text is also
        // the order by column.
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
    // The dates of the six schedules in found order, read with row - 1: row 4 gives kMath[3] = 10
    // and kPhysics[3] = 20.
    static constexpr int kMath[] = {1, 1, 10, 10, 15, 15};
    static constexpr int kPhysics[] = {5, 20, 5, 20, 5, 20};
    // Must come before the loop, which reads picked by index and would run past its end if the
    // lambda had stopped early.
    QCOMPARE(picked.size(), std::size(steps));
    for (std::size_t i = 0; i < std::size(steps); ++i) {
      // arg() replaces all the places marked %1 at once, so row 3 gives "3:0 3:1 3:2 3:3 3:4 3:5".
      // An additional row in the selection, or a cell left out of it, changes the text and fails
      // the comparison.
      const Step& step = steps[i];
      // The subjects' dates and the four measures.
      QCOMPARE(picked[i], QString("%1:0 %1:1 %1:2 %1:3 %1:4 %1:5").arg(step.row));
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
    // One reading of the window: the bar's text, the shown rows and the grid's upper and lower
    // edge. Six are taken, and expected below holds the same six in the same order.
    struct Seen {
      QString bar;
      QStringList rows;
      int gridTop = 0, gridBottom = 0;
    };
    QList<Seen> seen;
    QStringList names, tabs, focusAfterRemoval;
    // The starting values are the ones the checks reject, so a lambda that never reaches these
    // lines makes the test fail.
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
      // Row 0 holds the subjects' names. There is no date to fix there, so the menu has to stay
      // closed.
      RightClickCell(results, 0, 1);
      namesRowMenu = Control<QMenu>(results, "cellMenu")->isVisible();
      RightClickCell(results, 3, 0);  // Math on 10 January
      if (!FixFromMenu(results)) return;
      note();
      results.activateWindow();
      if (!QTest::qWaitForWindowActive(&results)) return;
      grid->setFocus();
      // After the first fix the grid holds two rows, both with Math on the 10th: Physics on the
      // 5th and on the 20th. Row 2 therefore means a different schedule than it did before the
      // fix, and fixing its Physics date leaves a single row.
      grid->setCurrentIndex(grid->model()->index(2, 1));  // Physics on 20 January
      QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
      if (!FixFromMenu(results)) return;
      note();
      // The Menu key, as the platform sends it, on a date already fixed.
      grid->setCurrentIndex(grid->model()->index(1, 0));
      // The event is sent directly, because a simulated key press reaches the widget without the
      // platform, which is what turns the Menu key into a context menu event. The keyboard reason
      // tells the grid to use its current cell and not a mouse position.
      QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), grid->mapToGlobal(QPoint()));
      QApplication::sendEvent(grid, &menuKey);
      auto* menu = Control<QMenu>(results, "cellMenu");
      menuKeyOpened = QTest::qWaitFor([menu] { return menu->isVisible(); }, 1000);
      // The only remaining row already has Math on its fixed date. The menu still opens, but
      // fixing the same date again must not be on offer.
      sameFixOffered = Control<QAction>(results, "fixDateAction")->isEnabled();
      menu->close();
      ChooseOrder(results, 1);
      note();
      for (QPushButton* button : RemoveFixButtons(results)) names.append(button->accessibleName());
      Control<QComboBox>(results, "orderSelector")->setFocus();
      // Five rounds cover the selector, the day box, one removal button for each of the two fixes,
      // and the grid. The buttons share one object name, so it appears twice in the list.
      for (int i = 0; i < 5 && QApplication::focusWidget(); ++i) {
        tabs.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      }
      // Math's fix off from the keyboard, then Physics' with a click.
      RemoveFixButtons(results).first()->setFocus();
      QTest::keyClick(RemoveFixButtons(results).first(), Qt::Key_Space);
      note();
      focusAfterRemoval.append(focusName());
      // The buttons are looked up anew for each use, since the bar changes with every fix taken
      // off. After the first removal, first() is the button for Physics.
      QTest::keyClick(RemoveFixButtons(results).first(), Qt::Key_Space);
      note();
      focusAfterRemoval.append(focusName());
    });
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    QVERIFY(!namesRowMenu);
    QVERIFY(menuKeyOpened);
    QVERIFY(!sameFixOffered);
    // Guards the loop below, which uses the same index for seen and expected.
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
        {"no fix", QString::fromUtf8("6 megoldás"), found},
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
        {"no fix again", QString::fromUtf8("6 megoldás"), gap},
    };
    for (int i = 0; i < seen.size(); ++i) {
      QVERIFY2(seen[i].bar == expected[i].bar, expected[i].name);
      QVERIFY2(seen[i].rows == expected[i].rows, expected[i].name);
      // The bar, there with its count alone, keeps the grid's top down and
      // its bottom where it was designed.
      QVERIFY2(seen[i].gridTop == 108, expected[i].name);
      // The grid is designed with its top at 80 and a height of 129, so its last pixel is 80 + 129
      // - 1 = 208. The bar pushes the top down by 28 to 108, and the grid gives up that height
      // instead of moving its lower edge.
      QVERIFY2(seen[i].gridBottom == 80 + 129 - 1, expected[i].name);
    }
    QCOMPARE(names, (QStringList{QString::fromUtf8("Szűrés törlése: Math 1/10/03"),
                                 QString::fromUtf8("Szűrés törlése: Physics 1/20/03")}));
    QCOMPARE(tabs, (QStringList{"orderSelector", "crowdWindowBox", "removeFixButton",
                                "removeFixButton", "grid"}));
    // Keyboard users must not lose their place when the focused button disappears: the focus goes
    // to the next fix's button, and to the grid when no fix is left.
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
      // The subjects get days 1 and 2, 4 and 5, 7 and 8, which makes 2 × 2 × 2 = 8 schedules. With
      // two dates each there is a choice left to narrow for every subject.
      for (int day : {3 * k + 1, 3 * k + 2})
        QTest::mouseClick(Day(mainWindow, day), Qt::LeftButton);
      TypeInto(Control<QLineEdit>(mainWindow, "prepDaysBox"), "0");
    }
    ResultsWindow& results = run.program.resultsWindow();
    QSize before;
    QRect bar, grid, note, ok, csv, timeline;
    int fixed = 0;
    WhenShown(results, [&] {
      before = results.size();
      // The timeline's height depends on what it draws, so it is read here and used in the check
      // of the window's opening height instead of a fixed number.
      timeline = Control<QWidget>(results, "timelineArea")->geometry();
      // The window opens wide enough for the measures; the bar wraps at the
      // designed width.
      results.resize(kResultsClientWidth, kResultsClientHeight);
      for (int column = 0; column < 3; ++column) {
        // Always row 1: the first row agrees with the fixes made from it, so it stays in the grid
        // and the next column can be fixed in the same place. fixed counts how many went through,
        // and a value below 3 shows where the lambda stopped.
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
    QVERIFY(before.width() > kResultsClientWidth);
    // The timeline below the file buttons adds its height to the designed one.
    QCOMPARE(before.height(), kResultsClientHeight + timeline.height() + 8);
    QCOMPARE(fixed, 3);
    // Three lines of at least 24 pixels with two spaces between them: 72 plus twice the gap. A bar
    // that does not wrap would be lower, and the checks after this one would no longer prove
    // anything about a tall bar.
    QVERIFY2(bar.height() >= 3 * 24 + 2 * kResultsBarGap, "three lines of fixes");
    QVERIFY(grid.top() > bar.bottom());
    // The bar takes its height from the grid only until the grid is down to its least height.
    // Beyond that the window has to grow, or the note would be pushed onto the Ok row.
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
    // Goes through the three file buttons in one session. Each dialog blocks the click that opens
    // it, so its handler is always registered before the click, and a handler for a second dialog
    // inside the handler of the first.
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
      // In the widest-gap order row 1 is Math on the 1st with Physics on the 20th. Fixing Physics
      // there leaves the schedules with Math on the 1st, 10th and 15th, with gaps of 19, 10 and 5
      // days.
      RightClickCell(results, 1, 1);  // Physics on 20 January
      if (!FixFromMenu(results)) return;
      ChooseFileNoting(folder.filePath("fixed"), folders, filters);
      QTest::mouseClick(Control<QPushButton>(results, "csvButton"), Qt::LeftButton);
      TextGrid* grid = Control<TextGrid>(results, "grid");
      const QRect cell = grid->visualRect(grid->model()->index(3, 1));
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
      // PDF… first asks what to write. The file dialog opens only after Ok in that window, so the
      // file name is arranged inside this handler, just before Ok is clicked.
      WhenModalActive([&](QWidget* choice) {
        ChooseFileNoting(folder.filePath("schedule"), folders, filters);
        QTest::mouseClick(Control<QPushButton>(*choice, "okButton"), Qt::LeftButton);
      });
      QTest::mouseClick(Control<QPushButton>(results, "pdfButton"), Qt::LeftButton);
      WhenModalActive([&](QWidget* choice) {
        // The table has to be chosen before its number of rows is typed. Selecting the old number
        // first makes the 3 replace it.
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
          // Set on the printer as well as in the dialog's box, because the box exists only on some
          // systems. Either way the output ends up in a file the test can read, and nothing goes
          // to a real printer.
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
    // Only three entries for four uses: the printing goes through the print dialog and never asks
    // for a file with a filter.
    QCOMPARE(filters, (QStringList{"CSV-táblázat (*.csv)", "CSV-táblázat (*.csv)",
                                   "PDF-dokumentum (*.pdf)"}));
    // The rows are in the widest-gap order, with CRLF line ends and dates as year-month-day,
    // whatever form the grid uses to show them. The measures in the grid's last four columns are
    // not written.
    QCOMPARE(FileBytes(folder.filePath("table.csv")),
             QByteArray("Math,Physics\r\n2003-01-01,2003-01-20\r\n2003-01-10,2003-01-20\r\n"
                        "2003-01-15,2003-01-05\r\n2003-01-10,2003-01-05\r\n"
                        "2003-01-15,2003-01-20\r\n2003-01-01,2003-01-05\r\n"));
    // The header stays and the three rows with Physics on the 5th are gone, the rest keeping the
    // order shown in the window.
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
    // The printed table uses the grid's short dates, while the PDF of a single schedule spells
    // them out with weekdays. Both carry the same three heading lines, which the second loop looks
    // for in each.
    const QString table = PdfText(printed);
    for (const char* text : {"Az első 3 megoldás", "Sorszám", "Math", "Physics", "1/1/03",
                             "1/10/03", "1/15/03", "1/20/03", "3."}) {
      QVERIFY2(table.contains(QString::fromUtf8(text)), text);
    }
    // The heading: no plan file yet, the order chosen and the date fixed.
    for (const char* text :
         {"Terv: még nem mentett terv", "Sorrend: Legnagyobb legkisebb szünet elöl",
          "Rögzített dátumok: Physics: 1/20/03"}) {
      QVERIFY2(table.contains(QString::fromUtf8(text)), text);
      QVERIFY2(schedule.contains(QString::fromUtf8(text)), text);
    }
    QVERIFY2(!table.contains("4."), "three rows only");
    QVERIFY2(!table.contains("1/5/03"), "only the schedules the fix leaves");
  }

  // With no schedule shown Nyomtatás… and PDF… say so, as Export does,
  // before any window opens.
  void printAndPdfRefuseWithoutAShownSchedule() {
    // The window is built directly on an empty store, without a Run. Both buttons have to report
    // the error by themselves, and neither may open a window first.
    RecordedErrors errors;
    const ResultsStore none;
    ResultsWindow results(none);
    results.show();
    QVERIFY(QTest::qWaitForWindowExposed(&results));
    QStringList opened;
    QTimer closer;
    // Notes and closes whatever modal window turns up. The clicks below would otherwise not return
    // if a dialog did open, and the test would hang instead of failing. The timer works inside a
    // dialog's own event loop too.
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
    // One message for each of the two buttons. They arrive as recorded texts, so the message
    // itself is not counted among the opened windows.
    QCOMPARE(errors.texts, QStringList(2, QString::fromUtf8("Nincs exportálható megoldás.")));
  }

  // The measures after the subjects, "gap|span|crowding|without a retake" a
  // row, and the grid's columns for screen readers.
  static QStringList MeasureRows(const ResultsWindow& results) {
    // Row 0 is left out as it holds the names, and the columns start at 2 because the plan used
    // with it has two subjects. With another number of subjects the start would have to change.
    QAbstractItemModel* grid = Control<TextGrid>(results, "grid")->model();
    QStringList rows;
    for (int row = 1; row < grid->rowCount(); ++row) {
      QStringList line;
      for (int column = 2; column < grid->columnCount(); ++column) {
        line.append(grid->index(row, column).data().toString());
      }
      rows.append(line.join('|'));
    }
    return rows;
  }

  // Math (7 days) on 1, 10 or 15 January and Physics (1 day) on 5 or 20: each
  // row's measures, counted by hand; a click on a measure's name picks the
  // order it ranks by, as the selector would; the Napok box renames and
  // recounts its column. The window opens wide enough for every column and
  // keeps a size the user gave it.
  void measureColumnsShowEachRowAndTheirNamesPickTheirOrders() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Run run;
    QVERIFY(run.Start());
    QVERIFY(PlanWithTies(run, folder.filePath("out.txt")));
    ResultsWindow& results = run.program.resultsWindow();
    QStringList names, described, found, clicked, chosen, fortnight;
    QList<int> picked;
    QString renamed;
    bool allShown = false;
    WhenShown(results, [&] {
      TextGrid* grid = Control<TextGrid>(results, "grid");
      QAbstractItemModel* cells = grid->model();
      // The table interface is what a screen reader uses. Its description of a column has to equal
      // the name shown in row 0, also after the first reading.
      QAccessibleTableInterface* table =
          QAccessible::queryAccessibleInterface(grid)->tableInterface();
      for (int column = 0; column < cells->columnCount(); ++column) {
        names.append(cells->index(0, column).data().toString());
        if (table) described.append(table->columnDescription(column));
      }
      // The window has to open wide enough that no column needs scrolling, which is why this is
      // read before anything is resized.
      allShown = grid->widthForAllColumns() <= grid->width();
      found = MeasureRows(results);
      for (int column = 2; column < 6; ++column) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(cells->index(0, column)).center());
        const int order = Control<QComboBox>(results, "orderSelector")->currentIndex();
        picked.append(order);
        clicked.append(ScheduleRows(results).join(' '));
        // After the click on the name the order is set back to 0 and then chosen from the
        // selector, so the second choice really sorts again. Equal rows show that both ways lead
        // to the same result.
        ChooseOrder(results, 0);
        ChooseOrder(results, order);
        chosen.append(ScheduleRows(results).join(' '));
      }
      ChooseOrder(results, 0);
      auto* box = Control<QSpinBox>(results, "crowdWindowBox");
      box->setFocus();
      box->selectAll();
      QTest::keyClicks(box, "14");
      QTest::keyClick(box, Qt::Key_Return);
      renamed = cells->index(0, 4).data().toString();
      fortnight = MeasureRows(results);
      results.resize(results.width() + 40, results.height() + 30);
    });
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    QCOMPARE(names,
             (QStringList{"Math", "Physics", QString::fromUtf8("Legkisebb szünet"),
                          QString::fromUtf8("Időtartam"), QString::fromUtf8("Legzsúfoltabb 7 nap"),
                          QString::fromUtf8("Ismétlés nélkül")}));
    QCOMPARE(described, names);
    QVERIFY(allShown);
    // Rows in found order: (1, 5), (1, 20), (10, 5), (10, 20), (15, 5), (15, 20).
    QCOMPARE(found,
             (QStringList{"4|5|2|0", "19|20|1|1", "5|6|2|1", "10|11|1|2", "10|11|1|1", "5|6|2|2"}));
    // Widest gap, shortest period, least crowded, retakes.
    QCOMPARE(picked, (QList<int>{1, 2, 4, 3}));
    QCOMPARE(clicked, chosen);
    // Three schedules have 1 exam in a week and three have 2. Ties go to the wider gap, not to the
    // found order: among those with 2 the gaps are 5, 5 and 4, so the first schedule found comes
    // last.
    QCOMPARE(clicked[2], QString("1/1/03|1/20/03 1/10/03|1/20/03 1/15/03|1/5/03 "
                                 "1/10/03|1/5/03 1/15/03|1/20/03 1/1/03|1/5/03"));
    // The counts are 0, then 1 three times, then 2 twice. Among those with 1 the gaps run 19, 10,
    // 5, so the 15th with the 5th comes before the 10th with the 5th, although it was found later.
    QCOMPARE(clicked[3], QString("1/1/03|1/5/03 1/1/03|1/20/03 1/15/03|1/5/03 "
                                 "1/10/03|1/5/03 1/10/03|1/20/03 1/15/03|1/20/03"));
    QCOMPARE(renamed, QString::fromUtf8("Legzsúfoltabb 14 nap"));
    // Only the two schedules whose exams are 10 days apart change from 1 to 2. The one with 19
    // days between them still has 1 within 14 days, and the other measures do not depend on the
    // box.
    QCOMPARE(fortnight,
             (QStringList{"4|5|2|0", "19|20|1|1", "5|6|2|1", "10|11|2|2", "10|11|2|1", "5|6|2|2"}));

    // A size the user gave stays for the next run.
    const QSize given = results.size();
    QSize again;
    // Generates a second time in the same Run, so the same results window is shown again and must
    // keep the size set in the first lambda rather than fitting itself to the columns.
    WhenShown(results, [&] { again = results.size(); });
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    QCOMPARE(again, given);
  }

  // The first subject's column is one like the others: in the row's
  // highlight, reached by the arrows, its date fixed from its menu, which
  // names it. A measure has no date to fix and no menu.
  void firstSubjectsColumnIsSelectedReachedAndFixedAsTheOthers() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Run run;
    QVERIFY(run.Start());
    QVERIFY(PlanWithTies(run, folder.filePath("out.txt")));
    ResultsWindow& results = run.program.resultsWindow();
    bool clickSelects = false, arrowsReach = false, rowHighlighted = false, measureMenu = true;
    QString menuText, bar;
    QStringList rows;
    WhenShown(results, [&] {
      TextGrid* grid = Control<TextGrid>(results, "grid");
      QAbstractItemModel* cells = grid->model();
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                        grid->visualRect(cells->index(3, 0)).center());
      // The click lands in column 0, and the cell beside it must be selected with it. A fixed
      // column would take no part in the selection.
      clickSelects = grid->selectionModel()->isSelected(cells->index(3, 0)) &&
                     grid->selectionModel()->isSelected(cells->index(3, 1));
      results.activateWindow();
      if (!QTest::qWaitForWindowActive(&results)) return;
      grid->setFocus();
      // From row 1, column 1, Left goes to column 0 and Down to row 2, which is where the current
      // cell must be. Both the move into the first column and the move within it are covered.
      grid->setCurrentIndex(cells->index(1, 1));
      QTest::keyClick(grid, Qt::Key_Left);
      QTest::keyClick(grid, Qt::Key_Down);
      arrowsReach = grid->currentIndex() == cells->index(2, 0);
      rowHighlighted = grid->selectionModel()->isSelected(cells->index(2, 0));
      // Column 3 is the period's length, the second of the measures. Its menu must stay closed,
      // and the Shift+F10 that follows must still open the menu for a date in the first column.
      RightClickCell(results, 1, 3);
      measureMenu = Control<QMenu>(results, "cellMenu")->isVisible();
      QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
      menuText = Control<QAction>(results, "fixDateAction")->text();
      if (!FixFromMenu(results)) return;
      bar = FixBar(results);
      rows = ScheduleRows(results);
    });
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    QVERIFY(clickSelects);
    QVERIFY(arrowsReach);
    QVERIFY(rowHighlighted);
    QVERIFY(!measureMenu);
    QCOMPARE(menuText, QString::fromUtf8("Csak ezzel a dátummal: 1/1/03"));
    QCOMPARE(bar, QString::fromUtf8("Math: 1/1/03 ×|2 / 6 megoldás"));
    // Math on the 1st leaves two of the six schedules. The menu's text shows 1/1/03 because both
    // of the first two rows have that date in the first column.
    QCOMPARE(rows, (QStringList{"1/1/03|1/5/03", "1/1/03|1/20/03"}));
  }

  // Four subjects on 1 to 8 January with no days to prepare: 4096 schedules,
  // counted above the grid with the digits grouped as Hungarian groups them.
  void countAboveTheGridGroupsItsDigits() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A default-constructed QLocale is a copy of the current default, kept here so that it can be
    // put back. The new default is set before the Run, so that the windows format their numbers
    // with it.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjectsWritingTo({"A", "B", "C", "D"}, folder.filePath("out.txt")));
    MainWindow& mainWindow = run.mainWindow;
    for (int k = 0; k < 4; ++k) {
      QVERIFY(PickFromList(Control<EditableDropDown>(mainWindow, "subjectSelector"), k));
      // Eight dates for each of four subjects make 8 × 8 × 8 × 8 = 4096, the smallest such plan
      // here whose count needs a separator. Fixing the date of A leaves 8 × 8 × 8 = 512.
      for (int day = 1; day <= 8; ++day) QTest::mouseClick(Day(mainWindow, day), Qt::LeftButton);
      TypeInto(Control<QLineEdit>(mainWindow, "prepDaysBox"), "0");
    }
    ResultsWindow& results = run.program.resultsWindow();
    QString all, fixed, spoken;
    WhenShown(results, [&] {
      all = FixBar(results);
      spoken = Control<QLabel>(results, "shownCountLabel")->accessibleName();
      RightClickCell(results, 1, 0);
      if (FixFromMenu(results)) fixed = FixBar(results);
    });
    QTest::mouseClick(Control<QPushButton>(mainWindow, "generateButton"), Qt::LeftButton);
    // Read while the Hungarian default is still in force, and before it is put back on the next
    // line. The separator is taken from the locale, so the test does not depend on which space
    // character the locale data uses.
    const QString group = QLocale().groupSeparator();
    QLocale::setDefault(before);
    QCOMPARE(all, "4" + group + QString::fromUtf8("096 megoldás"));
    QCOMPARE(spoken, all);
    QCOMPARE(fixed,
             QString::fromUtf8("A: 1/1/03 ×|512 / 4") + group + QString::fromUtf8("096 megoldás"));
  }

  // The grid's subject and measure names are its column headers to a screen
  // reader, not its first row: the table has as many rows as schedules, and
  // its row r is the r-th schedule's, in what it holds, selects and focuses.
  void screenReadersCountTheSchedulesAsTheGridsRows() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Run run;
    QVERIFY(run.Start());
    QVERIFY(PlanWithTies(run, folder.filePath("out.txt")));
    ResultsWindow& results = run.program.resultsWindow();
    // -1 cannot be a real count or row, so a lambda that returns at the missing table interface
    // fails on the first comparison.
    int rows = -1, columns = -1;
    QStringList first, last, headers, headerRoles, described, rowNames, cellPlaces;
    bool pastTheEnd = true;
    QList<int> clickedRows, pickedRows, toggledRows;
    int focusedRow = -1;
    QStringList selectedTexts;
    WhenShown(results, [&] {
      TextGrid* grid = Control<TextGrid>(results, "grid");
      QAbstractItemModel* cells = grid->model();
      QAccessibleInterface* gridAccessible = QAccessible::queryAccessibleInterface(grid);
      QAccessibleTableInterface* table = gridAccessible->tableInterface();
      if (!table) return;
      rows = table->rowCount();
      columns = table->columnCount();
      for (int column = 0; column < columns; ++column) {
        // The table's rows are shifted by one against the model's: row 0 here is the model's row
        // 1, and rows - 1 = 5 is the model's row 6. The names are reached only as column headers.
        first.append(table->cellAt(0, column)->text(QAccessible::Name));
        last.append(table->cellAt(rows - 1, column)->text(QAccessible::Name));
        const auto headerCells =
            table->cellAt(0, column)->tableCellInterface()->columnHeaderCells();
        for (QAccessibleInterface* header : headerCells) {
          headers.append(header->text(QAccessible::Name));
          headerRoles.append(QString::number(header->role()));
        }
        described.append(table->columnDescription(column));
      }
      // With six schedules, row 6 no longer exists for a screen reader, although the model does
      // have a row with that number. The answer has to be null.
      pastTheEnd = table->cellAt(rows, 0) != nullptr;
      rowNames = {table->rowDescription(0), table->rowDescription(rows - 1)};
      // Asks cells for their own position. A cell must report the same shifted row under which the
      // table handed it out, otherwise a reader would announce a neighbouring schedule.
      for (const auto& [row, column] : {std::pair{0, 0}, {3, 1}, {5, 5}}) {
        QAccessibleTableCellInterface* cell = table->cellAt(row, column)->tableCellInterface();
        cellPlaces.append(QString("%1,%2").arg(cell->rowIndex()).arg(cell->columnIndex()));
      }

      // Clicks the model's row 3, the third schedule, which the table has to report as row 2 both
      // for the selection and for the focused cell.
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                        grid->visualRect(cells->index(3, 1)).center());
      clickedRows = table->selectedRows();
      for (QAccessibleInterface* cell : table->selectedCells()) {
        selectedTexts.append(cell->text(QAccessible::Name));
      }
      QAccessibleInterface* current = gridAccessible->focusChild();
      if (current) focusedRow = current->tableCellInterface()->rowIndex();

      // A reader's choice of a row, or of a cell's toggle, selects as a click.
      table->selectRow(4);
      // value(0, -1) gives -1 for an empty list instead of failing an assertion. The pair holds
      // the table's row and the grid's own row: 4 and 5 for one and the same schedule.
      pickedRows = {table->selectedRows().value(0, -1), grid->currentIndex().row()};
      table->cellAt(1, 0)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
      // Toggling a single cell selects its whole row, row 1 here and 2 in the grid. The cell in
      // column 3 is asked as well, to show that the selection reaches cells other than the toggled
      // one.
      toggledRows = {table->selectedRows().value(0, -1), grid->currentIndex().row(),
                     table->isRowSelected(1) ? 1 : 0,
                     table->cellAt(1, 3)->state().selected ? 1 : 0};
    });
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);

    const QStringList names{"Math",
                            "Physics",
                            QString::fromUtf8("Legkisebb szünet"),
                            QString::fromUtf8("Időtartam"),
                            QString::fromUtf8("Legzsúfoltabb 7 nap"),
                            QString::fromUtf8("Ismétlés nélkül")};
    QCOMPARE(rows, 6);
    QCOMPARE(columns, 6);
    // Found order: (1, 5) first, (15, 20) last, each with its measures.
    QCOMPARE(first, (QStringList{"1/1/03", "1/5/03", "4", "5", "2", "0"}));
    QCOMPARE(last, (QStringList{"1/15/03", "1/20/03", "5", "6", "2", "2"}));
    QCOMPARE(headers, names);
    QCOMPARE(headerRoles, QStringList(6, QString::number(QAccessible::ColumnHeader)));
    QCOMPARE(described, names);
    QVERIFY(!pastTheEnd);
    QCOMPARE(rowNames,
             (QStringList{QString::fromUtf8("1. megoldás"), QString::fromUtf8("6. megoldás")}));
    QCOMPARE(cellPlaces, (QStringList{"0,0", "3,1", "5,5"}));
    // The click on the third schedule: the whole row selected, its cell focused.
    QCOMPARE(clickedRows, QList<int>{2});
    QCOMPARE(selectedTexts, (QStringList{"1/10/03", "1/5/03", "5", "6", "2", "1"}));
    QCOMPARE(focusedRow, 2);
    QCOMPARE(pickedRows, (QList<int>{4, 5}));
    QCOMPARE(toggledRows, (QList<int>{1, 2, 1, 1}));
  }

  // What a screen reader hears of the timeline.
  static QString Spoken(const ResultsWindow& results) {
    // The description lists the selected schedule first and then the pinned ones, a line for each,
    // which lets the tests below compare the whole timeline as text.
    auto* timeline = Control<TimelineWidget>(results, "timeline");
    return QAccessible::queryAccessibleInterface(timeline)->text(QAccessible::Description);
  }

  // A point on the label of the timeline's row `row`, off the picture when
  // it has none.
  static QPoint LabelPoint(TimelineWidget* timeline, int row) {
    // Builds the picture from the widget's own timeline, font and palette, so its layout matches
    // what the widget draws. The column at x = 3 is searched from the top for the first pixel of
    // the label, and 4 pixels are added so that the click lands inside it and not on its edge.
    const TimelinePicture picture(timeline->timeline(), timeline->font(), timeline->palette());
    for (int y = 0; y < timeline->height(); ++y) {
      if (picture.LabelAt(QPointF(3, y)) == row) return {3, y + 4};
    }
    return {-1, -1};
  }

  static void PinRow(ResultsWindow& results, int row) {
    // The button acts on the selected row, so the row has to be selected first. row counts from 1,
    // as the grid's row 0 holds the names.
    Control<TextGrid>(results, "grid")->selectRow(row);
    QTest::mouseClick(Control<QPushButton>(results, "compareButton"), Qt::LeftButton);
  }

  // Found order: 1 Jan with 5 Jan, 1 with 20, 10 with 5, 10 with 20, 15
  // with 5, 15 with 20. A pinned schedule keeps its dates as the order and
  // the fixes move it, its label its row; a click on the label unpins it.
  void compareButtonPinsSchedulesThatStayTheSameThroughOrdersAndFixes() {
    // Pins one schedule and follows it through another selection, a new order, a fix that removes
    // it from the grid, and its unpinning. After each step the timeline's spoken text and the
    // button's state are noted together.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    RecordedErrors errors;
    Run run;
    QVERIFY(run.Start());
    QVERIFY(PlanWithTies(run, folder.filePath("out.txt")));
    ResultsWindow& results = run.program.resultsWindow();
    QStringList spoken;
    QList<bool> checked;
    QString name;
    QRect compare;
    QList<QRect> others;
    int height = 0, pinnedHeight = 0;
    bool clicked = false;
    WhenShown(results, [&] {
      auto* button = Control<QPushButton>(results, "compareButton");
      name = button->accessibleName();
      compare = button->geometry();
      for (const char* other : {"okButton", "exportButton", "printButton", "pdfButton", "csvButton",
                                "grid", "retakeNote", "timelineArea"}) {
        others.append(Control<QWidget>(results, other)->geometry());
      }
      height = results.height();
      const auto note = [&] {
        spoken.append(Spoken(results));
        checked.append(button->isChecked());
      };
      PinRow(results, 2);
      note();
      pinnedHeight = results.height();
      Control<TextGrid>(results, "grid")->selectRow(3);
      note();
      // Sorting puts the selection back on row 1, and that is now the pinned schedule. Selected
      // and pinned fall together, so the timeline speaks of one schedule and the button is checked
      // again.
      ChooseOrder(results, 1);  // the widest gap first: the pinned one is row 1
      note();
      Control<TextGrid>(results, "grid")->selectRow(4);
      note();
      // Row 4 in this order is Math on the 10th with Physics on the 5th. The fix leaves Math on
      // the 15th, 10th and 1st, with the selection on the first of them, while the pinned schedule
      // with Physics on the 20th is no longer in the grid.
      RightClickCell(results, 4, 1);  // Physics on 5 January: the pinned one drops out
      if (!FixFromMenu(results)) return;
      note();
      auto* timeline = Control<TimelineWidget>(results, "timeline");
      // Row 0 of the timeline is the selected schedule, so the only pinned one has row 1. A label
      // that is not found gives x = -1, and clicked then stays false.
      const QPoint label = LabelPoint(timeline, 1);
      clicked = label.x() >= 0;
      QTest::mouseClick(timeline, Qt::LeftButton, {}, label);
      note();
    });
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    QCOMPARE(errors.texts, QStringList());
    QCOMPARE(name, QString("Összehasonlítás"));
    // Right of Exportálás…, above CSV…, clear of every other control.
    QCOMPARE(compare.top(), others[1].top());
    QVERIFY(compare.left() > others[1].right());
    QCOMPARE(compare.left(), others[4].left());
    for (const QRect& other : others) QVERIFY(!compare.intersects(other));
    QVERIFY(compare.right() < results.width());
    QVERIFY(clicked);
    const QString first = "2003. január 1., szerda: Math; 2003. január 20., hétfő: Physics";
    // The label number follows the shown order: the same schedule is 2 in found order and 1 by
    // widest gap. Once a fix hides it, a text without a number takes its place. The note in
    // brackets at the end names the subjects whose dates differ from the selected schedule's.
    QCOMPARE(spoken, (QStringList{
                         "2. megoldás (kijelölt, rögzített): " + first,
                         "3. megoldás (kijelölt): 2003. január 5., vasárnap: Physics; 2003. "
                         "január 10., péntek: Math\n2. megoldás (rögzített): " +
                             first + " (eltér: Math, Physics)",
                         "1. megoldás (kijelölt, rögzített): " + first,
                         "4. megoldás (kijelölt): 2003. január 5., vasárnap: Physics; 2003. "
                         "január 10., péntek: Math\n1. megoldás (rögzített): " +
                             first + " (eltér: Math, Physics)",
                         "1. megoldás (kijelölt): 2003. január 5., vasárnap: Physics; 2003. "
                         "január 15., szerda: Math\nA táblázatból kiszűrt megoldás (rögzített): " +
                             first + " (eltér: Math, Physics)",
                         "2003. január 5., vasárnap: Physics; 2003. január 15., szerda: Math",
                     }));
    QCOMPARE(checked, (QList<bool>{true, false, true, false, false, false}));
    QVERIFY(pinnedHeight >= height);
  }

  // Three at most: the fourth is refused with a message that says how to
  // take one off, and the three stay.
  void aFourthPinIsRefusedAndSaysHowToTakeOneOff() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Run run;
    QVERIFY(run.Start());
    QVERIFY(PlanWithTies(run, folder.filePath("out.txt")));
    ResultsWindow& results = run.program.resultsWindow();
    QString message;
    int rows = 0;
    bool checked = true;
    WhenShown(results, [&] {
      for (int row : {1, 2, 3}) PinRow(results, row);
      // Registered only after the first three pins, so it is there for the message the fourth one
      // brings. The box has to be closed from here, as PinRow does not return while it is open.
      WhenModalActive([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
          message = box->text();
          QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        }
      });
      PinRow(results, 4);
      rows = static_cast<int>(Control<TimelineWidget>(results, "timeline")->timeline().rows.size());
      // The click itself would leave a checkable button checked. After the refusal it has to be
      // unchecked again, because row 4 is selected but not pinned.
      checked = Control<QPushButton>(results, "compareButton")->isChecked();
    });
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    QCOMPARE(message, QString("Legfeljebb 3 megoldás rögzíthető az összehasonlításhoz. Előbb "
                              "vegyen le egyet: kattintson a címkéjére az idővonalon, vagy ott "
                              "nyomja meg a Delete billentyűt."));
    QCOMPARE(rows, 4);  // the selected one and the three
    QVERIFY(!checked);
  }

  // From the keyboard: Alt+H pins, so does the button's action for a screen
  // reader; on the focused timeline the context menu (Shift+F10 or the Menu
  // key) lists the pinned ones to take off, and Delete takes off the last.
  void keyboardAndScreenReaderPinAndUnpin() {
    // Pins row 2 with the mnemonic and row 3 through the accessibility interface, then takes them
    // off again with Delete and from the menu. The waits are there because these ways act a moment
    // after the key or call returns; a wait that runs out ends the lambda and leaves spoken too
    // short.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    RecordedErrors errors;
    Run run;
    QVERIFY(run.Start());
    QVERIFY(PlanWithTies(run, folder.filePath("out.txt")));
    ResultsWindow& results = run.program.resultsWindow();
    QStringList spoken, entries, afterMenuKey;
    QString role, help, tabbed;
    bool checkable = false, checkedState = false;
    WhenShown(results, [&] {
      results.activateWindow();
      if (!QTest::qWaitForWindowActive(&results)) return;
      TextGrid* grid = Control<TextGrid>(results, "grid");
      auto* button = Control<QPushButton>(results, "compareButton");
      auto* timeline = Control<TimelineWidget>(results, "timeline");
      grid->setFocus();
      grid->setCurrentIndex(grid->model()->index(1, 0));
      QTest::keyClick(grid, Qt::Key_Down);  // row 2
      // A mnemonic and a screen reader's press click the button a moment later.
      QTest::keyClick(&results, Qt::Key_H, Qt::AltModifier);
      if (!QTest::qWaitFor([button] { return button->isChecked(); }, 1000)) return;
      spoken.append(Spoken(results));
      QTest::keyClick(grid, Qt::Key_Down);  // row 3
      QAccessibleInterface* pin = QAccessible::queryAccessibleInterface(button);
      // Qt hears a checkable button as a check box: pinned or not.
      role = pin->role() == QAccessible::CheckBox ? "CheckBox" : "other";
      pin->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
      if (!QTest::qWaitFor([button] { return button->isChecked(); }, 1000)) return;
      checkable = pin->state().checkable;
      checkedState = pin->state().checked;
      QTest::keyClick(grid, Qt::Key_Down);  // row 4
      spoken.append(Spoken(results));
      button->setFocus();
      QTest::keyClick(button, Qt::Key_Tab);
      // Checks that Tab leads from the button to the timeline, so that the pinned schedules can be
      // reached and taken off without a mouse.
      tabbed = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "";
      help = QAccessible::queryAccessibleInterface(timeline)->text(QAccessible::Help);
      auto* menu = Control<QMenu>(results, "unpinMenu");
      QTest::keyClick(timeline, Qt::Key_F10, Qt::ShiftModifier);
      if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 1000)) return;
      for (QAction* action : menu->actions()) entries.append(action->text());
      QTest::keyClick(menu, Qt::Key_Escape);
      if (!QTest::qWaitFor([menu] { return !menu->isVisible(); }, 1000)) return;
      timeline->setFocus();
      // Delete takes off the schedule pinned last, row 3. The menu opened afterwards lists only
      // row 2.
      QTest::keyClick(timeline, Qt::Key_Delete);
      spoken.append(Spoken(results));
      const QPoint centre = timeline->rect().center();
      QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, centre, timeline->mapToGlobal(centre));
      QApplication::sendEvent(timeline, &menuKey);
      if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 1000)) return;
      for (QAction* action : menu->actions()) afterMenuKey.append(action->text());
      // Down moves to the menu's first entry and Return triggers it. As only one pinned schedule
      // is left, this empties the comparison, and the timeline's text goes back to the bare dates
      // without numbers.
      QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Qt::Key_Return);
      if (!QTest::qWaitFor([menu] { return !menu->isVisible(); }, 1000)) return;
      spoken.append(Spoken(results));
    });
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    QCOMPARE(errors.texts, QStringList());
    const QString second = "2003. január 1., szerda: Math; 2003. január 20., hétfő: Physics";
    const QString third = "2003. január 5., vasárnap: Physics; 2003. január 10., péntek: Math";
    const QString fourth = "2003. január 10., péntek: Math; 2003. január 20., hétfő: Physics";
    // Row 4 has Math on the 10th and Physics on the 20th. Against row 2 only Math differs, against
    // row 3 only Physics, which shows that the differences are worked out for each pinned schedule
    // separately.
    QCOMPARE(spoken,
             (QStringList{
                 "2. megoldás (kijelölt, rögzített): " + second,
                 "4. megoldás (kijelölt): " + fourth + "\n2. megoldás (rögzített): " + second +
                     " (eltér: Math)\n3. megoldás (rögzített): " + third + " (eltér: Physics)",
                 "4. megoldás (kijelölt): " + fourth + "\n2. megoldás (rögzített): " + second +
                     " (eltér: Math)",
                 fourth,
             }));
    QCOMPARE(role, QString("CheckBox"));
    QVERIFY(checkable);
    QVERIFY(checkedState);
    QCOMPARE(tabbed, QString("timeline"));
    QVERIFY(help.contains("Delete"));
    QCOMPARE(entries, (QStringList{"Levétel: 2. megoldás", "Levétel: 3. megoldás"}));
    QCOMPARE(afterMenuKey, QStringList{"Levétel: 2. megoldás"});
  }

  // PDF… puts the timeline above the schedule's table as the window draws
  // it, the pinned schedule's row labelled too.
  void pdfOfAScheduleCarriesTheTimelineAsShown() {
    // Pins row 1 and selects row 6, so the timeline has two labels with different numbers, and
    // both must be found in the text of the PDF.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    RecordedErrors errors;
    Run run;
    QVERIFY(run.Start());
    QVERIFY(PlanWithTies(run, folder.filePath("out.txt")));
    ResultsWindow& results = run.program.resultsWindow();
    WhenShown(results, [&] {
      PinRow(results, 1);
      Control<TextGrid>(results, "grid")->selectRow(6);
      WhenModalActive([&](QWidget* choice) {
        ChooseFile(folder.filePath("schedule.pdf"));
        QTest::mouseClick(Control<QPushButton>(*choice, "okButton"), Qt::LeftButton);
      });
      QTest::mouseClick(Control<QPushButton>(results, "pdfButton"), Qt::LeftButton);
    });
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    QCOMPARE(errors.texts, QStringList());
    const QString text = PdfText(folder.filePath("schedule.pdf"));
    // Split into whole words so that "1." and "6." are matched as labels of their own and not as
    // the end of a longer number such as 2001.
    QStringList words = text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    // The weekday letters are the timeline's alone: the table spells days out.
    for (const char* word : {"6. megoldás", "2003. január", "Szo", "Sze"}) {
      QVERIFY2(text.contains(QString::fromUtf8(word)), word);
    }
    QVERIFY2(words.contains("1.") && words.contains("6."), qPrintable(text));
    // Compares positions in the extracted text: the timeline's weekday letters have to come before
    // the heading of the table's subject column.
    QVERIFY(text.indexOf("Szo") < text.indexOf("Tantárgy"));
  }

  // Checks the selector as a screen reader meets it: its label, name, role and value, its place in
  // the focus order, and that choosing an entry through the interface re-sorts the grid as a click
  // would.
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
      // The relation has to lead to the very label shown beside the box, so the objects are
      // compared and not just the texts.
      const auto labels = selector->relations(QAccessible::Label);
      labelled = !labels.isEmpty() && labels.first().first->object() == label;
      labelShown = label->isVisible() && !label->geometry().intersects(box->geometry());
      labelText = label->text();
      // Focus moves only in the active window.
      results.activateWindow();
      if (!QTest::qWaitForWindowActive(&results)) return;
      box->setFocus();
      // Eleven names but only ten presses of Tab. The last name is the selector again, which
      // proves that the focus goes once round the whole window and comes back.
      for (int i = 0; i < 11 && QApplication::focusWidget(); ++i) {
        tabs.append(QApplication::focusWidget()->objectName());
        if (i < 10) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      }
      QAccessibleInterface* entry =
          FindAccessible(selector->child(0), QString::fromUtf8(ResultsView::kOrderNames[1]),
                         QAccessible::ListItem);
      if (!entry) return;
      // The press is made on the list entry itself, although the list has not been opened. Pending
      // events are handled next, before the selection and the grid are read.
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
    QCOMPARE(tabs,
             (QStringList{"orderSelector", "crowdWindowBox", "grid", "exportButton", "printButton",
                          "pdfButton", "csvButton", "compareButton", "timeline", "okButton",
                          "orderSelector"}));
    QVERIFY(selected);
    // Picked as a click would pick it: the grid shows the widest gap first.
    QCOMPARE(gap, (QStringList{"1/1/03|1/20/03", "1/10/03|1/20/03", "1/15/03|1/5/03",
                               "1/10/03|1/5/03", "1/15/03|1/20/03", "1/1/03|1/5/03"}));
    QVERIFY(gap != found);
  }
};

}  // namespace dorvena::window_tests

// The application object has to exist before the test object and its windows, since Qt widgets
// need one. qExec's result becomes the exit code, zero when all tests pass. The include below
// brings in the meta-object code that moc generates for the class, needed because the class is
// defined in a source file.
int main(int argc, char** argv) {
  dorvena::Application app(argc, argv);
  dorvena::window_tests::ResultsWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "results_window_test.moc"
