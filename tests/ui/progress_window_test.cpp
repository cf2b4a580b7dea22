/*
 * Drives the main window through Generate on a plan with far too many schedules to finish, and
 * checks what a stopped or failed search leaves behind. A test saves the plan in a temporary
 * folder, loads it and registers handlers for the windows to come, and only then clicks Generate.
 * The handlers run while that click is still being handled: they answer the size question, look at
 * or disturb the running search, and press Stop. They write into locals of the test, which are
 * compared after the click has returned.
 */
#include "search/count_text.h"
#include "tests/ui/window_test_support.h"

namespace dorvena::window_tests {

// The plan of many schedules writes far past 1 GiB, so Generate asks first:
// Yes, noting the question, then `then` for the progress window.
void AgreeToTheOutputThen(std::function<void(QWidget*)> then, QString* question = nullptr) {
  // The second handler is registered from inside the first, after Yes was clicked, so `then` is
  // meant for the window that follows the question. It is registered whatever modal came first, so
  // the handlers passed in check the window's type themselves.
  WhenModalActive([then = std::move(then), question](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box && box->objectName() == "largeOutputBox") {
      if (question) *question = box->text();
      QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    }
    // With a null `then` nothing waits for the progress window and nobody presses Stop, so the
    // search has to end by itself.
    if (then) WhenModalActive(then);
  });
}

class ProgressWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Takes the count in the stop message as the reference and holds the output file, the store, the
  // grid, the note and the counter against it.
  void stopInTheProgressWindowKeepsWhatWasFound() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString output = folder.filePath("out.txt");
    const QString planFile = folder.filePath("many.plan");
    QVERIFY(WriteBytes(planFile, ManySchedulesPlan()));
    // These settings differ from the captions the calendar starts with, so a refresh can be seen:
    // the third of December turns from 12/3/03 into 2003.12.03.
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
    // The starting values here and below are ones the checks reject, so a handler that never ran
    // fails the test.
    bool otherWindowsBlocked = false;
    QString captionDuringTheSearch;
    QString question;
    AgreeToTheOutputThen(
        [&](QWidget* modal) {
          auto* window = qobject_cast<ProgressWindow*>(modal);
          if (!window) return;
          caption = window->windowTitle();
          button = window->stopButton()->text();
          foundText = window->foundText();
          otherWindowsBlocked = QApplication::activeModalWidget() == window &&
                                window->windowModality() == Qt::ApplicationModal;
          // The calendar's refresh waits for the search's end.
          QEvent change(QEvent::LocaleChange);
          // sendEvent delivers before it returns, so the caption read next already shows how the
          // main window took the change in mid-search.
          QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
          captionDuringTheSearch = Caption(mainWindow, 3);
          // Stop comes last, because the readings above are meant to describe a search still
          // running.
          QTest::mouseClick(window->stopButton(), Qt::LeftButton);
        },
        &question);
    ResultsWindow& results = run.program.resultsWindow();
    int rows = -1;
    QByteArray lastRow;
    QString incomplete;
    WhenShown(results, [&] {
      auto* note = Control<QLabel>(results, "incompleteNote");
      // The text is taken only from a visible note; a hidden one leaves the string empty and fails
      // the comparison below.
      if (note->isVisible()) incomplete = note->text();
      QAbstractItemModel* grid = Control<TextGrid>(results, "grid")->model();
      // The grid's row 0 holds the subjects' names, so with 5 schedules rowCount is 6 and the last
      // schedule is at index 5.
      rows = grid->rowCount();
      // The subjects' dates, as the output's line has them.
      for (int column = 0; column < results.resultsModel().subjectColumnCount(); ++column) {
        lastRow += grid->index(rows - 1, column).data().toString().toUtf8() + " ";
      }
    });
    ProgressWindowShows progress;
    QTest::mouseClick(Control<QPushButton>(mainWindow, "generateButton"), Qt::LeftButton);

    // The count is grouped with no-break spaces, and the size in front of it is left unchecked.
    QVERIFY2(question.startsWith(QString::fromUtf8("A kimenet kb. ")) &&
                 question.endsWith(QString::fromUtf8(
                     " GB lesz (2\u00a0176\u00a0782\u00a0336 megoldás). Folytatja?")),
             qPrintable(question));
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
    // The message has plain digits, which the pattern relies on, while the note in the results
    // window groups them; hence GroupedDigits below.
    const qint64 found = stopped.captured(1).toLongLong();
    const QList<QByteArray> lines = CompleteScheduleLines(FileBytes(output));
    QVERIFY(found > 0);
    QCOMPARE(lines.size(), found);
    // Generate counted the same schedules by date, into the store.
    QCOMPARE(run.program.results().dateCounts().schedules(), found);
    QCOMPARE(rows, found + 1);
    QCOMPARE(incomplete,
             QString::fromUtf8("Leállítva: az első %1 megoldás")
                 .arg(QString::fromStdString(GroupedDigits(static_cast<WideCount>(found)))));
    // The last row and the last complete line agree, so the window and the file end at the same
    // schedule.
    QCOMPARE(lastRow, lines.last());
    QCOMPARE(mainWindow.solutionCounter(), found + 1);
    QCOMPARE(Control<EditableDropDown>(mainWindow, "monthSelector")->text(),
             QString("December"));  // no activation step ran
    // The old format during the search and the new one after it show that the refresh was put off,
    // not lost.
    QCOMPARE(captionDuringTheSearch, QString("12/3/03"));
    QCOMPARE(Caption(mainWindow, 3), QString("2003.12.03."));
    QFile::remove(output);
  }

  // A command that reaches the main window while a search runs, by whatever
  // way (a timer, a posted call, one of its own methods), leaves the plan
  // and the controls alone: the search's thread is using them.
  void commandsDuringASearchDoNotRun() {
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
    auto* monthSelector = Control<EditableDropDown>(mainWindow, "monthSelector");
    QVERIFY(PickFromList(monthSelector, 11));
    QString monthDuringTheSearch;
    bool searched = false;
    AgreeToTheOutputThen([&](QWidget* modal) {
      auto* window = qobject_cast<ProgressWindow*>(modal);
      if (!window) return;
      searched = true;
      // Two commands are called directly and one comes from a timer. A NextMonth that ran would
      // leave December, and a New would empty the subject list.
      mainWindow.NextMonth();
      mainWindow.New();
      QTimer::singleShot(0, &mainWindow, [&] { mainWindow.NextMonth(); });
      // Runs the zero timer now, while the search is still on; otherwise it could fire after Stop,
      // when the command is allowed.
      QCoreApplication::processEvents();
      monthDuringTheSearch = monthSelector->text();
      QTest::mouseClick(window->stopButton(), Qt::LeftButton);
    });
    WhenShown(run.program.resultsWindow(), [] {});
    QTest::mouseClick(Control<QPushButton>(mainWindow, "generateButton"), Qt::LeftButton);
    QVERIFY(searched);
    QCOMPARE(monthDuringTheSearch, QString("December"));
    // Checked again after the search, since a command merely put off until its end would show only
    // here.
    QCOMPARE(monthSelector->text(), QString("December"));
    QVERIFY(Control<EditableDropDown>(mainWindow, "subjectSelector")->count() > 0);  // no New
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
    // 4 << 20 is 4,194,304 bytes. It is set after the plan is loaded, so only Generate has to live
    // with it.
    budget.setCeiling(std::size_t{4} << 20);
    AgreeToTheOutputThen(nullptr);
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    // Put back before the checks, because a failing one returns from the method at once.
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
    // The items are looked up before the search, and the check below guards the handler, which
    // uses the pointers without testing them.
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
    AgreeToTheOutputThen([&](QWidget* modal) {
      auto* progress = qobject_cast<ProgressWindow*>(modal);
      if (!progress) return;
      // Made inside the handler, the spy misses the click that started this search, so the one
      // click awaited below is the reader's.
      QSignalSpy clicked(Control<QPushButton>(mainWindow, "generateButton"), &QPushButton::clicked);
      for (QAccessibleInterface* asked : {subjectC, generate, load}) {
        asked->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
      }
      // Undo would take back the click on day 20, which the caption compared at the end would
      // show.
      Control<QAction>(mainWindow, "undoAction")->trigger();
      // The press action's click comes after its animation; then a call
      // posted last comes after every pick and command queued before it.
      QVERIFY(QTest::qWaitFor([&clicked] { return clicked.count() == 1; }, 2000));
      bool delivered = false;
      QMetaObject::invokeMethod(
          &mainWindow, [&delivered] { delivered = true; }, Qt::QueuedConnection);
      QVERIFY(QTest::qWaitFor([&delivered] { return delivered; }, 2000));
      subjectDuring = subjects->itemIndex();
      // A file dialog opened by Load would have become the active modal window in place of the
      // progress window.
      progressStillModal = QApplication::activeModalWidget() == progress;
      QTest::mouseClick(progress->stopButton(), Qt::LeftButton);
    });
    WhenShown(run.program.resultsWindow(), [] {});
    ProgressWindowShows progress;
    QTest::mouseClick(Control<QPushButton>(mainWindow, "generateButton"), Qt::LeftButton);
    // Gives anything still queued its chance to run, so that a command delayed past the search
    // shows up in the checks below.
    QCoreApplication::processEvents();

    QCOMPARE(progress.count, 1);
    QCOMPARE(subjectDuring, 0);
    QVERIFY(progressStillModal);
    QVERIFY(!QApplication::activeModalWidget());  // no file dialog waits
    QCOMPARE(subjects->itemIndex(), 0);
    // The plan counts subjects from 1 and the drop-down from 0, so both lines mean the first
    // subject.
    QCOMPARE(run.program.plan().currentSubject(), 1);
    QCOMPARE(Caption(mainWindow, 20), dayAfterClick);
    QCOMPARE(run.messages.texts.size(), 1);
    const QRegularExpressionMatch stopped =
        QRegularExpression(QString::fromUtf8("^Leállítva: ([0-9]+) megoldást találtam\\.$"))
            .match(run.messages.texts.first());
    QVERIFY2(stopped.hasMatch(), qPrintable(run.messages.texts.first()));
    // A second Generate would have written the output anew, and its lines would no longer match
    // the one message.
    QCOMPARE(CompleteScheduleLines(FileBytes(output)).size(), stopped.captured(1).toLongLong());
    QFile::remove(output);
  }
};

}  // namespace dorvena::window_tests

// Widgets need the application object, so it is built before the test; qExec's result becomes the
// exit code and is not 0 when a test fails.
int main(int argc, char** argv) {
  dorvena::Application app(argc, argv);
  dorvena::window_tests::ProgressWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "progress_window_test.moc"
