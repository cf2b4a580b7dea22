/*
 * Drives the settings window of a running program through its own controls and checks what arrives
 * in the main window and the plan. A test makes its own Run, starts it, opens the settings, enters
 * names below the header line of namesBox, then leaves by Ok, Cancel, Escape or the close box.
 * While the settings are open the main window is hidden and disabled, and closing them swaps the
 * two back. Texts of message boxes gather in run.messages, so an accepted close is one that leaves
 * that list empty.
 */
#include "tests/ui/window_test_support.h"

namespace dorvena::window_tests {

class SettingsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Two rounds on one Run: the first leaves by Ok, the second by Cancel. The second shows that
  // Cancel here keeps the typed names too, as the list grows from two subjects to three.
  void settingsTakeTurnsWithTheMainWindow() {
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.OpenSettings());
    QVERIFY(run.settings.isVisible() && run.settings.isEnabled());
    QVERIFY(!run.mainWindow.isVisible() && !run.mainWindow.isEnabled());
    // A freshly opened box holds one line, the header. Names count from the second line on.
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
    // Subjects are numbered from 1 in the plan, while the drop-down's entries below are picked
    // from 0: Math is subject 1 and entry 0.
    QCOMPARE(run.program.plan().currentSubject(), 1);
    QCOMPARE(run.mainWindow.outputFileName(), std::string("plan.txt"));
    QVERIFY(run.messages.texts.isEmpty());

    // The next activation keeps the marks and days of Physics, the subject
    // current when the settings were opened, and shows Math's days.
    QVERIFY(PickFromList(Control<EditableDropDown>(run.mainWindow, "subjectSelector"), 1));
    // Physics, entry 1, is current here, so the marked day 3 and the 9 preparation days belong to
    // it and not to Math.
    QTest::mouseClick(Day(run.mainWindow, 3), Qt::LeftButton);
    TypeInto(Control<QLineEdit>(run.mainWindow, "prepDaysBox"), "9");
    QVERIFY(run.OpenSettings());
    // The names typed in the first round are gone from the box, since they are subjects by now;
    // the file name stays.
    QCOMPARE(Control<LinesMemo>(run.settings, "namesBox")->lines(),
             QStringList{QString::fromUtf8("Tantárgynevek/Subjects")});
    QCOMPARE(Control<QLineEdit>(run.settings, "fileNameBox")->text(), QString("plan.txt"));
    TypeNames(run.settings, {"Chemistry"});
    QVERIFY(run.Press(Control<QPushButton>(run.settings, "cancelButton")));
    QCOMPARE(Entries(Control<EditableDropDown>(run.mainWindow, "subjectSelector")),
             (QStringList{"Math", "Physics", "Chemistry"}));
    // Reopening the settings made Math current again, though Physics was when they were opened.
    QCOMPARE(run.program.plan().currentSubject(), 1);
    // Math's own 7 days show, not the 9 typed for Physics: the box was stored before the subject
    // changed.
    QCOMPARE(Control<QLineEdit>(run.mainWindow, "prepDaysBox")->text(), QString("7"));
    // A day without a mark shows its date, a marked one "Vizsga". Math has no mark on day 3.
    QCOMPARE(Caption(run.mainWindow, 3), QString("1/3/03"));
    // Going back to Physics proves that its mark and its 9 days were kept and not just cleared
    // from view.
    QVERIFY(PickFromList(Control<EditableDropDown>(run.mainWindow, "subjectSelector"), 1));
    QCOMPARE(Caption(run.mainWindow, 3), QString("Vizsga"));
    QCOMPARE(Control<QLineEdit>(run.mainWindow, "prepDaysBox")->text(), QString("9"));
  }

  // Of these rows one is refused: Ok with the placeholder still in the box. Cancel and Escape
  // replace the placeholder with "dorvena.txt", and an empty name passes Ok and stays empty.
  void settingsCloseWaysAndTheirChecks_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("outputFile");
    // The last column is not read for this row, as the refused branch returns before the output
    // file is compared.
    QTest::newRow("Ok with the placeholder is refused") << "output.filename"
                                                        << "ok" << true << "";
    QTest::newRow("Cancel with the placeholder") << "output.filename"
                                                 << "cancel" << false << "dorvena.txt";
    QTest::newRow("close box with a name") << "out.txt"
                                           << "close box" << false << "out.txt";
    QTest::newRow("Ok with an empty name") << ""
                                           << "ok" << false << "";
    QTest::newRow("Escape is Cancel") << "output.filename"
                                      << "escape" << false << "dorvena.txt";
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
    // The text now ends in a line break, yet lines() still gives 3: the header and two names.
    QTest::keyClick(Control<LinesMemo>(run.settings, "namesBox"),
                    Qt::Key_Return);  // no third, empty subject
    Control<QLineEdit>(run.settings, "fileNameBox")->setText(fileName);
    if (how == "ok")
      QTest::mouseClick(Control<QPushButton>(run.settings, "okButton"), Qt::LeftButton);
    if (how == "cancel")
      QTest::mouseClick(Control<QPushButton>(run.settings, "cancelButton"), Qt::LeftButton);
    if (how == "close box") run.settings.close();
    // The key goes to the multi-line names box, so the row passes if Escape pressed while typing
    // still closes the window.
    if (how == "escape")
      QTest::keyClick(Control<LinesMemo>(run.settings, "namesBox"), Qt::Key_Escape);
    if (refused) {
      QCOMPARE(run.messages.texts, QStringList{"Please write output filename!"});
      // The settings window stands at 0,0, so a box centred on it would be far off. The sum of
      // both distances must stay below 60: 30 across and 20 down passes, 40 and 30 does not. With
      // no centre recorded, value(0) gives the point 0,0 and the check fails without reading past
      // the list's end.
      QVERIFY2((run.messages.centres.value(0) - ScreenCentre()).manhattanLength() < 60,
               "the box is centred on the screen, not on its window");
      QVERIFY(run.settings.isVisible());
      QVERIFY(FocusBack(run.settings));
      // The message box closing is no new activation: the lines are intact.
      QCOMPARE(Control<LinesMemo>(run.settings, "namesBox")->lines().size(), 3);
      return;
    }
    // Activation comes through the event loop, so it is waited for before the main window is read.
    QVERIFY(QTest::qWaitForWindowActive(&run.mainWindow));
    QVERIFY(run.messages.texts.isEmpty());
    QCOMPARE(Entries(Control<EditableDropDown>(run.mainWindow, "subjectSelector")),
             (QStringList{"Math", "Physics"}));
    QCOMPARE(QString::fromStdString(run.mainWindow.outputFileName()), outputFile);
  }

  // Ok refuses a name the list holds, or one typed twice, and the window stays
  // with what was typed; once the name is put right, Ok adds the rest.
  void okRefusesANameTheListHolds() {
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math"}));
    // Looked up once, because the same settings window object is opened again in each round.
    auto* names = Control<LinesMemo>(run.settings, "namesBox");
    // The first pair clashes with Math, already in the list; the second clashes within the typed
    // lines. In both the last name is the one refused.
    for (const QStringList& typed : {QStringList{"Physics", "Math"}, QStringList{"Art", "Art"}}) {
      QVERIFY(run.OpenSettings());
      TypeNames(run.settings, typed);
      QTest::mouseClick(Control<QPushButton>(run.settings, "okButton"), Qt::LeftButton);
      QCOMPARE(run.messages.texts,
               QStringList{QString::fromUtf8("Ez a tantárgy már szerepel: ") + typed.last()});
      // Cleared so that the next round's comparison finds its own message alone.
      run.messages.texts.clear();
      QVERIFY(run.settings.isVisible());
      QVERIFY(FocusBack(run.settings));
      QCOMPARE(names->lines().size(), 3);
      // The last name typed becomes another.
      QTest::keyClick(names, Qt::Key_End, Qt::ControlModifier);
      // "Math" loses its last letter and gains a 2, giving "Mat2"; "Art" becomes "Ar2" the same
      // way.
      QTest::keyClick(names, Qt::Key_Backspace);
      QTest::keyClicks(names, "2");
      QVERIFY(run.Press(Control<QPushButton>(run.settings, "okButton")));
    }
    // Physics and Art stand here once each, so the refused Ok had added nothing before it stopped
    // at the clash.
    QCOMPARE(Entries(Control<EditableDropDown>(run.mainWindow, "subjectSelector")),
             (QStringList{"Math", "Physics", "Mat2", "Art", "Ar2"}));
  }

  void browseChangesTheNameOnlyWhenAFileIsChosen() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString chosen = folder.filePath("schedules.txt");
    // Choosing a file moves the process to that file's folder, so the folder to return to is noted
    // first.
    const QString before = QDir::currentPath();
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.OpenSettings());
    TypeNames(run.settings, {"Math"});
    TypeInto(Control<QLineEdit>(run.settings, "fileNameBox"), "typed.txt");

    // The handler is set before the click, since it has to act while the modal dialog is open.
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
    // Read and restored before the comparisons: a failed QCOMPARE returns at once and would leave
    // later tests running in the temporary folder.
    const QString current = QDir::currentPath();
    QDir::setCurrent(before);
    QCOMPARE(Control<QLineEdit>(run.settings, "fileNameBox")->text(),
             QDir::toNativeSeparators(chosen));
    // Canonical paths are compared because a temporary folder may be reached through a symbolic
    // link, which gives one folder two spellings.
    QCOMPARE(QFileInfo(current).canonicalFilePath(), QFileInfo(folder.path()).canonicalFilePath());
    // Neither dialog closing was a new activation of the settings window.
    QCOMPARE(Control<LinesMemo>(run.settings, "namesBox")->lines().size(), 2);
  }

  void editedHeaderStaysAndIsNeverASubject() {
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.OpenSettings());
    // The first line is left out by its place and not by its wording, so "Names:" is no subject
    // while "Math" below it is.
    Control<LinesMemo>(run.settings, "namesBox")->setPlainText("Names:\nMath");
    QVERIFY(run.Press(Control<QPushButton>(run.settings, "cancelButton")));
    QVERIFY(run.OpenSettings());
    QCOMPARE(Control<LinesMemo>(run.settings, "namesBox")->toPlainText(), QString("Names:"));
    // Closing with the header alone adds nothing; the list still holds just Math.
    QVERIFY(run.Press(Control<QPushButton>(run.settings, "cancelButton")));
    QCOMPARE(Entries(Control<EditableDropDown>(run.mainWindow, "subjectSelector")),
             QStringList{"Math"});
  }

  void enterInTheFileNameBoxPressesOk_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("closes");
    QTest::newRow("a name: Ok closes") << "plan.txt" << true;
    QTest::newRow("the placeholder: Ok asks for a name")
        << QString::fromUtf8(kOutputFileNamePlaceholder) << false;
  }

  // Return in the file name box has to act like a click on Ok, including its refusal of the
  // placeholder, after which the settings stay open and the main window hidden.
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
};

}  // namespace dorvena::window_tests

// The application object has to exist before any widget is made. qExec returns the number of
// failed tests, which becomes the exit code.
int main(int argc, char** argv) {
  dorvena::Application app(argc, argv);
  dorvena::window_tests::SettingsWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "settings_window_test.moc"
