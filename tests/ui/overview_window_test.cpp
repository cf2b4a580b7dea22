/*
 * Drives the main, overview and results windows with mouse and key events, and checks that what is
 * done in one shows in the others. A test starts its own Run, usually fills the plan through
 * TwoSubjects, opens the overview from the menu and then reads its cells and chips, both as drawn
 * and as a screen reader hears them. Generate shows its results while the click on its button is
 * still being handled, so whatever has to happen in that window is registered before the click and
 * its findings are compared after it.
 */
#include "ui/overview_window.h"

#include "tests/ui/window_test_support.h"
#include "ui/timeline_widget.h"

namespace dorvena::window_tests {

namespace {

// The overview's cell of this day of the shown month.
OverviewDayCell* CellOf(const OverviewWindow& overview, int day) {
  // The inMonth test picks the right one of two cells: January 2003 is shown from 30 December to 9
  // February, so the days 1 to 9, 30 and 31 each appear twice in the grid.
  for (auto* cell : overview.findChildren<OverviewDayCell*>("overviewDay")) {
    if (cell->day().inMonth && cell->day().day == day) return cell;
  }
  // qFatal ends the whole program, so callers use the result without a null check.
  qFatal("the overview shows no day %d", day);
}

// These are the texts on the chips, so after a Generate they include the count, as in "A 1".
QStringList ChipNames(const OverviewWindow& overview, int day) {
  QStringList names;
  for (OverviewChipButton* chip : CellOf(overview, day)->chips()) names.append(chip->text());
  return names;
}

// Asks the accessibility interface, as a screen reader does, so a name the widget works out for
// itself is covered too.
QString SpokenName(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// A on 13 and 20 January 2003, B on 13 and 15 with two days to prepare.
bool TwoSubjects(Run& run, const QString& output) {
  if (!run.AddSubjectsWritingTo({"A", "B"}, output)) return false;
  MainWindow& mainWindow = run.mainWindow;
  for (int day : {13, 20}) QTest::mouseClick(Day(mainWindow, day), Qt::LeftButton);
  TypeInto(Control<QLineEdit>(mainWindow, "prepDaysBox"), "2");
  // The clicks before this go to A and those after it to B. B stays the current subject on return,
  // and the tests rely on that when they click further days.
  if (!PickFromList(Control<EditableDropDown>(mainWindow, "subjectSelector"), 1)) return false;
  for (int day : {13, 15}) QTest::mouseClick(Day(mainWindow, day), Qt::LeftButton);
  TypeInto(Control<QLineEdit>(mainWindow, "prepDaysBox"), "2");
  return true;
}

// Goes through the menu as a user would. Null means that the menu click failed, the window was not
// found or it never got onto the screen, so callers check the result before using it.
OverviewWindow* OpenOverview(Run& run) {
  if (!ClickMenu(run.mainWindow, Control<QMenu>(run.mainWindow, "viewMenu"),
                 Control<QAction>(run.mainWindow, "overviewAction"))) {
    return nullptr;
  }
  auto* overview = run.mainWindow.findChild<OverviewWindow*>("overviewWindow");
  return overview && QTest::qWaitForWindowExposed(overview) ? overview : nullptr;
}

}  // namespace

// QTest runs each private slot as a test of its own, and each slot builds its own Run and so its
// own plan.
class OverviewWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void showsEverySubjectsDaysAndFollowsThePlan() {
    // Declared before run and therefore destroyed after it, so the folder that the output path
    // points into outlives the program using it.
    QTemporaryDir folder;
    Run run;
    QVERIFY(run.Start());
    QVERIFY(TwoSubjects(run, folder.filePath("out.txt")));
    OverviewWindow* overview = OpenOverview(run);
    QVERIFY(overview);
    QCOMPARE(Control<QAction>(run.mainWindow, "overviewAction")->text(), QString("&Áttekintés"));
    QCOMPARE(Control<QMenu>(run.mainWindow, "viewMenu")->title(), QString("&Nézet"));
    QCOMPARE(overview->windowTitle(), QString("Áttekintés"));
    // A modal overview would block the clicks on the main calendar that follow.
    QVERIFY(!overview->isModal());
    QCOMPARE(Control<QLabel>(*overview, "overviewMonthTitle")->text(), QString("2003. január"));
    QStringList weekdays;
    for (auto* label : overview->findChildren<QLabel*>("overviewWeekday"))
      weekdays.append(label->text());
    QCOMPARE(weekdays.join(' '), QString("H K Sze Cs P Szo V"));
    QCOMPARE(ChipNames(*overview, 13), (QStringList{"A", "B"}));
    QCOMPARE(ChipNames(*overview, 15), QStringList{"B"});
    QCOMPARE(SpokenName(CellOf(*overview, 13)), QString("2003. január 13., hétfő: A, B"));
    // A day that no subject offers is spoken as its date alone.
    QCOMPARE(SpokenName(CellOf(*overview, 14)), QString("2003. január 14., kedd"));
    // 13 January 2003 is a Monday: the weeks begin there, the 11th and 12th
    // are their weekend.
    QVERIFY(CellOf(*overview, 11)->day().weekend && CellOf(*overview, 12)->day().weekend);
    QVERIFY(!CellOf(*overview, 13)->day().weekend);
    QCOMPARE(Control<QLabel>(*overview, "overviewLegend")->accessibleDescription(),
             QString("A, B"));

    // A mark on the main calendar, not yet committed, shows at once; so does
    // an unmark, and the overview keeps its month.
    QTest::mouseClick(Day(run.mainWindow, 14), Qt::LeftButton);
    // B is still the current subject, so a click on the main calendar marks or unmarks a day of B.
    QCOMPARE(ChipNames(*overview, 14), QStringList{"B"});
    QTest::mouseClick(Day(run.mainWindow, 15), Qt::LeftButton);
    QCOMPARE(ChipNames(*overview, 15), QStringList());
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "nextMonthButton"), Qt::LeftButton);
    // Only the main window moved on to February; the two windows keep their months apart.
    QCOMPARE(overview->shown().month, 1);
    // Undo follows too.
    QVERIFY(ClickMenu(run.mainWindow, Control<QMenu>(run.mainWindow, "editMenu"),
                      Control<QAction>(run.mainWindow, "undoAction")));
    // What comes back is the 15th, unmarked before the month was turned: turning the month did not
    // take the place of the last step to undo.
    QCOMPARE(ChipNames(*overview, 15), QStringList{"B"});
  }

  void aChipShowsItsSubjectAndMonthInTheMainWindow() {
    QTemporaryDir folder;
    Run run;
    QVERIFY(run.Start());
    QVERIFY(TwoSubjects(run, folder.filePath("out.txt")));
    OverviewWindow* overview = OpenOverview(run);
    QVERIFY(overview);
    // Away from January first, on B.
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "nextMonthButton"), Qt::LeftButton);
    // Going to February and back fills the cells twice more, so the chip clicked next is one shown
    // after a change of month.
    QTest::mouseClick(Control<QPushButton>(*overview, "overviewNextMonthButton"), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(*overview, "overviewPreviousMonthButton"),
                      Qt::LeftButton);
    // Only A offers the 20th, so the front chip is A's, while B is current in the main window.
    QTest::mouseClick(CellOf(*overview, 20)->chips().front(), Qt::LeftButton);
    auto* subjects = Control<EditableDropDown>(run.mainWindow, "subjectSelector");
    QCOMPARE(subjects->itemIndex(), 0);
    QCOMPARE(Control<EditableDropDown>(run.mainWindow, "monthSelector")->itemIndex(), 0);
    QCOMPARE(Caption(run.mainWindow, 20), QString("Vizsga"));
    // The switch stored B's days as a switch by hand does.
    QCOMPARE(run.program.plan().prepDays(2), 2);
    QCOMPARE(ChipNames(*overview, 15), QStringList{"B"});
  }

  void theArrowsMoveFromDayToDayAndEnterPicksAChip() {
    QTemporaryDir folder;
    Run run;
    QVERIFY(run.Start());
    QVERIFY(TwoSubjects(run, folder.filePath("out.txt")));
    OverviewWindow* overview = OpenOverview(run);
    QVERIFY(overview);
    // Key presses below go to the application's focus widget, which exists only while one of its
    // windows is active.
    overview->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(overview));
    // Tab: the month buttons, then one day, the first of the month.
    auto* previous = Control<QPushButton>(*overview, "overviewPreviousMonthButton");
    // The first Tab leads to the next-month button and the second into the grid, which takes a
    // single place in the tab order; from there the arrows do the moving.
    previous->setFocus();
    QTest::keyClick(previous, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), CellOf(*overview, 1));
    QCOMPARE(SpokenName(QApplication::focusWidget()), QString("2003. január 1., szerda"));
    // The focus widget is looked up at each press, because an arrow moves the focus to another
    // cell.
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    // From the 1st: right to 2, down a week to 9, down to 16, left to 15.
    press(Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), CellOf(*overview, 2));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), CellOf(*overview, 15));
    // One chip: Enter shows it.
    press(Qt::Key_Return);
    QCOMPARE(Control<EditableDropDown>(run.mainWindow, "subjectSelector")->itemIndex(), 1);
    // The overview has to be the active window again before its cells can take keys, since the
    // pick went to the main window.
    overview->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(overview));
    CellOf(*overview, 15)->setFocus();
    // Past the first of the month into December 2002, and back.
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    // Two weeks up from the 15th is the 1st, so one more step left leaves the month. The overview
    // turns to December and the focus lands on the 31st as a day of that month, not on the grey
    // cell in January's grid.
    press(Qt::Key_Left);
    QCOMPARE(overview->shown().month, 12);
    QCOMPARE(SpokenName(QApplication::focusWidget()), QString("2002. december 31., kedd"));
    press(Qt::Key_Right);
    QCOMPARE(overview->shown().month, 1);
    QCOMPARE(QApplication::focusWidget(), CellOf(*overview, 1));
    // Two chips: a menu asks which, its entries as a reader hears them.
    CellOf(*overview, 13)->setFocus();
    press(Qt::Key_Return);
    QMenu* menu = nullptr;
    // The menu is waited for with the event loop running, since it need not be open when the key
    // press returns. menu keeps the pointer found last, for use after the wait.
    QVERIFY(QTest::qWaitFor([&] {
      menu = overview->findChild<QMenu*>("overviewChipMenu");
      return menu && menu->isVisible();
    }));
    QStringList entries;
    for (QAction* action : menu->actions()) entries.append(action->text());
    QCOMPARE(entries, (QStringList{"A", "B"}));
    // No entry is chosen when the menu opens, so the first Down lands on A. B was current until
    // now, so item 0 shows that the pick took effect.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_COMPARE(Control<EditableDropDown>(run.mainWindow, "subjectSelector")->itemIndex(), 0);
  }

  void todayIsMarkedWhereverTheClockSays() {
    Run run;
    QVERIFY(run.Start());
    OverviewWindow* overview = OpenOverview(run);
    QVERIFY(overview);
    // Without a date in the plan it opens at today's month.
    overview->setToday([] { return EncodeDate(2031, 5, 7); });
    overview->Open();
    QCOMPARE(Control<QLabel>(*overview, "overviewMonthTitle")->text(), QString("2031. május"));
    QVERIFY(CellOf(*overview, 7)->day().today);
    QCOMPARE(SpokenName(CellOf(*overview, 7)), QString("2031. május 7., szerda, ma"));
    QVERIFY(!CellOf(*overview, 8)->day().today);
  }

  void aGenerateThatEndedCountsTheSchedulesOfEachChip() {
    QTemporaryDir folder;
    Run run;
    QVERIFY(run.Start());
    QVERIFY(TwoSubjects(run, folder.filePath("out.txt")));
    OverviewWindow* overview = OpenOverview(run);
    QVERIFY(overview);
    QCOMPARE(ChipNames(*overview, 13), (QStringList{"A", "B"}));
    // Registered before the click, which does not return until the results window has closed.
    // There is nothing to do in it here, hence the empty handler.
    WhenShown(run.program.resultsWindow(), [] {});
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    // A 13 with B 15, A 20 with B 13, A 20 with B 15.
    QCOMPARE(ChipNames(*overview, 13), (QStringList{"A 1", "B 1"}));
    QCOMPARE(ChipNames(*overview, 15), QStringList{"B 2"});
    QCOMPARE(ChipNames(*overview, 20), QStringList{"A 2"});
    QCOMPARE(SpokenName(CellOf(*overview, 13)),
             QString("2003. január 13., hétfő: A (1 megoldás), B (1 megoldás)"));
    QCOMPARE(SpokenName(CellOf(*overview, 15)->chips().front()), QString("B (2 megoldás)"));
    // The note belongs to counts from a stopped run; this one ran to its end.
    QVERIFY(!Control<QLabel>(*overview, "overviewCountNote")->isVisible());
    // A day marked since has no count, and the counts come when the window
    // opens again.
    QTest::mouseClick(Day(run.mainWindow, 27), Qt::LeftButton);
    QCOMPARE(ChipNames(*overview, 27), QStringList{"B"});
    // Closing only hides the window: the pointer from the first opening is used again below.
    overview->close();
    QVERIFY(OpenOverview(run));
    QCOMPARE(ChipNames(*overview, 15), QStringList{"B 2"});
    // Six days for B: A 13 with B 27, A 20 with B 13 or 27; no schedule
    // takes B on the 15th, which is struck through.
    TypeInto(Control<QLineEdit>(run.mainWindow, "prepDaysBox"), "6");
    WhenShown(run.program.resultsWindow(), [] {});
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    QCOMPARE(ChipNames(*overview, 15), QStringList{"B 0"});
    QVERIFY(CellOf(*overview, 15)->chips().front()->chip().struck);
    QCOMPARE(ChipNames(*overview, 27), QStringList{"B 2"});
    // The remaining days are each taken by at least one of the three schedules: 13 by A and by B,
    // 20 by A, 27 by B.
    for (int day : {13, 20, 27}) {
      for (OverviewChipButton* chip : CellOf(*overview, day)->chips())
        QVERIFY(!chip->chip().struck);
    }
  }

  void aStoppedGenerateSaysHowManySchedulesItCounted() {
    QTemporaryDir folder;
    const QString planFile = folder.filePath("many.plan");
    QVERIFY(WriteBytes(planFile, ManySchedulesPlan()));
    Run run;
    QVERIFY(run.Start());
    // No subjects are added here, only the output path is set; the subjects come with the plan
    // loaded next.
    QVERIFY(run.AddSubjectsWritingTo({}, folder.filePath("out.txt")));
    QVERIFY(run.Load(planFile));
    OverviewWindow* overview = OpenOverview(run);
    QVERIFY(overview);
    // The output would pass 1 GiB: yes to the question, then Leállítás.
    WhenModalActive([](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (box && box->objectName() == "largeOutputBox")
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
      // The second wait starts only after the question has been answered, so the question box
      // cannot be mistaken for the progress window.
      WhenModalActive([](QWidget* progress) {
        if (auto* window = qobject_cast<ProgressWindow*>(progress))
          QTest::mouseClick(window->stopButton(), Qt::LeftButton);
      });
    });
    int rows = 0;
    ResultsWindow& results = run.program.resultsWindow();
    // The grid is read while the results window is open. rows starts at 0, so the check after the
    // click also fails if the window never came up.
    WhenShown(results, [&] { rows = Control<TextGrid>(results, "grid")->model()->rowCount(); });
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    QVERIFY(rows > 1);
    auto* note = Control<QLabel>(*overview, "overviewCountNote");
    QVERIFY(note->isVisible());
    // One row of the grid is the heading, so rows - 1 is the number of schedules found before the
    // stop, and the note has to name the same number.
    QCOMPARE(note->text(), QString("az első %1 megoldás alapján").arg(rows - 1));
    // None struck: a later schedule may still take any day.
    for (auto* cell : overview->findChildren<OverviewDayCell*>("overviewDay")) {
      for (OverviewChipButton* chip : cell->chips()) QVERIFY(!chip->chip().struck);
    }
  }

  void theTimelineDescribesTheSelectedSchedule() {
    QTemporaryDir folder;
    Run run;
    QVERIFY(run.Start());
    QVERIFY(TwoSubjects(run, folder.filePath("out.txt")));
    ResultsWindow& results = run.program.resultsWindow();
    QString name, first, second, tip;
    int days = 0;
    // The handler only copies values out. A failed QCOMPARE returns from the function it stands
    // in, which here would be the handler and not the test, so the comparing waits until the click
    // is over.
    WhenShown(results, [&] {
      auto* timeline = Control<TimelineWidget>(results, "timeline");
      QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(timeline);
      name = spoken->text(QAccessible::Name);
      first = spoken->text(QAccessible::Description);
      // Row 0 is the heading, so row 2 is the second schedule: A on the 20th, B on the 13th. The
      // description is asked for again because it follows the selection.
      Control<TextGrid>(results, "grid")->selectRow(2);
      second = spoken->text(QAccessible::Description);
      days = static_cast<int>(timeline->timeline().days.size());
      tip = QString::fromStdString(timeline->timeline().toolTips[0]);
    });
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    QCOMPARE(name, QString("Idővonal"));
    // Without a selection the first schedule: A on the 13th, B on the 15th.
    QCOMPARE(first, QString("2003. január 13., hétfő: A; 2003. január 15., szerda: B"));
    QCOMPARE(second, QString("2003. január 13., hétfő: B; 2003. január 20., hétfő: A"));
    // From B's first preparation day, the 11th, to the 20th.
    QCOMPARE(days, 10);
    QCOMPARE(tip, QString("2003. január 11., szombat: felkészülés: B"));
  }

  void theResultsWindowsSelectionIsOutlined() {
    QTemporaryDir folder;
    Run run;
    QVERIFY(run.Start());
    QVERIFY(TwoSubjects(run, folder.filePath("out.txt")));
    OverviewWindow* overview = OpenOverview(run);
    QVERIFY(overview);
    // Takes the subject's bare name and not the chip's text, which carries a count after Generate
    // and would read "A 2" for the 20th.
    const auto outlined = [&] {
      QStringList found;
      for (auto* cell : overview->findChildren<OverviewDayCell*>("overviewDay")) {
        for (OverviewChipButton* chip : cell->chips()) {
          if (chip->chip().outlined)
            found.append(QString("%1 %2")
                             .arg(QString::fromStdString(chip->chip().name))
                             .arg(cell->day().day));
        }
      }
      // Sorted by text, so the order of the cells does not matter: "A 20" comes before "B 13"
      // although the 13th is the earlier day.
      found.sort();
      return found;
    };
    ResultsWindow& results = run.program.resultsWindow();
    QStringList first, second, spoken;
    WhenShown(results, [&] {
      // No row has been selected yet, and the first schedule is outlined already.
      first = outlined();
      TextGrid* grid = Control<TextGrid>(results, "grid");
      grid->selectRow(2);
      second = outlined();
      // A and B share the 13th, but in the second schedule only B sits there, so only B is spoken
      // as selected.
      spoken.append(SpokenName(CellOf(*overview, 13)));
    });
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    // Schedules: A 13 with B 15, A 20 with B 13, A 20 with B 15.
    QCOMPARE(first, (QStringList{"A 13", "B 15"}));
    QCOMPARE(second, (QStringList{"A 20", "B 13"}));
    QCOMPARE(spoken,
             QStringList{"2003. január 13., hétfő: A (1 megoldás), B (1 megoldás, kijelölt)"});
    // The outline lasts as long as the results window is open; once the click has returned, no
    // chip keeps it.
    QCOMPARE(outlined(), QStringList());
  }
};

}  // namespace dorvena::window_tests

int main(int argc, char** argv) {
  // Widgets need the application object, so it is made before the tests run. qExec returns the
  // number of failed tests, which makes the exit code zero only when all passed.
  dorvena::Application app(argc, argv);
  dorvena::window_tests::OverviewWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "overview_window_test.moc"
