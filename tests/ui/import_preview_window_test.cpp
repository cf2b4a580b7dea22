/*
 * Drives the import command of a running main window with synthesized clicks and checks both what
 * the user sees and what becomes of the plan. Each test writes its input into a temporary folder,
 * queues the path with ChooseFile, clicks the menu action and waits. A timer ticking every 10 ms
 * looks at the active modal widget, copies its texts into local variables and answers or closes
 * it; the assertions then run on those copies. The watching timer must therefore be running before
 * the import is clicked. The current folder is noted at the start and put back before the
 * comparisons of the result.
 */
#include "tests/ui/window_test_support.h"

namespace dorvena::window_tests {

class ImportPreviewWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Import dates: the preview lists what comes; Mégse leaves the plan as it
  // was, Ok adds it as one change and the calendar shows the marks.
  void importDatesShowsAPreviewThatCancelsOrApplies() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString dates = folder.filePath("dates.csv");
    {
      // The block ends the QFile's life, which flushes and closes it before the import opens the
      // same path.
      QFile file(dates);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(
          "Tant\xc3\xa1rgy;D\xc3\xa1tum;Terem\r\nMath;2003-01-17 08:00;IB028\r\n"
          "Physics;2003. 01. 20.;QBF15\r\nPhysics;2003-02-30;QBF15\r\n");
    }
    const QString before = QDir::currentPath();
    // Each answer gets a Run of its own, so the round that presses Ok starts from a plan the
    // cancelled round never touched.
    for (const bool ok : {false, true}) {
      Run run;
      QVERIFY(run.Start());
      QVERIFY(run.AddSubjects({"Math"}));
      MainWindow& mainWindow = run.mainWindow;
      QTest::mouseClick(Day(mainWindow, 3), Qt::LeftButton);
      ChooseFile(folder.filePath(ok ? "applied.plan" : "cancelled.plan"));
      // Saving clears the modified flag, so after the import the flag alone tells whether the plan
      // was changed: false after a cancel, true after Ok.
      QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                        Control<QAction>(mainWindow, "saveAction")));
      QVERIFY(FocusBack(mainWindow));
      QVERIFY(!mainWindow.isWindowModified());
      QStringList tree;
      QString column;  // the hidden header's, which a screen reader reads
      QStringList skipped;
      ChooseFile(dates);
      // The preview comes once the file dialog has gone.
      QTimer previewWatch;
      // The timer is declared after the lists this lambda fills, so it is destroyed before them
      // and cannot fire into locals that are gone.
      connect(&previewWatch, &QTimer::timeout, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        if (!preview || preview->objectName() != "importPreviewWindow") return;
        // Stopped before anything is collected, so no later tick can append the same entries again
        // or press a second button.
        previewWatch.stop();
        auto* added = preview->findChild<QTreeWidget*>("addedTree");
        if (added) column = added->headerItem()->text(0);
        // A tree that was not found leaves the list empty, and the comparison below then fails
        // instead of this loop reading through a null pointer.
        for (int i = 0; added && i < added->topLevelItemCount(); ++i) {
          tree.append(added->topLevelItem(i)->text(0));
          for (int j = 0; j < added->topLevelItem(i)->childCount(); ++j)
            tree.append(added->topLevelItem(i)->child(j)->text(0));
        }
        auto* list = preview->findChild<QListWidget*>("skippedList");
        for (int i = 0; list && i < list->count(); ++i) skipped.append(list->item(i)->text());
        QTest::mouseClick(Control<QPushButton>(*preview, ok ? "okButton" : "cancelButton"),
                          Qt::LeftButton);
        // If the click did not close the window, it is closed here; otherwise the modal window
        // would keep the test from going on.
        if (preview->isVisible()) preview->close();
      });
      previewWatch.start(10);
      QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                        Control<QAction>(mainWindow, "importAction")));
      QVERIFY(QTest::qWaitFor([&] { return !skipped.isEmpty(); }));
      QVERIFY(FocusBack(mainWindow));
      QDir::setCurrent(before);
      QCOMPARE(column, QString::fromUtf8("Tantárgyak és dátumok"));
      QCOMPARE(tree, (QStringList{"Math: 1 dátum", "1/17/03", "Physics (új tantárgy): 1 dátum",
                                  "1/20/03"}));
      QCOMPARE(skipped, QStringList{"4. sor: a dátum nem értelmezhető: 2003-02-30"});
      QCOMPARE(Entries(Control<EditableDropDown>(mainWindow, "subjectSelector")),
               ok ? (QStringList{"Math", "Physics"}) : QStringList{"Math"});
      QCOMPARE(mainWindow.isWindowModified(), ok);
      // Day 3 is Math's own mark and stays in both rounds. The 17th is added to Math, the current
      // subject, so its cell changes only after Ok. The 20th goes to Physics, which is not
      // current, so its cell keeps the date either way.
      QCOMPARE(Caption(mainWindow, 3), QString("Vizsga"));
      QCOMPARE(Caption(mainWindow, 17), ok ? QString("Vizsga") : QString("1/17/03"));
      QCOMPARE(Caption(mainWindow, 20), QString("1/20/03"));
    }
  }

  // A file of thousands of broken rows lists the first 1000 and counts the
  // rest; a file that takes long is read under the progress window, whose
  // Stop ends the command with nothing changed.
  void importOfAHugeFileListsTheFirstSkippedLinesAndStopEndsIt() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString broken = folder.filePath("broken.csv");
    QVERIFY(WriteBytes(broken,
                       "Tantárgy,Dátum\nMath,2003-01-17\n" + QByteArray("a,1\n").repeated(5000)));
    // New York's zone looked up for each of 195000 events takes over a second.
    const QString slow = folder.filePath("slow.ics");
    QVERIFY(WriteBytes(slow, "BEGIN:VCALENDAR\r\n" +
                                 QByteArray("BEGIN:VEVENT\r\nSUMMARY:a\r\nDTSTART;TZID=America/"
                                            "New_York:20270601T230000\r\nEND:VEVENT\r\n")
                                     .repeated(195000) +
                                 "END:VCALENDAR\r\n"));
    const QString before = QDir::currentPath();
    RecordedErrors errors;
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math"}));
    MainWindow& mainWindow = run.mainWindow;
    const bool changedBefore = mainWindow.isWindowModified();

    QString skippedLabel;
    QStringList skipped;
    QTimer previewWatch;
    connect(&previewWatch, &QTimer::timeout, [&] {
      QWidget* preview = QApplication::activeModalWidget();
      if (!preview || preview->objectName() != "importPreviewWindow") return;
      previewWatch.stop();
      skippedLabel = Control<QLabel>(*preview, "skippedLabel")->text();
      auto* list = Control<QListWidget>(*preview, "skippedList");
      for (int i = 0; i < list->count(); ++i) skipped.append(list->item(i)->text());
      QTest::mouseClick(Control<QPushButton>(*preview, "cancelButton"), Qt::LeftButton);
    });
    previewWatch.start(10);
    ChooseFile(broken);
    QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                      Control<QAction>(mainWindow, "importAction")));
    QVERIFY(QTest::qWaitFor([&] { return !skipped.isEmpty(); }));
    QVERIFY(FocusBack(mainWindow));
    QCOMPARE(skippedLabel, QString("Kihagyott sorok: 5000"));
    QCOMPARE(skipped.size(), 1001);
    QCOMPARE(skipped.first(), QString::fromUtf8("3. sor: a dátum nem értelmezhető: 1"));
    QCOMPARE(skipped[999], QString::fromUtf8("1002. sor: a dátum nem értelmezhető: 1"));
    QCOMPARE(skipped.last(), QString::fromUtf8("… és még 4000 kihagyott sor"));

    bool previewShown = false;
    bool stopped = false;
    QTimer stopWatch;
    // This watch has two jobs: to press Stop once the progress window is up, and to note a preview
    // that must not come. It keeps running after the click, since a preview could only turn up
    // wrongly later.
    connect(&stopWatch, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal && modal->objectName() == "importPreviewWindow") {
        previewShown = true;
        modal->close();
      }
      auto* progress = qobject_cast<ProgressWindow*>(modal);
      if (!progress || stopped) return;
      stopped = true;
      // Only the 17 characters of the label are compared; what follows them depends on how far the
      // reading has got.
      QCOMPARE(progress->foundText().left(17), QString("Beolvasott sorok:"));
      QTest::mouseClick(progress->stopButton(), Qt::LeftButton);
    });
    stopWatch.start(10);
    ProgressWindowShows progress;
    ChooseFile(slow);
    QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                      Control<QAction>(mainWindow, "importAction")));
    QVERIFY(QTest::qWaitFor([&] { return stopped && !QApplication::activeModalWidget(); }));
    // One more round of events while the watch still runs gives a preview that is already queued
    // the chance to be noticed.
    QCoreApplication::processEvents();
    stopWatch.stop();
    QDir::setCurrent(before);
    QCOMPARE(progress.count, 1);
    QVERIFY(!previewShown);
    QVERIFY2(errors.texts.isEmpty(), qPrintable(errors.texts.join('\n')));
    QCOMPARE(Entries(Control<EditableDropDown>(mainWindow, "subjectSelector")),
             QStringList{"Math"});
    QCOMPARE(mainWindow.isWindowModified(), changedBefore);
  }

  void importOfAFileThatIsNotTextShowsWhyAndChangesNothing() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString photo = folder.filePath("photo.png");
    {
      QFile file(photo);
      QVERIFY(file.open(QIODevice::WriteOnly));
      // The length is given because the bytes contain zeros. Built from the literal alone, the
      // array would end at the first zero, after 8 bytes, and the file would lack the very bytes
      // the message is about.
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
    // The preview is closed if it comes at all, so a wrong import fails at the check of
    // previewShown instead of leaving a modal window open.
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
};

}  // namespace dorvena::window_tests

int main(int argc, char** argv) {
  // Qt needs the application object before the first widget is made, so it is built before the
  // test and destroyed after it. qExec returns the number of failures, which makes the exit code
  // zero only when the tests pass.
  dorvena::Application app(argc, argv);
  dorvena::window_tests::ImportPreviewWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "import_preview_window_test.moc"
