/*
 * Runs one long editing session in the modal subjects window, then takes it back step by step from
 * the main window. The edits run inside a callback that InSubjectsWindow starts once the window is
 * active; results needed later are collected in seen, questions and run.messages and compared
 * after the window has closed. The order of the edits matters, because the undo part expects
 * exactly their reverse.
 */
#include "tests/ui/window_test_support.h"

namespace dorvena::window_tests {

namespace {
QStringList Rows(QWidget& window) {
  QStringList rows;
  auto* list = Control<QListWidget>(window, "subjectList");
  for (int i = 0; i < list->count(); ++i) rows.append(list->item(i)->text());
  return rows;
}

// Opens Szerkesztés -> Tantárgyak… and runs work in it, then closes it by Escape.
bool InSubjectsWindow(Run& run, std::function<void(QWidget&)> work) {
  // Stays false when another modal window comes up or Escape leaves this one visible; the wait
  // below then runs out and the function returns false.
  bool worked = false;
  WhenModalActive([&worked, work = std::move(work)](QWidget* window) {
    if (window->objectName() != "subjectsWindow") return;
    work(*window);
    QTest::keyClick(window, Qt::Key_Escape);
    worked = !window->isVisible();
  });
  return ClickMenu(run.mainWindow, Control<QMenu>(run.mainWindow, "editMenu"),
                   Control<QAction>(run.mainWindow, "subjectsAction")) &&
         QTest::qWaitFor([&worked] { return worked; }) && FocusBack(run.mainWindow);
}
}  // namespace

class SubjectsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void editsTheListOneStepEach() {
    Run run;
    QVERIFY(run.Start());
    MainWindow& mainWindow = run.mainWindow;
    QVERIFY(run.AddSubjects({"Math", "Physics", "Chemistry"}));
    // Gives Math, the current subject, one date. That date is why its removal asks a question
    // while Chemistry's does not.
    QTest::mouseClick(Day(mainWindow, 5), Qt::LeftButton);
    auto* subjects = Control<EditableDropDown>(mainWindow, "subjectSelector");
    QCOMPARE(Control<QAction>(mainWindow, "subjectsAction")->text(),
             QString::fromUtf8("&Tantárgyak…"));
    BoxShows questions("removeSubjectBox");
    QStringList seen;
    // A check that fails in here returns from the lambda and not from the test; the failure is
    // still recorded, and Escape still closes the window.
    QVERIFY(InSubjectsWindow(run, [&](QWidget& window) {
      seen = Rows(window);
      auto* list = Control<QListWidget>(window, "subjectList");
      auto* name = Control<QLineEdit>(window, "nameBox");
      auto press = [&](const char* button) {
        QTest::mouseClick(Control<QPushButton>(window, button), Qt::LeftButton);
      };
      // Math, current, goes down a place and stays selected.
      QCOMPARE(list->currentRow(), 0);
      QVERIFY(!Control<QPushButton>(window, "upButton")->isEnabled());
      press("downButton");
      QCOMPARE(list->currentRow(), 1);
      // Physics renamed from the keyboard; then to a name the list holds.
      list->setCurrentRow(0);
      QCOMPARE(name->text(), QString("Physics"));
      TypeInto(name, "Fizika");
      QTest::keyClick(name, Qt::Key_Return);
      // Math is still in the list at row 1, so this rename is refused with a message and the row
      // stays Fizika.
      TypeInto(name, "Math");
      press("renameButton");
      // Math has a date: asked first, No keeps it, Yes removes it.
      list->setCurrentRow(1);
      // The answer has to be arranged before each press, since the question is modal. After No the
      // row is still selected, so the second press asks about Math again.
      PressInNextBox(QMessageBox::No);
      press("removeButton");
      PressInNextBox(QMessageBox::Yes);
      press("removeButton");
      // Chemistry has none: it goes without a question.
      press("removeButton");
      // Adds the one row left, Fizika, after the three taken at the start: four in all.
      seen << Rows(window);
      for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!qobject_cast<QAbstractButton*>(control) && !qobject_cast<QLineEdit*>(control) &&
            !qobject_cast<QListWidget*>(control) && !qobject_cast<QLabel*>(control))
          continue;
        // Inner widgets, such as those a list is built from, have the control as parent and need
        // no names of their own.
        if (control->parent() != &window) continue;  // a part of a control
        QVERIFY2(!control->objectName().isEmpty(), qPrintable(control->accessibleName()));
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
      }
    }));
    QCOMPARE(seen, (QStringList{QString::fromUtf8("Math – 1 nap, felkészülés: 7 nap"),
                                QString::fromUtf8("Physics – 0 nap, felkészülés: 0 nap"),
                                QString::fromUtf8("Chemistry – 0 nap, felkészülés: 0 nap"),
                                QString::fromUtf8("Fizika – 0 nap, felkészülés: 0 nap")}));
    // The same question twice, once for No and once for Yes.
    QCOMPARE(
        questions.texts,
        QStringList(2, QString::fromUtf8("Törli a(z) „Math” tantárgyat és 1 megjelölt napját?")));
    QCOMPARE(run.messages.texts,
             QStringList{QString::fromUtf8("Ez a tantárgy már szerepel: Math")});
    QCOMPARE(Entries(subjects), QStringList{"Fizika"});
    QCOMPARE(subjects->text(), QString("Fizika"));
    // Math's mark went with it, so day 5 shows its date again.
    QCOMPARE(Caption(mainWindow, 5), QString("1/5/03"));

    // Each edit is one step: the removals, the rename and the move come back in turn.
    auto* undo = Control<QAction>(mainWindow, "undoAction");
    QCOMPARE(undo->text(), QString::fromUtf8("&Visszavonás: Tantárgy törlése"));
    // Undo returns Chemistry, then Math, then the old name Physics, then Math's first place. The
    // refused rename and the removal answered with No left no step.
    const QList<QStringList> back{{"Fizika", "Chemistry"},
                                  {"Fizika", "Math", "Chemistry"},
                                  {"Physics", "Math", "Chemistry"},
                                  {"Math", "Physics", "Chemistry"}};
    for (const QStringList& entries : back) {
      undo->trigger();
      QCoreApplication::processEvents();
      QCOMPARE(Entries(subjects), entries);
    }
    QCOMPARE(subjects->text(), QString("Math"));
    // Undoing Math's removal brought its date back as well.
    QCOMPARE(Caption(mainWindow, 5), QString("Vizsga"));
    // All four edits are undone, so the next step is the day marked before the window was opened.
    QCOMPARE(undo->text(), QString::fromUtf8("&Visszavonás: Nap kijelölése"));
  }
};

}  // namespace dorvena::window_tests

int main(int argc, char** argv) {
  dorvena::Application app(argc, argv);
  dorvena::window_tests::SubjectsWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "subjects_window_test.moc"
