/*
 * Drives the plan check through the real windows, from entering two conflicting subjects to
 * reading, applying or dismissing the offered changes. Each test starts its own Run, brings it to
 * the blocked state and hands WhenModalActive a callback before opening the check from the menu.
 * The callback acts inside the modal window and stores what it saw in local variables; the test
 * then waits for those or for the window to close. Only after that does it compare the plan and
 * the main window.
 */
#include "tests/ui/window_test_support.h"

namespace dorvena::window_tests {

class CheckPlanWindowTest : public QObject {
  Q_OBJECT

  // Matek on 1 January 2003, Fizika on 4 January with 7 days, the latter
  // still unstored: the blocking pair the window explains.
  static bool StartBlocked(Run& run) {
    // A false return means that the setup itself failed, so callers wrap it in QVERIFY.
    if (!run.Start() || !run.AddSubjects({"Matek", "Fizika"})) return false;
    MainWindow& mainWindow = run.mainWindow;
    QTest::mouseClick(Day(mainWindow, 1), Qt::LeftButton);
    // List rows count from 0 and the plan's subjects from 1: row 1 is Fizika, subject 2 in the
    // plan.
    if (!PickFromList(Control<EditableDropDown>(mainWindow, "subjectSelector"), 1)) return false;
    QTest::mouseClick(Day(mainWindow, 4), Qt::LeftButton);
    TypeInto(Control<QLineEdit>(mainWindow, "prepDaysBox"), "7");
    return true;
  }

  // Opens the check as a user would, through the options menu. A callback for the modal window
  // must be set beforehand.
  static bool OpenCheckPlan(MainWindow& mainWindow) {
    return ClickMenu(mainWindow, Control<QMenu>(mainWindow, "optionsMenu"),
                     Control<QAction>(mainWindow, "checkPlanAction"));
  }

 private slots:
  void checkPlanCommitsTheSubjectThenOffersChangesAndTheReason() {
    Run run;
    QVERIFY(StartBlocked(run));
    MainWindow& mainWindow = run.mainWindow;
    QString title, summary, reason;
    QStringList offers;
    WhenModalActive([&](QWidget* modal) {
      auto* check = static_cast<CheckPlanWindow*>(modal);
      title = check->windowTitle();
      summary = Control<QLabel>(*check, "summaryLabel")->text();
      // Offers are numbered from 1 and the loop ends at the first number without a label, so the
      // comparison below also catches a missing or extra offer.
      for (int i = 1; check->findChild<QLabel*>(QString("offerText%1").arg(i)); ++i) {
        offers << Control<QLabel>(*check, QString("offerText%1").arg(i).toUtf8())->text();
        QCOMPARE(Control<QPushButton>(*check, QString("applyButton%1").arg(i).toUtf8())->text(),
                 QString("Alkalmazás"));
      }
      reason = Control<QPlainTextEdit>(*check, "diagnosisText")->toPlainText();
      QVERIFY(Control<QPlainTextEdit>(*check, "diagnosisText")->isReadOnly());
      QTest::mouseClick(Control<QPushButton>(*check, "okButton"), Qt::LeftButton);
    });
    QVERIFY(OpenCheckPlan(mainWindow));
    // The callback fills reason after the title, summary and offers, so once it has text the
    // others are set too.
    QVERIFY(QTest::qWaitFor([&] { return !reason.isEmpty(); }));
    QCOMPARE(title, QString("Terv ellenőrzése"));
    QCOMPARE(summary, QString("Ezek közül bármelyik változtatás egymagában megoldást ad:"));
    // Fizika needs 7 days but is only 3 from Matek. Each offered date lies exactly 7 days from the
    // other exam: Matek on 4 January - 7 = 28 December or 4 + 7 = 11 January, Fizika on 1 + 7 = 8
    // January or 1 January - 7 = 25 December. The third offer lowers the 7 to the 3 days there
    // are.
    QCOMPARE(offers,
             (QStringList{"1. „Matek”: új nap kijelölése: 12/28/02 vagy bármelyik korábbi nap.",
                          "2. „Matek”: új nap kijelölése: 1/11/03 vagy bármelyik későbbi nap.",
                          "3. „Fizika”: legfeljebb 3 nap felkészülési idő 7 helyett.",
                          "4. „Fizika”: új nap kijelölése: 1/8/03 vagy bármelyik későbbi nap.",
                          "5. „Fizika”: új nap kijelölése: 12/25/02 vagy bármelyik korábbi nap."}));
    QCOMPARE(reason, QString("Miért nincs megoldás:\n\n„Matek” és „Fizika”: a napjaik legfeljebb 3 "
                             "nap távolságra vannak egymástól, „Fizika” felkészülési ideje "
                             "viszont 7 nap."));
    // The date and the 7 days that were only entered in the main window are now in the plan,
    // because the check has to work on what is shown.
    QCOMPARE(run.program.plan().candidateCount(2), 1);
    QCOMPARE(run.program.plan().prepDays(2), 7);
    QVERIFY(!run.program.checkPlanWindow().isVisible());
    // Ok applies nothing.
    QCOMPARE(run.program.plan().candidateCount(1), 1);
  }

  // Alkalmazás makes its change as one step, shows its subject and month and
  // leaves the plan changed; undo takes it back.
  void applyMakesTheChangeAsOneStep() {
    Run run;
    QVERIFY(StartBlocked(run));
    MainWindow& mainWindow = run.mainWindow;
    // Goes back to Matek so that applying an offer for Fizika has to switch the subject.
    QVERIFY(PickFromList(Control<EditableDropDown>(mainWindow, "subjectSelector"), 0));
    bool pressed = false;
    WhenModalActive([&](QWidget* modal) {
      // The fourth offer is Fizika's new date, 8 January.
      QTest::mouseClick(Control<QPushButton>(*modal, "applyButton4"), Qt::LeftButton);
      pressed = true;
    });
    QVERIFY(OpenCheckPlan(mainWindow));
    QVERIFY(QTest::qWaitFor([&] { return pressed && !run.program.checkPlanWindow().isVisible(); }));
    QVERIFY(QTest::qWaitFor([&] { return run.program.plan().currentSubject() == 2; }));
    // The new day joins 4 January instead of replacing it, so the subject now has two candidates.
    QCOMPARE(run.program.plan().workDates(),
             (std::vector<DaySerial>{EncodeDate(2003, 1, 4), EncodeDate(2003, 1, 8)}));
    QCOMPARE(Control<EditableDropDown>(mainWindow, "subjectSelector")->text(), QString("Fizika"));
    QCOMPARE(Control<EditableDropDown>(mainWindow, "monthSelector")->text(), QString("January"));
    QCOMPARE(Caption(mainWindow, 8), QString("Vizsga"));
    QVERIFY(mainWindow.isWindowModified());
    QVERIFY(Control<QAction>(mainWindow, "undoAction")->text().contains("Javaslat alkalmazása"));

    // With 8 January available, Fizika can be 7 days after Matek, so a second check finds a
    // solution.
    QString afterwards;
    WhenModalActive([&](QWidget* modal) {
      afterwards = Control<QLabel>(*modal, "summaryLabel")->text();
      QTest::keyClick(modal, Qt::Key_Escape);
    });
    QVERIFY(OpenCheckPlan(mainWindow));
    QVERIFY(QTest::qWaitFor([&] { return !afterwards.isEmpty(); }));
    QCOMPARE(afterwards, QString("A feladatnak van megoldása."));
    QVERIFY(QTest::qWaitFor([&] { return !run.program.checkPlanWindow().isVisible(); }));

    // A single undo must take the whole change back: 8 January goes, 4 January stays and the
    // button shows its date again.
    Control<QAction>(mainWindow, "undoAction")->trigger();
    QVERIFY(QTest::qWaitFor([&] { return run.program.plan().candidateCount(2) == 1; }));
    QCOMPARE(run.program.plan().candidateDates(2), std::vector<DaySerial>{EncodeDate(2003, 1, 4)});
    QCOMPARE(Caption(mainWindow, 8), QString("1/8/03"));
  }

  // Enter closes the window as Ok does, applying nothing, as does Escape.
  void enterAndEscapeClose() {
    // Every key gets a fresh Run, so the second pass does not depend on how the first one ended.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
      Run run;
      QVERIFY(StartBlocked(run));
      MainWindow& mainWindow = run.mainWindow;
      bool closed = false;
      WhenModalActive([&](QWidget* modal) {
        QTest::keyClick(modal, key);
        // Read right after the key press, inside the callback, so that a window closed later by
        // something else does not count.
        closed = !modal->isVisible();
      });
      QVERIFY(OpenCheckPlan(mainWindow));
      QVERIFY(QTest::qWaitFor([&] { return !run.program.checkPlanWindow().isVisible(); }));
      QVERIFY2(closed, "closed by the key itself");
      QCOMPARE(run.program.plan().candidateCount(1), 1);
      QCOMPARE(run.program.plan().prepDays(2), 7);
    }
  }
};

}  // namespace dorvena::window_tests

// The application object comes first because widgets cannot be created without one, and being
// declared before the test it is also destroyed after it.
int main(int argc, char** argv) {
  dorvena::Application app(argc, argv);
  dorvena::window_tests::CheckPlanWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "check_plan_window_test.moc"
