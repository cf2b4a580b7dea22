#include "tests/ui/window_test_support.h"

namespace dorvena::window_tests {

class CheckPlanWindowTest : public QObject {
  Q_OBJECT

 private slots:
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
};

}  // namespace dorvena::window_tests

int main(int argc, char** argv) {
  dorvena::Application app(argc, argv);
  dorvena::window_tests::CheckPlanWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "check_plan_window_test.moc"
