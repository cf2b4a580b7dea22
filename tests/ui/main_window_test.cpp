/*
 * Drives the program's windows the way a user or a screen reader would, by clicks, keys, menu
 * picks and accessibility actions, and checks the captions, the plan, the files written and the
 * messages that follow. A test typically builds a fresh Run, starts it, adds subjects through the
 * settings window and then acts on the main window. Answers to modal dialogs are armed before the
 * action that opens them, because a modal window blocks its opener until it closes. The tests
 * share no fields, but they do share the process: its current folder, its event loop and the
 * stored preparation rule, which a test puts back when it changes them.
 */
#include "tests/ui/window_test_support.h"

namespace dorvena::window_tests {

// QtTest runs the private slots as test functions, in the order they stand here; a slot whose name
// ends in _data supplies the rows for the slot named without that ending. QVERIFY and QCOMPARE
// return from the enclosing function when they fail, so inside a lambda they leave the lambda and
// not the test. The class is declared in a .cpp file with Q_OBJECT, which is why the generated
// .moc file has to be included after it.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Checks the state after Start, before any input: one visible window, no subject, 7 preparation
  // days and January 2003. Other tests rely on these values, for example on 7 being the number of
  // days stored for a first subject whose box was left alone.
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
    // The selector has a text but no entries, so the text is not a subject. That agrees with
    // currentSubject() being 0 below: subjects count from 1 in the plan, and 0 means that none is
    // current.
    QCOMPARE(Control<EditableDropDown>(mainWindow, "subjectSelector")->count(), 0);
    QCOMPARE(Control<EditableDropDown>(mainWindow, "subjectSelector")->text(),
             QString("tantargyak/subject"));
    QCOMPARE(run.program.plan().currentSubject(), 0);
    QCOMPARE(Control<QLineEdit>(mainWindow, "prepDaysBox")->text(), QString("7"));
    QCOMPARE(Control<EditableDropDown>(mainWindow, "yearSelector")->text(), QString("2003"));
    QCOMPARE(Control<EditableDropDown>(mainWindow, "monthSelector")->text(), QString("January"));
    QCOMPARE(mainWindow.outputFileName(), std::string("dorvena.txt"));
    // January has 31 days, so all the day buttons must be enabled. The captions have neither
    // leading zeros nor a four-digit year: day 5 reads "1/5/03".
    for (int day = 1; day <= 31; ++day) {
      QVERIFY(Day(mainWindow, day)->isVisible());
      QVERIFY(Day(mainWindow, day)->isEnabled());
      QCOMPARE(Caption(mainWindow, day), QString("1/%1/03").arg(day));
    }
  }

  // Compares positions and sizes with the designed ones, in pixels. The widgets are looked up
  // first and their geometry is read after Start, so the tables may be built before the calendar
  // has its layout.
  void windowsAtTheirDesignedPlaces() {
    Run run;
    MainWindow& mainWindow = run.mainWindow;
    SettingsWindow& settings = run.settings;
    AboutWindow& about = run.program.aboutWindow();
    ResultsWindow& results = run.program.resultsWindow();
    // Geometry is relative to the parent widget. The day buttons form rows of six, 60 wide and 50
    // high, from (90, 60): day 12 is in column 5 of row 1, so x = 90 + 5 * 60 = 390 and y = 60 +
    // 50 = 110. Day 25 opens row 4, so y = 60 + 4 * 50 = 260.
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
    // Labels are held to their place and font size, not to a width; whether the text fits is the
    // business of topRowCaptionsReadInFull.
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
    // Day 31 is alone in the sixth row, y = 60 + 5 * 50 = 310, and is centred there: the row of
    // six is 360 wide with its middle at 90 + 180 = 270, and half a button less gives x = 240. The
    // arrow keys between day 31 and the row above depend on this place.
    QCOMPARE(DayButtonOf(mainWindow, 31)->geometry(), QRect(240, 310, 60, 50));
    // The main window is measured by its central widget, since the window itself also has to hold
    // the menu bar.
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

  // Compares the room that texts need in the current font with the room they have: the month box,
  // its opened list, and the four headings above the selectors.
  void topRowCaptionsReadInFull() {
    Run run;
    QVERIFY(run.Start());
    MainWindow& mainWindow = run.mainWindow;
    // Qt's own measure of the room the longest entry needs, "September" here.
    Control<EditableDropDown>(mainWindow, "monthSelector")
        ->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    QVERIFY(Control<EditableDropDown>(mainWindow, "monthSelector")->sizeHint().width() <=
            Control<EditableDropDown>(mainWindow, "monthSelector")->width());
    // The list is measured while it is open, because its viewport gets its real width when it is
    // shown. It is closed again before the labels are measured.
    Control<EditableDropDown>(mainWindow, "monthSelector")->showPopup();
    QAbstractItemView* list = Control<EditableDropDown>(mainWindow, "monthSelector")->view();
    QVERIFY(QTest::qWaitFor([list] { return list->isVisible(); }));
    QVERIFY(list->sizeHintForColumn(0) <= list->viewport()->width());
    Control<EditableDropDown>(mainWindow, "monthSelector")->hidePopup();

    // The order is from left to right, which the loop over neighbouring pairs below depends on.
    const QLabel* labels[] = {
        Control<QLabel>(mainWindow, "subjectLabel"), Control<QLabel>(mainWindow, "yearLabel"),
        Control<QLabel>(mainWindow, "monthLabel"), Control<QLabel>(mainWindow, "prepDaysLabel")};
    for (const QLabel* label : labels) QVERIFY(label->width() >= label->sizeHint().width());
    // right() is the last pixel column inside a label, so the condition leaves at least four free
    // columns between neighbours. With the next label at x = 240, a right edge of 235 passes (239
    // < 240) and 236 does not.
    for (int i = 0; i + 1 < 4; ++i) {
      QVERIFY2(labels[i]->geometry().right() + 4 < labels[i + 1]->x(),
               qPrintable(labels[i]->text() + " runs into " + labels[i + 1]->text()));
    }
  }

  // Goes through the windows without the mouse: Tab order and Return in the settings, then month
  // buttons and day buttons in the main window, then the ways to close the About and results
  // windows.
  void keyboardPressesButtonsInEveryWindow() {
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.OpenSettings());
    SettingsWindow& settings = run.settings;
    TypeNames(settings, {"Math"});
    Control<QLineEdit>(settings, "fileNameBox")->setText("out.txt");
    Control<LinesMemo>(settings, "namesBox")->setFocus();
    QWidget* reached[3] = {};
    // Tab is sent to whichever widget has the focus at that moment, starting from the names box,
    // so the memo must pass Tab on instead of inserting it. The stops are recorded first and
    // compared afterwards, which keeps the order in one place.
    for (QWidget*& widget : reached) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      widget = QApplication::focusWidget();
    }
    QCOMPARE(reached[0], Control<QLineEdit>(settings, "fileNameBox"));
    QCOMPARE(reached[1], Control<QPushButton>(settings, "browseButton"));
    QCOMPARE(reached[2], Control<QPushButton>(settings, "okButton"));
    QTest::keyClick(Control<QPushButton>(settings, "okButton"), Qt::Key_Return);  // Ok
    // The settings window hands the activation back through the event loop, so the entries are
    // read once the main window is active again.
    QVERIFY(QTest::qWaitForWindowActive(&run.mainWindow));
    QCOMPARE(Entries(Control<EditableDropDown>(run.mainWindow, "subjectSelector")),
             QStringList{"Math"});

    MainWindow& mainWindow = run.mainWindow;
    Control<QPushButton>(mainWindow, "nextMonthButton")->setFocus();
    QTest::keyClick(Control<QPushButton>(mainWindow, "nextMonthButton"), Qt::Key_Return);
    QCOMPARE(Control<EditableDropDown>(mainWindow, "monthSelector")->text(), QString("February"));
    // The keypad's Enter is a key of its own, with its own modifier, and must press a button as
    // Return does. Space on the same day then takes the mark away, which shows that both keys
    // toggle as a click would.
    Day(mainWindow, 3)->setFocus();
    QTest::keyClick(Day(mainWindow, 3), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(Caption(mainWindow, 3), QString("Vizsga"));
    QTest::keyClick(Day(mainWindow, 3), Qt::Key_Space);
    QCOMPARE(Caption(mainWindow, 3), QString("2/3/03"));
    // Tab leads from the last button of the top row into the calendar and on through the days in
    // order.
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
    // Escape is tried from the Ok button in one window and from the grid in the other; the grid
    // must let the key through to its dialog.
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
      // Armed before exec(), which does not return until the window closes; the callback runs
      // inside exec's own event loop. closedByKey is read right after the key, so a window that
      // closes later for some other reason does not count.
      WhenModalActive([&closing, &closedByKey](QWidget* modal) {
        closing.focus->setFocus();
        QTest::keyClick(closing.focus, closing.key);
        closedByKey = !modal->isVisible();
      });
      closing.window->exec();
      QVERIFY2(closedByKey, closing.name);
      // Waits until the main window has the focus again, so that the next row opens its window
      // from a settled state.
      QVERIFY(FocusBack(mainWindow));
    }
  }

  // Looks the controls up as a screen reader does, by name and role from the window's accessible
  // tree, and requires the result to be that very widget. Day 24 is marked first so that both
  // forms of a day's name occur.
  void everyControlIsFoundByItsAccessibleName() {
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math", "Physics"}));
    MainWindow& mainWindow = run.mainWindow;
    QTest::mouseClick(Day(mainWindow, 24), Qt::LeftButton);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&mainWindow);
    QVERIFY(window);

    // The role is part of the search: the preparation days box and its arrows have names that
    // begin alike, and one is an editable text while the other is a spin box.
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
    // The accessible name is the long date, whatever the short caption says, with the mark added
    // in words: day 23 is "2003. január 23." and the marked day 24 is "2003. január 24., vizsga".
    for (int day = 1; day <= 31; ++day) {
      const QString name = QString("2003. január %1.").arg(day) + (day == 24 ? ", vizsga" : "");
      QCOMPARE(QAccessible::queryAccessibleInterface(Day(mainWindow, day))->text(QAccessible::Name),
               name);
    }
    // Besides its own name the box has to report its heading as its label. The list of relations
    // is tested for emptiness before its first pair is read.
    QAccessibleInterface* box =
        QAccessible::queryAccessibleInterface(Control<QLineEdit>(mainWindow, "prepDaysBox"));
    const auto labels = box->relations(QAccessible::Label);
    QVERIFY(!labels.isEmpty() &&
            labels.first().first->object() == Control<QLabel>(mainWindow, "prepDaysLabel"));
    // Accessible names come without the mnemonic sign: the action whose text is "E&xit" is found
    // as "Exit".
    for (const char* menuItem : {"File", "New", "Save", "Load", "Exit", "Settings", "About"}) {
      QVERIFY2(FindAccessible(window, menuItem, QAccessible::MenuItem), menuItem);
    }
    // These controls belong to the settings, results and About windows, which are not under the
    // main window's accessible tree, so they are queried directly.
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
    // The box starts at 7, so one increase gives 8 and one decrease brings back 7.
    spin->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    QCOMPARE(Control<QLineEdit>(mainWindow, "prepDaysBox")->text(), QString("8"));
    spin->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    QCOMPARE(Control<QLineEdit>(mainWindow, "prepDaysBox")->text(), QString("7"));
  }

  // The calendar's arrows follow its grid; the headings' Alt keys reach their
  // controls; the drop-downs' text fields and the settings window say what they are.
  void keyboardAndScreenReadersFindTheirWay() {
    Run run;
    QVERIFY(run.Start());
    MainWindow& mainWindow = run.mainWindow;
    QVERIFY(run.AddSubjects({"Math"}));
    // Puts the focus on a day, sends it one arrow key and returns the day that has the focus
    // afterwards. The result is 0 if the focus left the calendar, which no day number can be
    // mistaken for.
    auto arrow = [&](int from, Qt::Key key) {
      Day(mainWindow, from)->setFocus();
      QTest::keyClick(Day(mainWindow, from), key);
      auto* focused = qobject_cast<DayButton*>(QApplication::focusWidget());
      return focused ? focused->day() : 0;
    };
    // With six days to a row, Down adds 6 and Up takes 6 away: 3 goes to 9 and back. Day 6 ends
    // the first row and day 7 begins the second, so Right and Left stay where they are.
    QCOMPARE(arrow(3, Qt::Key_Down), 9);
    QCOMPARE(arrow(9, Qt::Key_Up), 3);
    QCOMPARE(arrow(6, Qt::Key_Right), 6);  // the row's end, not the next row
    QCOMPARE(arrow(7, Qt::Key_Left), 7);
    // Day 31 is centred under days 27 and 28, so Down from 28 reaches it although 34 does not
    // exist. Up from it goes to 27, the left one of the two. Day 24 stands above 30 and moves by
    // six as usual.
    QCOMPARE(arrow(28, Qt::Key_Down), 31);
    QCOMPARE(arrow(31, Qt::Key_Up), 27);
    QCOMPARE(arrow(24, Qt::Key_Down), 30);
    QVERIFY(PickFromList(Control<EditableDropDown>(mainWindow, "monthSelector"), 1));
    QCOMPARE(arrow(24, Qt::Key_Down), 24);  // February has no 30th

    const std::pair<QChar, const char*> headings[] = {{'T', "subjectSelector"},
                                                      {'Y', "yearSelector"},
                                                      {'M', "monthSelector"},
                                                      {'I', "prepDaysBox"}};
    // The focus goes back to day 1 before each letter; otherwise a key that did nothing could pass
    // on the focus left by the letter before it.
    for (const auto& [letter, control] : headings) {
      Day(mainWindow, 1)->setFocus();
      QTest::keyClick(&mainWindow, letter.toLower().toLatin1(), Qt::AltModifier);
      // In an editable drop-down the focus may be on the inner text field, whose object name is
      // not the selector's, so the parent's name is accepted too.
      QWidget* focused = QApplication::focusWidget();
      QVERIFY2(focused && (focused->objectName() == control ||
                           focused->parentWidget()->objectName() == control),
               control);
    }
    // The text field inside a drop-down is an accessible object of its own, and a reader that
    // lands on it needs the drop-down's name there.
    for (const char* name : {"subjectSelector", "yearSelector", "monthSelector"}) {
      auto* box = Control<EditableDropDown>(mainWindow, name);
      QCOMPARE(box->lineEdit()->accessibleName(), box->accessibleName());
    }
    QAccessibleInterface* settings = QAccessible::queryAccessibleInterface(&run.settings);
    QVERIFY(settings);
    QCOMPARE(settings->role(), QAccessible::Dialog);
    QCOMPARE(settings->text(QAccessible::Name), QString("Settings"));
  }

  // Choosing an entry through the accessibility interface must do what a pick from the list does:
  // redraw the calendar, and commit the old subject on a switch. The second half checks that a
  // menu command run this way does not block its caller.
  void pickingThroughTheAccessibilityInterfaceRunsTheHandlers() {
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math", "Physics"}));
    MainWindow& mainWindow = run.mainWindow;
    // Child 0 of a drop-down's interface is its list, whose entry is found by text and pressed.
    // Pending events are processed before the entry is asked whether it is selected. A missing
    // entry gives false, which the QVERIFY around the call reports.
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
    // The 9 is typed while Math is current, and the switch to Physics must store it under Math,
    // subject 1. The box then shows the 0 of Physics. Physics is entry 1 in the list but subject 2
    // in the plan, which counts from 1.
    TypeInto(Control<QLineEdit>(mainWindow, "prepDaysBox"), "9");
    QVERIFY(pick(Control<EditableDropDown>(mainWindow, "subjectSelector"), "Physics"));
    QCOMPARE(run.program.plan().currentSubject(), 2);
    QCOMPARE(run.program.plan().prepDays(1), 9);
    QCOMPARE(Control<QLineEdit>(mainWindow, "prepDaysBox")->text(), QString("0"));

    // A menu command that opens a dialog lets the reader's call return first.
    QAccessibleInterface* load = FindAccessible(QAccessible::queryAccessibleInterface(&mainWindow),
                                                "Load", QAccessible::MenuItem);
    QVERIFY(load);
    // A dialog opened inside doAction would hold up the screen reader for as long as it stays
    // open. So no modal window may exist right after the call; the command runs when the events
    // are processed below.
    load->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!QApplication::activeModalWidget());
    bool dialogShown = false;
    // The subjects added are changes, which Load asks about first.
    AnswerSaveChanges(QMessageBox::Discard, [&dialogShown] {
      // Two dialogs follow each other: the question about saving, then the file dialog. The second
      // answer is armed from within the first, so that it does not take the question for the file
      // dialog.
      WhenModalActive([&dialogShown](QWidget* dialog) {
        dialogShown = qobject_cast<QFileDialog*>(dialog) != nullptr;
        static_cast<QDialog*>(dialog)->reject();
      });
    });
    // Runs the waiting command. Both dialogs open, are answered and close inside this one call.
    QCoreApplication::processEvents();
    QVERIFY(dialogShown);
    QVERIFY(FocusBack(mainWindow));
  }

  // Opens and closes several modal windows and lets the main window lose and regain activation,
  // then checks that the month and the current subject are still those picked at the start.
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

    // Here the error appears in its real message box, which is read and closed as a user would do
    // it. Tests that only need the text use RecordedErrors instead.
    QString error;
    WhenModalActive([&error](QWidget* modal) {
      auto* box = static_cast<QMessageBox*>(modal);
      error = box->text();
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    // The text is no integer, so storing the days of Physics fails and the switch to Math does not
    // happen. That is why subject 2 is still expected as the current one at the end.
    TypeInto(Control<QLineEdit>(run.mainWindow, "prepDaysBox"), "x");
    QVERIFY(PickFromList(Control<EditableDropDown>(run.mainWindow, "subjectSelector"),
                         0));  // fails on the box's text
    QCOMPARE(error, QString("'x' is not a valid integer value."));
    QVERIFY(FocusBack(run.mainWindow));

    QApplication::setActiveWindow(nullptr);  // another program, then back
    QVERIFY(FocusBack(run.mainWindow));

    // An activation that started the calendar afresh would show January here.
    QCOMPARE(Control<EditableDropDown>(run.mainWindow, "monthSelector")->text(), QString("March"));
    QCOMPARE(run.program.plan().currentSubject(), 2);
  }

  // A click on an unmarked day marks it for the current subject and a second click takes the mark
  // away. The marks stay with their subject through a change of subject and of month.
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
    // workDates() holds the marks of the current subject as they are being edited; both clicks are
    // there, in the order in which they were made.
    QCOMPARE(plan.workDates(),
             (std::vector<DaySerial>{EncodeDate(2003, 1, 5), EncodeDate(2003, 1, 31)}));
    QTest::mouseClick(Day(mainWindow, 5), Qt::LeftButton);
    QCOMPARE(Caption(mainWindow, 5), QString("1/5/03"));
    QCOMPARE(plan.workDates(), std::vector<DaySerial>{EncodeDate(2003, 1, 31)});

    // Physics has no marks, so day 31 reads as a plain date again. The way back goes through
    // February, where there is no day 31, and Math must still have its mark in January.
    QVERIFY(PickFromList(Control<EditableDropDown>(mainWindow, "subjectSelector"), 1));
    QCOMPARE(Caption(mainWindow, 31), QString("1/31/03"));
    QVERIFY(PickFromList(Control<EditableDropDown>(mainWindow, "monthSelector"),
                         1));  // a day 31 of another month is not marked
    QVERIFY(PickFromList(Control<EditableDropDown>(mainWindow, "subjectSelector"), 0));
    QVERIFY(PickFromList(Control<EditableDropDown>(mainWindow, "monthSelector"), 0));
    QCOMPARE(Caption(mainWindow, 31), QString("Vizsga"));
  }

  // Year and month are positions in the lists, not values: the first year is 2003, so 1 stands for
  // 2004, 17 for 2020 and 96 for 2099, and month 1 is February. lastDay is the last button
  // expected to be enabled.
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

  // The month is picked before the year, so for February 2004 the calendar first shows February
  // 2003 with 28 days, and the change of year has to bring day 29 back.
  void calendarFollowsTheSelectors() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, lastDay);
    Run run;
    QVERIFY(run.Start());
    QVERIFY(PickFromList(Control<EditableDropDown>(run.mainWindow, "monthSelector"), month));
    QVERIFY(PickFromList(Control<EditableDropDown>(run.mainWindow, "yearSelector"), year));
    for (int day = 1; day <= 31; ++day) {
      // A list position becomes a two-digit year as 3 + year, padded with a zero: position 0 gives
      // "03", 17 gives "20" and 96 gives "99". Days after the end of the month have an empty
      // caption and are disabled.
      const QString expected =
          QString("%1/%2/%3").arg(month + 1).arg(day).arg(3 + year, 2, 10, QChar('0'));
      QCOMPARE(Day(run.mainWindow, day)->isEnabled(), day <= lastDay);
      QCOMPARE(Caption(run.mainWindow, day), day <= lastDay ? expected : QString());
    }
  }

  // Typing a text that is no month leaves the selector without a selection, and then no date can
  // be formed. The calendar and a day click must fail with an error, change nothing in the plan,
  // and work again once a month is selected.
  void monthSelectorWithoutSelectionFailsAndTheProgramGoesOn() {
    RecordedErrors errors;
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math"}));
    Control<EditableDropDown>(run.mainWindow, "monthSelector")->setFocus();
    QTest::keyClicks(Control<EditableDropDown>(run.mainWindow, "monthSelector"), "x");
    QCOMPARE(Control<EditableDropDown>(run.mainWindow, "monthSelector")->itemIndex(), -1);
    QTest::mouseClick(Day(run.mainWindow, 2), Qt::LeftButton);
    // Two errors are due, one from the calendar's refresh after the typed letter and one from the
    // click on day 2.
    QCOMPARE(errors.texts, QStringList(2, "Invalid argument to date encode."));
    QCOMPARE(Caption(run.mainWindow, 2), QString("1/2/03"));  // the refresh stopped at day 1
    QCOMPARE(run.program.plan().workCount(), 0);

    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "nextMonthButton"),
                      Qt::LeftButton);  // "==>>" selects January
    QCOMPARE(Control<EditableDropDown>(run.mainWindow, "monthSelector")->text(),
             QString("January"));
    // The same click that failed before must now set the mark, without a further error.
    QTest::mouseClick(Day(run.mainWindow, 2), Qt::LeftButton);
    QCOMPARE(Caption(run.mainWindow, 2), QString("Vizsga"));
    QCOMPARE(errors.texts.size(), 2);
  }

  // Enter or leaving the box with an entry's text selects it, so the calendar
  // and a mark follow the box; other text keeps the typed box's no selection.
  void typedTextEqualToAnEntrySelectsIt_data() {
    // The index is the position after the finishing key: 2027 - 2003 = 24, 2099 - 2003 = 96, and
    // March is 2. -1 stands for no selection.
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("finishingKey");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("firstDay");  // caption of day 1 afterwards
    QTest::addColumn<QDate>("marked");      // what a click on day 15 marks
    QTest::newRow("2027, Enter") << "yearSelector"
                                 << "2027" << int(Qt::Key_Return) << 24 << "1/1/27"
                                 << QDate(2027, 1, 15);
    QTest::newRow("2027, Tab") << "yearSelector"
                               << "2027" << int(Qt::Key_Tab) << 24 << "1/1/27"
                               << QDate(2027, 1, 15);
    QTest::newRow("2099, the last entry")
        << "yearSelector"
        << "2099" << int(Qt::Key_Return) << 96 << "1/1/99" << QDate(2099, 1, 15);
    QTest::newRow("March, Enter") << "monthSelector"
                                  << "March" << int(Qt::Key_Return) << 2 << "3/1/03"
                                  << QDate(2003, 3, 15);
    // Without a selection the year is reckoned from position -1, one before 2003, so the calendar
    // shows 2002 and the mark falls in 2002 too, although the box still reads 2100.
    QTest::newRow("2100, no entry: 2002")
        << "yearSelector"
        << "2100" << int(Qt::Key_Return) << -1 << "1/1/02" << QDate(2002, 1, 15);
    // The comparison with the entries does not trim the text, so a leading blank is enough to make
    // it no entry.
    QTest::newRow(" 2027, a blank is no entry")
        << "yearSelector"
        << " 2027" << int(Qt::Key_Tab) << -1 << "1/1/02" << QDate(2002, 1, 15);
  }

  void typedTextEqualToAnEntrySelectsIt() {
    QFETCH(QString, selector);
    QFETCH(QString, typed);
    QFETCH(int, finishingKey);
    QFETCH(int, index);
    QFETCH(QString, firstDay);
    QFETCH(QDate, marked);
    RecordedErrors errors;  // a month typed letter by letter has none selected on the way
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math"}));
    // The selector's name comes from the row, so one body serves both the year and the month box.
    auto* box = Control<EditableDropDown>(run.mainWindow, selector.toUtf8().constData());
    box->setFocus();
    // Ctrl+A selects the old text, so the first typed letter replaces it instead of being added to
    // it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), typed);
    // Even a text that equals an entry is not selected while it is being typed; that happens at
    // the finishing key, Enter or Tab.
    QCOMPARE(box->itemIndex(), -1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(finishingKey));
    QCOMPARE(box->itemIndex(), index);
    // The text stays as typed, both when it selects an entry and when it matches none.
    QCOMPARE(box->text(), typed);
    QCOMPARE(Caption(run.mainWindow, 1), firstDay);
    // The mark must fall in the month the calendar shows, so the selection, the captions and the
    // stored date are checked to agree.
    QTest::mouseClick(Day(run.mainWindow, 15), Qt::LeftButton);
    QCOMPARE(Caption(run.mainWindow, 15), QString("Vizsga"));
    QCOMPARE(run.program.plan().workDates(),
             std::vector<DaySerial>{EncodeDate(marked.year(), marked.month(), marked.day())});
  }

  // Both starting points are list positions, as in calendarFollowsTheSelectors_data. The rows
  // cover a step inside a year and the steps over its ends, including both ends of the list of
  // years.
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
    // Position 0 minus one is -1, no selection: the year box is empty while the captions count on
    // with 2002.
    QTest::newRow("previous before 2003: December 2002") << 0 << 0 << "previous"
                                                         << ""
                                                         << "December"
                                                         << "12/1/02";
    QTest::newRow("next from December 2020") << 17 << 11 << "next"
                                             << "2021"
                                             << "January"
                                             << "1/1/21";
    // There is no entry after 2099, so only the month goes round: December 2099 is followed by
    // January 2099.
    QTest::newRow("next past 2099 keeps 2099") << 96 << 11 << "next"
                                               << "2099"
                                               << "January"
                                               << "1/1/99";
  }

  // Sets the starting month through the lists, presses one of the two buttons once and compares
  // both boxes and the caption of day 1, which shows whether the calendar agrees with the boxes.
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

  // Before the first year the position stays at -1 and does not sink further: two steps back from
  // January 2003 give December and then November 2002. Two steps forward pass December 2002 and
  // arrive at January with position 0, which is 2003 again.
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

  // A mark and the text of the days box belong to the window until the subject changes; the switch
  // stores both under the old subject and shows those of the new one. Switching back must show
  // what was stored.
  void subjectSwitchCommitsMarksAndPreparationDays() {
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math", "Physics"}));
    Plan& plan = run.program.plan();
    QTest::mouseClick(Day(run.mainWindow, 3), Qt::LeftButton);
    TypeInto(Control<QLineEdit>(run.mainWindow, "prepDaysBox"), "10");
    QVERIFY(PickFromList(Control<EditableDropDown>(run.mainWindow, "subjectSelector"), 1));
    QCOMPARE(plan.prepDays(1), 10);
    // candidateDates() is the stored list, in contrast to workDates(), which holds the marks being
    // edited. Subject 1 is Math, already left at this point.
    QCOMPARE(plan.candidateDates(1), std::vector<DaySerial>{EncodeDate(2003, 1, 3)});
    QCOMPARE(Control<QLineEdit>(run.mainWindow, "prepDaysBox")->text(), QString("0"));
    QCOMPARE(Caption(run.mainWindow, 3), QString("1/3/03"));
    QVERIFY(PickFromList(Control<EditableDropDown>(run.mainWindow, "subjectSelector"), 0));
    QCOMPARE(Control<QLineEdit>(run.mainWindow, "prepDaysBox")->text(), QString("10"));
    QCOMPARE(Caption(run.mainWindow, 3), QString("Vizsga"));
  }

  // The days are parsed before anything is stored, so a text like "1.5" ends the switch early: the
  // mark on day 3 is not stored either, and Math stays current.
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
    // The selector already shows the picked name, while the days box and the calendar still belong
    // to Math.
    QCOMPARE(Control<EditableDropDown>(run.mainWindow, "subjectSelector")->text(),
             QString("Physics"));
    QCOMPARE(Control<QLineEdit>(run.mainWindow, "prepDaysBox")->text(), QString("1.5"));
    QCOMPARE(Caption(run.mainWindow, 3), QString("Vizsga"));
  }

  // An error raised while a subject is being typed must not disturb the text field. Two runs with
  // the same keystrokes, one without and one with failures, have to produce the same signals from
  // the field.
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
      // The lambda returns a value, so QVERIFY, which returns nothing, cannot be used in it. A
      // failed start gives -1 instead, which the check for 0 errors below catches.
      if (!run.Start() || !run.AddSubjects({"Math"})) return Typed{-1, -1, -1, {}};
      TypeInto(Control<QLineEdit>(run.mainWindow, "prepDaysBox"), days);
      QLineEdit* line = Control<EditableDropDown>(run.mainWindow, "subjectSelector")->lineEdit();
      line->setFocus();
      line->selectAll();
      // The spies are set up after the focus and the selection, so they count only what the three
      // keystrokes cause.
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
    // One failure for each letter of "Art": the days cannot be stored, so Math stays current and
    // the next letter tries again.
    QCOMPARE(bad.errors, 3);
    QCOMPARE(bad.textChanges, good.textChanges);
    QCOMPARE(bad.cursorMoves, good.cursorMoves);
    QCOMPARE(bad.text, QString("Art"));
  }

  // A typed text that is no entry also ends the current subject. Its days are stored first, here
  // the 4 under Math, and the box then shows 0 because no subject is current.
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

  // Columns: the text in the box beforehand, what steps it, and the text afterwards. A name ending
  // in " key" stands for a key pressed in the box, the others for a click on an arrow.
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
    // A text that is no integer counts as 7, so one step up gives 8.
    QTest::newRow("not an integer: from 7") << "x"
                                            << "up"
                                            << "8";
    // The lowest value is 1: from -5 a step up would give -4, which is still below it, so the box
    // gets 1.
    QTest::newRow("negative gives 1") << "-5"
                                      << "up"
                                      << "1";
    // One more than 2147483647 does not fit into an int; the expected outcome is the lowest value,
    // 1, and not an error.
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
    // The row's words are taken apart here: "Ctrl+Up key" ends in " key" and contains "Up", so it
    // sends the Up key, and its beginning adds the Ctrl modifier. "Down key" contains no "Up" and
    // sends Down without a modifier.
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
    // Stepping changes the text of the box alone; the plan gets the number when it is committed.
    QCOMPARE(run.program.plan().prepDays(run.program.plan().currentSubject()), 0);
  }

  // Follows one Generate from the marks to the message, the results window and the file. The order
  // matters as well: the message has to come before the results.
  void generateWritesTheFileThenShowsTheResults() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString output = folder.filePath("out.txt");
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjectsWritingTo({"Math", "Physics"}, output));
    MainWindow& mainWindow = run.mainWindow;
    // Math may be on 1 or 10 January and Physics on 5 or 20 January, with 7 days for both; Math
    // got its 7 from the box at the switch. Physics on the 5th would be only 4 or 5 days away from
    // Math, so just the two pairs with the 20th remain.
    QTest::mouseClick(Day(mainWindow, 1), Qt::LeftButton);
    QTest::mouseClick(Day(mainWindow, 10), Qt::LeftButton);
    QVERIFY(PickFromList(Control<EditableDropDown>(mainWindow, "subjectSelector"), 1));
    QTest::mouseClick(Day(mainWindow, 5), Qt::LeftButton);
    QTest::mouseClick(Day(mainWindow, 20), Qt::LeftButton);
    TypeInto(Control<QLineEdit>(mainWindow, "prepDaysBox"), "7");

    ResultsWindow& results = run.program.resultsWindow();
    QStringList cells, headers;
    // The two widths start out different, and messagesBefore starts at -1, so the comparisons fail
    // if the results window was never shown and the callback never ran.
    int width = -1, allColumnsWidth = -2;
    int messagesBefore = -1;
    // Registered before the click, since the results are open only while Generate is being
    // handled. The callback copies what it needs, and the checks follow when the window is gone.
    WhenShown(results, [&] {
      messagesBefore = run.messages.texts.size();
      QAbstractItemModel* grid = Control<TextGrid>(results, "grid")->model();
      // Row 0 of the grid holds the headings, so the cells are collected as lines with the
      // headings first.
      for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList line;
        for (int column = 0; column < grid->columnCount(); ++column) {
          line.append(grid->index(row, column).data().toString());
        }
        cells.append(line.join('|'));
      }
      width = Control<TextGrid>(results, "grid")->width();
      allColumnsWidth = Control<TextGrid>(results, "grid")->widthForAllColumns();
      QAccessibleTableInterface* table =
          QAccessible::queryAccessibleInterface(Control<TextGrid>(results, "grid"))
              ->tableInterface();
      // Without a table interface the headers stay empty, and the comparison below reports it
      // instead of a null pointer being used.
      if (table) headers = {table->columnDescription(0), table->columnDescription(1)};
    });
    ProgressWindowShows progress;
    QTest::mouseClick(Control<QPushButton>(mainWindow, "generateButton"), Qt::LeftButton);

    QCOMPARE(progress.count, 0);  // a quick search shows nothing new
    QCOMPARE(run.messages.texts, QStringList{QString::fromUtf8("2 megoldást találtam!")});
    // The first two measures follow from the dates: 1 and 20 January are 19 days apart and span 20
    // days with both ends counted, while 10 and 20 January give 10 and 11.
    QCOMPARE(messagesBefore, 1);  // the message came first
    // The subjects' dates, then each schedule's measures.
    QCOMPARE(cells, (QStringList{QString::fromUtf8("Math|Physics|Legkisebb szünet|Időtartam|"
                                                   "Legzsúfoltabb 7 nap|Ismétlés nélkül"),
                                 "1/1/03|1/20/03|19|20|1|1", "1/10/03|1/20/03|10|11|1|2"}));
    QCOMPARE(width, allColumnsWidth);
    QCOMPARE(headers, (QStringList{"Math", "Physics"}));  // for screen readers
    // The file has the names and the dates but not the measures. Each entry is followed by a
    // blank, also the last one before the line end.
    QCOMPARE(FileBytes(output), QByteArray("Math Physics \r\n1/1/03 1/20/03 \r\n"
                                           "1/10/03 1/20/03 \r\n"));
    // The counter stands one past the two schedules found.
    QCOMPARE(mainWindow.solutionCounter(), 3);
  }

  // Presses each shortcut in turn and checks that its action is triggered exactly once and that a
  // file dialog appears only where one is due. The file dialogs are cancelled, so nothing is
  // written or loaded.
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
        {"Ctrl+Shift+S saves as", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), "saveAsAction",
         true},
        {"Ctrl+O loads", QKeySequence(Qt::CTRL | Qt::Key_O), "loadAction", true},
        {"Ctrl+N starts anew", QKeySequence(Qt::CTRL | Qt::Key_N), "newAction", false},
        // Last: the guide's window it opens takes the focus.
        {"F1 opens Help, a window beside this one", QKeySequence(Qt::Key_F1), "helpAction", false},
    };
    // The rows share one Run, so their order counts: the subject is still unsaved after the two
    // cancelled saves and the cancelled load, and New then clears it.
    for (const auto& row : rows) {
      auto* action = Control<QAction>(mainWindow, row.action);
      QSignalSpy triggered(action, &QAction::triggered);
      bool fileDialog = false;
      // Kept as a function because the moment of arming differs: at once for the two saves, but
      // only after the question for Load.
      auto expectFileDialog = [&fileDialog] {
        WhenModalActive([&fileDialog](QWidget* dialog) {
          fileDialog = qobject_cast<QFileDialog*>(dialog) != nullptr;
          static_cast<QDialog*>(dialog)->reject();
        });
      };
      // Load and New ask about the unsaved subject first.
      const std::string_view command = row.action;
      // The command is held as a string_view, since == on two const char* would compare addresses
      // and not texts. For New nothing follows the question, so its follow-up is empty.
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
    // F1 belongs to Help and must not bring up the About window. The empty selector shows that New
    // really ran.
    QVERIFY(!run.program.aboutWindow().isVisible());
    QCOMPARE(Control<EditableDropDown>(mainWindow, "subjectSelector")->count(), 0);
    // The menu shows the keys beside its captions, which stay as they are.
    QCOMPARE(Control<QAction>(mainWindow, "exitAction")->shortcut(),
             QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(Control<QAction>(mainWindow, "exitAction")->text(), QString("E&xit"));
  }

  // Uses a date format whose text is long for a day button. The button draws it on two lines,
  // while its caption, the value the click handler compares, keeps one line; marks, tips and font
  // size are checked along with it.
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
    // The break comes after the year, and the font is not made smaller to fit.
    QCOMPARE(Day(mainWindow, 23)->shownCaption(), QString("2003.\n01. 23."));
    QCOMPARE(Day(mainWindow, 23)->font().pixelSize(), mainWindow.font().pixelSize());
    QTest::mouseClick(Day(mainWindow, 23), Qt::LeftButton);
    QCOMPARE(Caption(mainWindow, 23), QString("Vizsga"));
    QTest::mouseClick(Day(mainWindow, 24), Qt::LeftButton);
    QCOMPARE(Caption(mainWindow, 24), QString("2003. 01. 24."));
    QVERIFY(!Day(mainWindow, 24)->isMarked());
    // Day 23 was marked and day 24 unmarked, which leaves one mark.
    QCOMPARE(run.program.plan().workCount(), 1);

    // The tip has the long date with the weekday, for a marked day and an unmarked one alike. It
    // follows the month, and a button without a date, such as 30 in February, has no tip.
    QCOMPARE(Day(mainWindow, 24)->toolTip(), QString::fromUtf8("2003. január 24., péntek"));
    QCOMPARE(Day(mainWindow, 23)->toolTip(), QString::fromUtf8("2003. január 23., csütörtök"));
    QVERIFY(PickFromList(Control<EditableDropDown>(mainWindow, "monthSelector"), 1));
    QCOMPARE(Day(mainWindow, 28)->toolTip(), QString::fromUtf8("2003. február 28., péntek"));
    QCOMPARE(Day(mainWindow, 30)->toolTip(), QString());
  }

  // Math has no possible date, so there is no schedule. The output file is still written, with the
  // names and a sentence instead of dates, and the results window stays closed.
  void generateWithoutScheduleOpensNoResults() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString output = folder.filePath("out.txt");
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjectsWritingTo({"Math"}, output));
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    // The message and the line in the file are two separate texts: the message is spelt without an
    // accent in "megoldasa" and ends with a full stop, the line in the file has the accent, no
    // full stop and no line end.
    QCOMPARE(run.messages.texts, QStringList{"Sajnos nincs megoldasa a feladatnak."});
    QVERIFY(!run.program.resultsWindow().isVisible());
    QCOMPARE(FileBytes(output),
             QString::fromUtf8("Math \r\nSajnos nincs megoldása a feladatnak").toUtf8());
  }

  // One long session: steps made by the settings, by day clicks and by a subject switch are undone
  // and redone, then the history is checked against Save, Load and New. The later parts depend on
  // the state left by the earlier ones.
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
      // A standard key can have several bindings on a platform; the first one is pressed.
      const QKeyCombination combination = QKeySequence(key)[0];
      QTest::keyClick(generate, combination.key(), combination.keyboardModifiers());
      QCoreApplication::processEvents();
    };
    // Redo by Ctrl+Shift+Z, spelt out so that it is tried whatever the platform's first binding
    // for Redo is.
    auto ctrlShiftZ = [&] {
      generate->setFocus();
      QTest::keyClick(generate, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      QCoreApplication::processEvents();
    };
    const QList<QAction*> menus = mainWindow.menuBar()->actions();
    QCOMPARE(menus.size(), 5);
    QCOMPARE(menus[0], Control<QMenu>(mainWindow, "fileMenu")->menuAction());
    QCOMPARE(menus[1], edit->menuAction());
    QCOMPARE(menus[2], Control<QMenu>(mainWindow, "viewMenu")->menuAction());
    QCOMPARE(menus[3], Control<QMenu>(mainWindow, "optionsMenu")->menuAction());
    QCOMPARE(edit->title(), QString::fromUtf8("&Szerkesztés"));
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());  // the start-up is no step

    // However many names are added, the Ok of the settings is one step, and the menu item names
    // the step it would undo.
    QVERIFY(run.AddSubjects({"Math", "Physics"}));
    QCOMPARE(undo->text(), QString::fromUtf8("&Visszavonás: Beállítások"));
    // Two clicks make two steps, so a single undo takes back day 9 and leaves day 5.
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
    // The switch had stored 4 days under Math. Its undo puts back the stored 0, and the box shows
    // that 0 and not the 4 that had been typed; the mark on day 9 is from an earlier step and
    // stays.
    QVERIFY(ClickMenu(mainWindow, edit, undo));
    QCOMPARE(subjects->text(), QString("Math"));
    QCOMPARE(run.program.plan().prepDays(1), 0);
    QCOMPARE(box->text(), QString("0"));
    QCOMPARE(Caption(mainWindow, 9), QString("Vizsga"));
    // Redone, Physics is current with no marks, so day 9 reads as a plain date while Math has its
    // 4 days again.
    QVERIFY(ClickMenu(mainWindow, edit, redo));
    QCOMPARE(subjects->text(), QString("Physics"));
    QCOMPARE(run.program.plan().prepDays(1), 4);
    QCOMPARE(Caption(mainWindow, 9), QString("1/9/03"));

    // Undo after Save makes the plan changed again, redo unchanged.
    ChooseFile(planFile);
    QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                      Control<QAction>(mainWindow, "saveAction")));
    QVERIFY(FocusBack(mainWindow));
    // The current folder belongs to the whole process, so it is set back to what it was at the
    // start of the test, whatever the file command did to it.
    QDir::setCurrent(before);
    QVERIFY(!mainWindow.isWindowModified());
    // Changed means different from the saved state, not merely edited: one step back from the Save
    // differs from the file, and the redo arrives at the saved state again.
    press(QKeySequence::Undo);
    QVERIFY(mainWindow.changed());
    // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it as written, and it
    // is in the title only while the plan is changed.
    QCOMPARE(mainWindow.windowTitle(), QString::fromUtf8("exams.plan[*] – Dorvena"));
    QVERIFY(mainWindow.isWindowModified());
    press(QKeySequence::Redo);
    QVERIFY(!mainWindow.changed());
    QVERIFY(!mainWindow.isWindowModified());

    // The settings' Ok, undone: the names and the output file as before it.
    QVERIFY(run.AddSubjects({"Chemistry"}, "other.txt"));
    QCOMPARE(Entries(subjects), (QStringList{"Math", "Physics", "Chemistry"}));
    press(QKeySequence::Undo);
    QCOMPARE(Entries(subjects), (QStringList{"Math", "Physics"}));
    // The output file's name is part of the same step as the names, so the undo brings back the
    // one that was set before "other.txt".
    QCOMPARE(mainWindow.outputFileName(), std::string("plan.txt"));
    QCOMPARE(subjects->text(), QString("Physics"));
    QVERIFY(!mainWindow.changed());  // as saved

    // Load and New begin a new history.
    QTest::mouseClick(Day(mainWindow, 12), Qt::LeftButton);
    // A new step after an undo throws away what could have been redone, here the addition of
    // Chemistry.
    QVERIFY(undo->isEnabled() && redo->isEnabled() == false);
    QVERIFY(run.Load(planFile));
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    // With nothing to undo the item is disabled and names no step.
    QCOMPARE(undo->text(), QString::fromUtf8("&Visszavonás"));
    // A mark and its undo leave a step to redo, so that New has something to clear. They also
    // leave the plan as loaded, so New has no changes to ask about.
    QTest::mouseClick(Day(mainWindow, 12), Qt::LeftButton);
    press(QKeySequence::Undo);
    QVERIFY(redo->isEnabled());
    QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                      Control<QAction>(mainWindow, "newAction")));
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    // The key does nothing with an empty history: the subjects from before New do not come back.
    press(QKeySequence::Undo);
    QCOMPARE(subjects->count(), 0);
  }

  // The settings' step begins where the month selector has no month: undone,
  // the calendar fails as it did then, and the program goes on.
  void anUndoWhoseCalendarFailsIsUndoneAndShowsTheError() {
    // The recorder is declared before the Run, so it is destroyed after it and is there for errors
    // raised while the Run goes down.
    RecordedErrors errors;
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math"}));
    auto* month = Control<EditableDropDown>(run.mainWindow, "monthSelector");
    month->setFocus();
    QTest::keyClicks(month, "x");
    QCOMPARE(errors.texts.size(), 1);
    // The visit to the settings ends with a month selected again, so the step goes from no month
    // with one subject to January with two.
    QVERIFY(run.AddSubjects({"Physics"}));
    auto* subjects = Control<EditableDropDown>(run.mainWindow, "subjectSelector");
    QCOMPARE(subjects->count(), 2);
    // The calendar's failure must not stop the undo halfway: the subject is gone and the month box
    // is without a selection, just as before the step, and the error is reported once.
    Control<QAction>(run.mainWindow, "undoAction")->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(errors.texts, QStringList(2, "Invalid argument to date encode."));
    QCOMPARE(subjects->count(), 1);
    QCOMPARE(month->itemIndex(), -1);
    Control<QAction>(run.mainWindow, "redoAction")->trigger();
    QCoreApplication::processEvents();
    // Redo leads to a state with a month, so no further error is added.
    QCOMPARE(errors.texts.size(), 2);
    QCOMPARE(subjects->count(), 2);
    QCOMPARE(month->text(), QString("January"));
    QCOMPARE(Caption(run.mainWindow, 2), QString("1/2/03"));
  }

  // Saves a plan, empties the window with New and loads the file again, checking the file byte for
  // byte and the window before and after.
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
    // The lines are the number of subjects, their names, the number of dates of each, the dates,
    // and the preparation days of each. Math has 2 dates, in the order of the clicks, and 4 days.
    // Physics has 0 dates, and a single "0" takes the place of its dates, before its 0 days.
    QCOMPARE(FileBytes(planFile),
             QByteArray("2\r\nMath\r\nPhysics\r\n2\r\n0\r\n1/17/03\r\n1/3/03\r\n0\r\n4\r\n0\r\n"));

    QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                      Control<QAction>(mainWindow, "newAction")));
    // After New the selector is empty in its text as well, unlike at the start of the program.
    QCOMPARE(Control<EditableDropDown>(mainWindow, "subjectSelector")->count(), 0);
    QCOMPARE(Control<EditableDropDown>(mainWindow, "subjectSelector")->text(), QString());
    QCOMPARE(Caption(mainWindow, 3), QString("1/3/03"));
    // A different number is left in the box on purpose, so that the 4 below can only come from the
    // file.
    TypeInto(Control<QLineEdit>(mainWindow, "prepDaysBox"), "9");

    ChooseFile(planFile);
    QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                      Control<QAction>(mainWindow, "loadAction")));
    QVERIFY(FocusBack(mainWindow));
    QDir::setCurrent(before);
    QCOMPARE(Entries(Control<EditableDropDown>(mainWindow, "subjectSelector")),
             (QStringList{"Math", "Physics"}));
    // After a load the first subject is the current one.
    QCOMPARE(Control<EditableDropDown>(mainWindow, "subjectSelector")->itemIndex(), 0);
    QCOMPARE(Control<QLineEdit>(mainWindow, "prepDaysBox")->text(), QString("4"));
    QCOMPARE(Caption(mainWindow, 3), QString("Vizsga"));
    QCOMPARE(Caption(mainWindow, 17), QString("Vizsga"));
    QCOMPARE(Caption(mainWindow, 4), QString("1/4/03"));
  }

  // Once the plan has a file, Save writes it without a dialog and the title
  // names it; Save as always asks, and New leaves the plan without a file.
  void saveWritesThePlansOwnFileAndTheTitleNamesIt() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString first = folder.filePath("terv.txt");
    const QString second = folder.filePath("masik.txt");
    const QString before = QDir::currentPath();
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math"}));
    MainWindow& mainWindow = run.mainWindow;
    // Counts the file dialogs over the whole test, so an unchanged count after a Save shows that
    // it wrote without asking.
    FileDialogShows dialogs;
    QStringList folders, filters;
    // Sends a shortcut and lets its command finish, dialogs included, before the next step. The
    // answers for those dialogs must therefore be armed before key() is called.
    auto key = [&](QKeySequence keys) {
      QTest::keySequence(&mainWindow, keys);
      QCoreApplication::processEvents();  // the command runs after the key's own work
      QVERIFY(FocusBack(mainWindow));
      QDir::setCurrent(before);
    };
    const QKeySequence save(Qt::CTRL | Qt::Key_S), saveAs(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    const QString planFiles = QString::fromUtf8("Dorvena terv (*.txt);;Minden fájl (*)");
    QCOMPARE(Control<QAction>(mainWindow, "saveAsAction")->text(),
             QString::fromUtf8("Mentés &másként…"));
    // There are changes but no file yet, so the title has the program's name and the mark alone.
    QCOMPARE(mainWindow.windowTitle(), QString("Dorvena[*]"));

    QTest::mouseClick(Day(mainWindow, 5), Qt::LeftButton);
    ChooseFileNoting(first, folders, filters);
    key(save);  // no file yet: it asks
    QCOMPARE(dialogs.count, 1);
    QCOMPARE(filters, QStringList{planFiles});
    QCOMPARE(mainWindow.windowTitle(), QString::fromUtf8("terv.txt – Dorvena"));

    QTest::mouseClick(Day(mainWindow, 7), Qt::LeftButton);
    QCOMPARE(mainWindow.windowTitle(), QString::fromUtf8("terv.txt[*] – Dorvena"));
    key(save);
    // Still one dialog: the second Save went to the known file. The file holds both marks and the
    // 7 days that the box had from the start.
    QCOMPARE(dialogs.count, 1);
    QCOMPARE(FileBytes(first), QByteArray("1\r\nMath\r\n2\r\n1/5/03\r\n1/7/03\r\n7\r\n"));
    QVERIFY(!mainWindow.isWindowModified());
    QCOMPARE(mainWindow.windowTitle(), QString::fromUtf8("terv.txt – Dorvena"));

    // Save as asks even now, starting at the plan's file; the new one is the plan's from then on.
    const QByteArray firstSaved = FileBytes(first);
    ChooseFileNoting(second, folders, filters);
    key(saveAs);
    QCOMPARE(dialogs.count, 2);
    QCOMPARE(folders.last(), folder.path());
    // A mark made after Save as shows where the next Save goes: the second file gets it and the
    // first keeps its bytes.
    QTest::mouseClick(Day(mainWindow, 9), Qt::LeftButton);
    key(save);
    QCOMPARE(dialogs.count, 2);
    QCOMPARE(FileBytes(second),
             QByteArray("1\r\nMath\r\n3\r\n1/5/03\r\n1/7/03\r\n1/9/03\r\n7\r\n"));
    QCOMPARE(FileBytes(first), firstSaved);
    QCOMPARE(mainWindow.windowTitle(), QString::fromUtf8("masik.txt – Dorvena"));

    // An undo back past the Save shows the mark again; New leaves no file.
    Control<QAction>(mainWindow, "undoAction")->trigger();
    // The undo takes back day 9, which the last Save had written, so the plan differs from its
    // file but still belongs to it.
    QCoreApplication::processEvents();
    QCOMPARE(mainWindow.windowTitle(), QString::fromUtf8("masik.txt[*] – Dorvena"));
    AnswerSaveChanges(QMessageBox::Discard);
    key(QKeySequence(Qt::CTRL | Qt::Key_N));
    QCOMPARE(mainWindow.windowTitle(), QString("Dorvena"));
    // The dialog is only cancelled. Its appearance, the third one counted, shows that Save has no
    // file to write to after New.
    WhenModalActive([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    key(save);
    QCOMPARE(dialogs.count, 3);

    // Load gives the plan its file, and its dialog the same choice of types.
    ChooseFileNoting(first, folders, filters);
    key(QKeySequence(Qt::CTRL | Qt::Key_O));
    QCOMPARE(filters.last(), planFiles);
    QCOMPARE(mainWindow.windowTitle(), QString::fromUtf8("terv.txt – Dorvena"));
    // The loaded plan has days 5 and 7 marked, so this click takes day 5 away and the file is left
    // with one date.
    QTest::mouseClick(Day(mainWindow, 5), Qt::LeftButton);
    key(save);
    // The fourth dialog was that of Load; the Save after it needed none.
    QCOMPARE(dialogs.count, 4);
    QCOMPARE(FileBytes(first), QByteArray("1\r\nMath\r\n1\r\n1/7/03\r\n7\r\n"));
  }

  // Reading breaks off in the middle of a file, after its first name has been read. The subjects
  // and the mark in the window must be the old ones, which means that a load may not touch the
  // plan until the whole file has been read.
  void loadThatFailsChangesNothing() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString bad = folder.filePath("bad.plan");
    {
      // The third line should be the number of dates of Math, and "x" is no number. The block
      // closes the file, so its bytes are on the disk before the program opens it.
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

  // The start and New show today's month; Load and a settings visit the
  // month of the current subject's earliest date, or today's without one.
  void theCalendarShowsThePlansMonthOrToday() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString planFile = folder.filePath("june.plan");
    QVERIFY(
        WriteBytes(planFile, "2\r\nMath\r\nArt\r\n2\r\n0\r\n6/24/27\r\n6/3/27\r\n0\r\n0\r\n0\r\n"));
    // The Program is built directly here, because the clock has to be set before Start, which
    // already shows the clock's month.
    const FixedClock today(2026, 12);
    PressedBoxes messages;
    Program program(DefaultFormatSettings(), messages);
    MainWindow& mainWindow = program.mainWindow();
    mainWindow.setClock(today);
    program.Start();
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
    auto* year = Control<EditableDropDown>(mainWindow, "yearSelector");
    auto* month = Control<EditableDropDown>(mainWindow, "monthSelector");
    // Year, month and the caption of day 3 in one text: the caption shows whether the calendar has
    // followed the two boxes, and whether day 3 is marked.
    auto shows = [&] { return year->text() + " " + month->text() + " " + Caption(mainWindow, 3); };
    QCOMPARE(shows(), QString("2026 December 12/3/26"));

    ChooseFile(planFile);
    QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                      Control<QAction>(mainWindow, "loadAction")));
    QVERIFY(FocusBack(mainWindow));
    // Math's dates stand in the file as 24 June and then 3 June; the mark on day 3 belongs to the
    // earliest one, not the first in the file.
    QCOMPARE(shows(), QString("2027 June Vizsga"));
    // Art has no dates, and picking it leaves the calendar in June; the button then moves on to
    // July, away from Math's month.
    QVERIFY(PickFromList(Control<EditableDropDown>(mainWindow, "subjectSelector"), 1));
    Control<QPushButton>(mainWindow, "nextMonthButton")->click();
    QCOMPARE(shows(), QString("2027 July 7/3/27"));

    // Settings make Math current again, and show its month.
    QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "optionsMenu"),
                      Control<QAction>(mainWindow, "settingsAction")));
    QVERIFY(QTest::qWaitForWindowActive(&program.settingsWindow()));
    // Cancel is enough: the visit to the settings itself brings back the first subject and its
    // month.
    QTest::mouseClick(Control<QPushButton>(program.settingsWindow(), "cancelButton"),
                      Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
    QCOMPARE(shows(), QString("2027 June Vizsga"));

    QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                      Control<QAction>(mainWindow, "newAction")));
    QCOMPARE(shows(), QString("2026 December 12/3/26"));
  }

  // The third argument of Program supplies the format settings anew. The program starts with those
  // of the first argument and must go over to the supplied ones when the locale changes.
  void localeChangeRereadsTheDateFormat() {
    PressedBoxes messages;
    FormatSettings dotted = DefaultFormatSettings();
    dotted.shortDateFormat = "yyyy.mm.dd.";
    dotted.dateSeparator = ".";
    Program program(DefaultFormatSettings(), messages, [&dotted] { return dotted; });
    program.mainWindow().setClock(kJanuary2003);
    program.Start();
    QVERIFY(QTest::qWaitForWindowActive(&program.mainWindow()));
    QCOMPARE(Caption(program.mainWindow(), 3), QString("1/3/03"));

    // Sent straight to the application object, as Qt does when the system's locale changes, so the
    // new captions can be read as soon as the call returns.
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    QCOMPARE(Caption(program.mainWindow(), 3), QString("2003.01.03."));
    // An unmarked day still reads as unmarked.
    QTest::mouseClick(Day(program.mainWindow(), 3), Qt::LeftButton);
    QCOMPARE(Caption(program.mainWindow(), 3), QString("Vizsga"));
  }

  // Ends the program in three ways from inside a running event loop. Nothing was changed, so no
  // question about saving comes between.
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
      // The guard lives for one pass only: when it is destroyed its timer no longer fires, so it
      // cannot end the loop of a later pass. A hang ends with 1 where a proper exit gives 0.
      QObject hangGuard;
      QTimer::singleShot(5000, &hangGuard, [] { QCoreApplication::exit(1); });
      QCOMPARE(QCoreApplication::exec(), 0);
      QCOMPARE(closed.count(), 1);
      QVERIFY(!run.mainWindow.isVisible());
    }
  }

  // Tries four commands with six outcomes of the question, 24 cases in all, each in a new Run with
  // a new folder. For each it is known beforehand whether the command goes on, and the window, the
  // plan and the files are checked against that.
  void unsavedChangesAreAskedAboutBeforeExitCloseNewAndLoad() {
    enum class Command { Exit, CloseBox, New, Load };
    // The order of these values is used as an index into the table of buttons further down, so a
    // new outcome needs its button at the same position.
    enum class Answer { NotAsked, Save, SaveCancelled, SaveFails, Discard, Cancel };
    struct Case {
      // Points into the names vector below, which therefore has to live as long as the cases.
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
    // Done only after all the names are in place, since a vector may move its elements while it
    // grows.
    for (std::size_t i = 0; i < cases.size(); ++i) cases[i].name = names[i].constData();

    for (const Case& c : cases) {
      QTemporaryDir folder;
      QVERIFY(folder.isValid());
      const QString saved = folder.filePath("saved.plan");
      const QString other = folder.filePath("other.plan");
      {
        // other.plan is what Load will read: Art with no dates and 3 days. The empty file named
        // "file" later stands where a folder would be needed, which makes a save beneath it fail.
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
      // For the case without a question the plan is saved first. The saved file is then deleted,
      // so that its existence at the end can only mean that the question was answered with Save.
      if (c.answer == Answer::NotAsked) {
        ChooseFile(saved);
        QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                          Control<QAction>(mainWindow, "saveAction")));
        QVERIFY(FocusBack(mainWindow));
        QVERIFY2(!mainWindow.isWindowModified(), c.name);
        QCOMPARE(mainWindow.windowTitle(), QString::fromUtf8("saved.plan – Dorvena"));
        QVERIFY(QFile::remove(saved));
      }

      // What the command meets once the question, if any, is answered.
      auto thenLoad = [&c, other] {
        // The other three commands open no file dialog of their own, so nothing is armed for them.
        if (c.command == Command::Load) ChooseFile(other);
      };
      // One button for each outcome, in the order of Answer. Three outcomes press Save and differ
      // in what happens in the file dialog after it.
      const QMessageBox::StandardButton buttons[] = {QMessageBox::NoButton, QMessageBox::Save,
                                                     QMessageBox::Save,     QMessageBox::Save,
                                                     QMessageBox::Discard,  QMessageBox::Cancel};
      const QMessageBox::StandardButton button = buttons[static_cast<int>(c.answer)];
      switch (c.answer) {
        case Answer::NotAsked:
          thenLoad();
          break;
        case Answer::Save:
          // Up to three dialogs in a row: the question, the dialog of Save and, for Load, the
          // dialog of Load. Each answer arms the next one.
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
          // Covers Discard and Cancel. After Discard a Load goes on to its file dialog; after
          // Cancel nothing may follow.
          AnswerSaveChanges(button, c.goesOn ? std::function<void()>(thenLoad) : nullptr);
      }
      // Notes the text of each question box shown during the command, so a missing question and a
      // repeated one are both noticed.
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
      // Only Exit and the close box may close the window, and only when the command goes on: Exit
      // with Discard closes it once, Exit with Cancel leaves it visible, and New with Discard
      // empties it without closing it.
      const bool ends = c.command == Command::Exit || c.command == Command::CloseBox;
      QVERIFY2(closed.count() == (ends && c.goesOn ? 1 : 0), c.name);
      QVERIFY2(mainWindow.isVisible() == !(ends && c.goesOn), c.name);
      const QStringList entries = Entries(Control<EditableDropDown>(mainWindow, "subjectSelector"));
      // Math is expected unless New has emptied the list or Load has replaced it with Art.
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
      // A command that was given up has to leave the plan with its changes, including the mark, so
      // that the user can still save it.
      if (!c.goesOn) {
        QVERIFY2(mainWindow.isWindowModified(), c.name);
        QCOMPARE(Caption(mainWindow, 5), QString("Vizsga"));
      }
    }
  }

  // Generate and the three exports must not write over the file the plan was saved to, even if the
  // user picks it, confirms the overwriting, or reaches it through a link. Its bytes are compared
  // after each group of attempts.
  void generateAndExportRefuseThePlanFile() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString planFile = folder.filePath("exams.plan");
    const QString link = folder.filePath("exams.ics");
    // The link is made before its target exists, which a symbolic link allows; the Save below
    // creates the target. The target is a relative name, so it is looked up in the link's own
    // folder.
    QVERIFY(QFile::link("exams.plan", link));
    const QString before = QDir::currentPath();
    RecordedErrors errors;
    Run run;
    QVERIFY(run.Start());
    MainWindow& mainWindow = run.mainWindow;
    // The output file is set to the very name the plan is saved under next, so the two coincide
    // when Generate is pressed.
    QVERIFY(run.AddSubjectsWritingTo({"Math"}, planFile));
    QTest::mouseClick(Day(mainWindow, 5), Qt::LeftButton);
    ChooseFile(planFile);
    QVERIFY(ClickMenu(mainWindow, Control<QMenu>(mainWindow, "fileMenu"),
                      Control<QAction>(mainWindow, "saveAction")));
    QVERIFY(FocusBack(mainWindow));
    QDir::setCurrent(before);
    const QByteArray saved = FileBytes(planFile);
    QCOMPARE(saved, QByteArray("1\r\nMath\r\n1\r\n1/5/03\r\n7\r\n"));

    // The extra mark makes the plan differ from its file, so that writing anything there, even the
    // current plan, would show in the bytes.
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
    // The new output name counts although the window is left with Cancel: the Generate below is no
    // longer refused.
    QVERIFY(run.Press(Control<QPushButton>(run.settings, "cancelButton")));
    ResultsWindow& results = run.program.resultsWindow();
    // All three exports happen while the results window is open. The overwrite question of the
    // file dialog is answered with Yes, so the refusal has to come from the program itself.
    WhenShown(results, [&] {
      // The link's target exists: the dialog asks first. So do CSV… and PDF….
      ChooseFile(link, [] { PressInNextBox(QMessageBox::Yes); });
      QTest::mouseClick(Control<QPushButton>(results, "exportButton"), Qt::LeftButton);
      ChooseFile(planFile, [] { PressInNextBox(QMessageBox::Yes); });
      QTest::mouseClick(Control<QPushButton>(results, "csvButton"), Qt::LeftButton);
      // PDF first opens a dialog with choices, and the file dialog comes after its Ok, so the file
      // is armed inside this callback.
      WhenModalActive([&](QWidget* choice) {
        ChooseFile(planFile, [] { PressInNextBox(QMessageBox::Yes); });
        QTest::mouseClick(Control<QPushButton>(*choice, "okButton"), Qt::LeftButton);
      });
      QTest::mouseClick(Control<QPushButton>(results, "pdfButton"), Qt::LeftButton);
    });
    QTest::mouseClick(Control<QPushButton>(mainWindow, "generateButton"), Qt::LeftButton);
    QDir::setCurrent(before);
    // One refusal for each of the three exports, while Generate itself succeeded: days 5 and 9
    // give two schedules for the single subject.
    QCOMPARE(errors.texts, QStringList(3, "A kimeneti fájl maga a tervfájl."));
    QCOMPARE(FileBytes(planFile), saved);
    QCOMPARE(run.messages.texts, QStringList{QString::fromUtf8("2 megoldást találtam!")});
  }

  // The count comes once the output is whole: a failure at its close is said alone.
  void aGenerateWhoseOutputFailsSaysOnlyTheFailure() {
    // /dev/full is a Linux device that can be opened but refuses written data for lack of space,
    // which is error number 28 there. The failure thus appears when the buffered output is written
    // out, not at the opening.
    RecordedErrors errors;
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math"}, "/dev/full"));
    QTest::mouseClick(Day(run.mainWindow, 5), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    QTRY_COMPARE(errors.texts, QStringList{"I/O error 28."});
    QCOMPARE(run.messages.texts, QStringList{});
    QVERIFY(!run.program.resultsWindow().isVisible());
  }

  // With a relative output name the note under the message has to give the full path, as well as
  // the preparation rule in use.
  void theMessageAfterGenerateNamesTheFileUnderIt() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString before = QDir::currentPath();
    Run run;
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math"}, "out.txt"));
    QTest::mouseClick(Day(run.mainWindow, 5), Qt::LeftButton);
    // The name "out.txt" is resolved when Generate runs, so the current folder is moved to the
    // temporary one just for that and put back afterwards.
    QVERIFY(QDir::setCurrent(folder.path()));
    WhenShown(run.program.resultsWindow(), [] {});
    QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
    QDir::setCurrent(before);
    QCOMPARE(run.messages.texts, QStringList{QString::fromUtf8("1 megoldást találtam!")});
    QCOMPARE(run.messages.notes,
             QStringList{QString::fromUtf8("Kimeneti fájl: ") +
                         QFileInfo(folder.filePath("out.txt")).absoluteFilePath() +
                         QString::fromUtf8(" · Felkészülési idő: A tantárgyak sorrendjében")});
  }

  // Options -> "Felkészülési idő számítása": two choices, one checked, the
  // list's order at first. Generate and Check plan follow the one chosen, its
  // message and the results window's title name it, and the next start has it.
  void thePrepDaysRuleIsChosenFromTheOptionsAndKept() {
    // The choice is kept outside the Run and is found by the next one. The test goes through three
    // Runs to see it taken over and then reset.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Math with 10 days on 3 or 12 January, Physics with none on 8 January.
    const QString planFile = folder.filePath("plan.txt");
    QFile file(planFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("2\r\nMath\r\nPhysics\r\n2\r\n1\r\n1/3/03\r\n1/12/03\r\n1/8/03\r\n10\r\n0\r\n");
    file.close();
    const QString before = QDir::currentPath();
    // Picks a rule with the mouse through the submenu, which opens a moment after its parent item
    // is clicked, so it is waited for. It returns false instead of using QVERIFY, since a lambda
    // with a result cannot.
    auto choose = [](Run& run, const char* name) {
      QMenu* options = Control<QMenu>(run.mainWindow, "optionsMenu");
      QMenu* rules = Control<QMenu>(run.mainWindow, "prepDaysRuleMenu");
      if (!ClickMenu(run.mainWindow, options, rules->menuAction())) return false;
      if (!QTest::qWaitFor([rules] { return rules->isVisible(); })) return false;
      QAction* action = Control<QAction>(run.mainWindow, name);
      QTest::mouseClick(rules, Qt::LeftButton, {}, rules->actionGeometry(action).center());
      QCoreApplication::processEvents();
      return true;
    };
    // Clears the earlier messages, so that the comparisons see those of one Generate. The output
    // name is the relative default, so the current folder decides where the file goes.
    auto generate = [&](Run& run) {
      run.messages.texts.clear();
      run.messages.notes.clear();
      QDir::setCurrent(folder.path());
      WhenShown(run.program.resultsWindow(), [] {});
      QTest::mouseClick(Control<QPushButton>(run.mainWindow, "generateButton"), Qt::LeftButton);
      QDir::setCurrent(before);
    };
    const QString output = QFileInfo(folder.filePath("dorvena.txt")).absoluteFilePath();
    {
      Run run;
      QVERIFY(run.Start());
      QAction* list = Control<QAction>(run.mainWindow, "listOrderRuleAction");
      QAction* beforeEach = Control<QAction>(run.mainWindow, "beforeEachExamRuleAction");
      QCOMPARE(Control<QMenu>(run.mainWindow, "prepDaysRuleMenu")->title(),
               QString::fromUtf8("Felkészülési idő számítása"));
      QCOMPARE(list->text(), QString::fromUtf8("A tantárgyak sorrendjében"));
      QCOMPARE(beforeEach->text(), QString::fromUtf8("Minden vizsga előtt"));
      QVERIFY(list->isCheckable() && beforeEach->isCheckable());
      QVERIFY(list->isChecked() && !beforeEach->isChecked());
      QVERIFY(run.Load(planFile));
      // With the list's order both of Math's dates go with Physics on 8 January, which needs no
      // days itself, so there are two schedules.
      generate(run);
      QCOMPARE(run.messages.texts, QStringList{QString::fromUtf8("2 megoldást találtam!")});
      QCOMPARE(run.program.resultsWindow().windowTitle(),
               QString::fromUtf8("Kimenet – Felkészülési idő: A tantárgyak sorrendjében"));

      QVERIFY(choose(run, "beforeEachExamRuleAction"));
      QVERIFY(beforeEach->isChecked() && !list->isChecked());
      // Now Math's 10 days must be free before Math's own exam. On 12 January only 4 days have
      // passed since Physics on the 8th, so that schedule drops out; on 3 January no exam comes
      // before Math, so that one stays.
      generate(run);
      QCOMPARE(run.messages.texts, QStringList{QString::fromUtf8("1 megoldást találtam!")});
      QCOMPARE(run.messages.notes,
               QStringList{QString::fromUtf8("Kimeneti fájl: ") + output +
                           QString::fromUtf8(" · Felkészülési idő: Minden vizsga előtt")});
      QCOMPARE(run.program.resultsWindow().windowTitle(),
               QString::fromUtf8("Kimenet – Felkészülési idő: Minden vizsga előtt"));
      QCOMPARE(ScheduleRows(run.program.resultsWindow()), QStringList{"1/3/03|1/8/03"});
      // The plan file knows nothing of the choice: saved, it is as loaded.
      QVERIFY(!run.mainWindow.changed());
    }
    {
      // Built after the first Run is gone, so the rule it finds checked can only come from what
      // was stored.
      Run next;
      QVERIFY(next.Start());
      QVERIFY(Control<QAction>(next.mainWindow, "beforeEachExamRuleAction")->isChecked());
      QVERIFY(!Control<QAction>(next.mainWindow, "listOrderRuleAction")->isChecked());
      QVERIFY(next.Load(planFile));
      generate(next);
      QCOMPARE(next.messages.texts, QStringList{QString::fromUtf8("1 megoldást találtam!")});
      // Back to the default, for the tests after this one.
      QVERIFY(choose(next, "listOrderRuleAction"));
      QVERIFY(Control<QAction>(next.mainWindow, "listOrderRuleAction")->isChecked());
    }
    // This Run is not started: the checked item is already right once the window has been built.
    Run last;
    QVERIFY(Control<QAction>(last.mainWindow, "listOrderRuleAction")->isChecked());
  }

  // A plan with unsaved changes is copied to the state folder, and a program that starts after one
  // that ended abruptly offers the copy. The first Run stands for the killed program, the second
  // for the next start.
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
      // Has to be set before Start, since the offer of an earlier copy comes at the first
      // activation.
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
      // Waits up to twice the two seconds, which leaves room for a slow machine.
      QTRY_VERIFY_WITH_TIMEOUT(FilesIn(state.path()).join(' ').contains(".plan"), 4000);
      // Only names with ".plan" are considered, so other files in the state folder do not disturb
      // the test.
      const QString copy = state.filePath(FilesIn(state.path()).filter(".plan").first());
      QCOMPARE(FileBytes(copy), marked);
    }  // gone without a clean end, as after a kill

    Run next;
    next.program.KeepRecoveryCopies(state.path().toStdString());
    QString question, fileLine;
    // Armed before Start, as the box opens by itself soon afterwards. The name is checked, so that
    // another modal window is not answered by mistake; the question then stays empty and the wait
    // below fails.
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
    // The plan still belongs to the file it was saved to, although its content comes from the
    // copy.
    QCOMPARE(next.mainWindow.planFileName(), planFile.toStdString());
    QCOMPARE(next.program.plan().prepDays(1), 7);
    // A history of its own, where no undo makes the plan unchanged.
    auto* undo = Control<QAction>(next.mainWindow, "undoAction");
    QVERIFY(!undo->isEnabled());
    // A mark and its undo lead back to the restored state. That state has never been saved in this
    // program, so the window must still show the plan as changed.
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
    // The plan file now has what the copy had, day 7 included, and with the plan saved the state
    // folder is empty again.
    QCOMPARE(FileBytes(planFile), marked);
    QCOMPARE(FilesIn(state.path()), QStringList{});
    QVERIFY(!next.mainWindow.isWindowModified());
  }

  // A link in the state folder is never followed: a left copy that is one is
  // not offered, and the plan file it leads to stays as it was.
  void aRecoveryCopyThatIsALinkLeadsNowhere() {
    QTemporaryDir state;
    QTemporaryDir folder;
    QVERIFY(state.isValid() && folder.isValid());
    const QString other = folder.filePath("other.plan");
    const QByteArray otherBytes = "1\r\nOther\r\n1\r\n1/9/03\r\n7\r\n";
    {
      QFile file(other);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(otherBytes);
    }
    // The link is named like a recovery copy and leads to a readable plan, so only its being a
    // link keeps it from being offered.
    QVERIFY(QFile::link(other, state.filePath("recovery-linked.plan")));
    BoxShows offered("restoreBox");
    // If the box did come up it would be answered with Restore, so a wrong offer has visible
    // effects and does not leave the test waiting.
    AnswerBoxes restore("restoreBox", "restoreButton");
    Run run;
    run.program.KeepRecoveryCopies(state.path().toStdString());
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math"}));
    QTest::mouseClick(Day(run.mainWindow, 5), Qt::LeftButton);
    // Writes the copy at once, so the test need not wait for the two seconds.
    run.mainWindow.WriteRecoveryCopy();
    QCOMPARE(offered.texts, QStringList{});
    QCOMPARE(FileBytes(other), otherBytes);
    QVERIFY(QFileInfo(state.filePath("recovery-linked.plan")).isSymLink());
    QCOMPARE(FilesIn(state.path()).filter(".plan").size(), 2);  // the link and our own copy
  }

  // Where no copy can be written the user hears it once, not at each change.
  void aStateFolderThatTakesNoCopyIsSaidOnce() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    {
      QFile file(folder.filePath("file"));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    Run run;
    // The path goes through an ordinary file as if it were a folder, so the state folder cannot be
    // created and every attempt to write a copy fails.
    run.program.KeepRecoveryCopies(folder.filePath("file/state").toStdString());
    QVERIFY(run.Start());
    QVERIFY(run.AddSubjects({"Math"}));
    QTest::mouseClick(Day(run.mainWindow, 5), Qt::LeftButton);
    // Two changes, two attempts, both in vain; the lists below must hold a single message with its
    // reason.
    run.mainWindow.WriteRecoveryCopy();
    QTest::mouseClick(Day(run.mainWindow, 7), Qt::LeftButton);
    run.mainWindow.WriteRecoveryCopy();
    QCOMPARE(run.messages.texts, QStringList{QString::fromUtf8(
                                     "A mentetlen tervről nem készülhet helyreállítási másolat.")});
    QCOMPARE(run.messages.notes, QStringList{"Invalid filename."});
  }

  // Several programs use one state folder: a copy must not be offered while its owner runs, must
  // go when its owner exits cleanly, and must be offered when its owner was killed. The last part
  // also leaves a damaged copy for the next start.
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
      // Each program writes a file of its own, so the second does not replace the copy of the
      // first.
      first.mainWindow.WriteRecoveryCopy();
      second.mainWindow.WriteRecoveryCopy();
      QCOMPARE(copies().size(), 2);
      // A third program started meanwhile is offered neither.
      BoxShows offered("restoreBox");
      {
        Run third;
        third.program.KeepRecoveryCopies(folder);
        QVERIFY(third.Start());
        // The offer is posted at the first activation, which Start waits
        // for; a call posted after it comes after it.
        bool offerDue = true;
        QTimer::singleShot(0, &third.mainWindow, [&offerDue] { offerDue = false; });
        QVERIFY(QTest::qWaitFor([&offerDue] { return !offerDue; }, 2000));
      }
      QCOMPARE(offered.texts, QStringList{});
      // The second ends cleanly, letting its changes go; the first is killed.
      AnswerSaveChanges(QMessageBox::Discard);
      QVERIFY(ClickMenu(second.mainWindow, Control<QMenu>(second.mainWindow, "fileMenu"),
                        Control<QAction>(second.mainWindow, "exitAction")));
      // Only the copy of the second is gone. The first leaves the block without closing its
      // window, which stands for the kill.
      QCOMPARE(copies().size(), 1);
    }
    // The first's copy comes back; one that cannot be read can only go.
    {
      QFile damaged(state.filePath("recovery-damage.plan"));
      QVERIFY(damaged.open(QIODevice::WriteOnly));
      // The beginning is a proper plan with one subject and one date, but the date cannot be read.
      // Such a copy can be recognised as unusable only by reading it.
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
    // A std::function, because the callback has to name itself in order to arm itself again for
    // the next box. It is captured by reference and lives until the end of the test.
    std::function<void(QWidget*)> answer = [&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (!box || box->objectName() != "restoreBox") return;
      texts.append(box->text());
      reasons.append(box->informativeText());
      // The box for an unreadable copy has no Restore button, so its absence is recorded here and
      // not treated as an error.
      auto* restore = box->findChild<QPushButton*>("restoreButton");
      restorable.append(restore != nullptr);
      if (restore) {
        QTest::mouseClick(restore, Qt::LeftButton);
      } else {
        // Armed before the click, since discarding the damaged copy leads to the offer of the next
        // one.
        WhenModalActive(answer);  // the next copy after this one
        QTest::mouseClick(Control<QPushButton>(*box, "discardButton"), Qt::LeftButton);
      }
    };
    WhenModalActive(answer);
    QVERIFY(next.Start());
    QTRY_COMPARE(restorable.size(), 2);
    // The damaged copy comes first because it is newer, with the reason why it cannot be read. The
    // second box has no reason and no file line, as the plan of the first program was never saved.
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

}  // namespace dorvena::window_tests

// The application object has to exist before the first window is created, so it comes before the
// tests. qExec takes the arguments, which allows single test functions to be named on the command
// line, and returns 0 only if no test failed, which becomes the exit code.
int main(int argc, char** argv) {
  dorvena::Application app(argc, argv);
  dorvena::window_tests::MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
