// What Nyomtatás… and PDF… ask first: a row count past the limit is refused
// by name, never cut back unseen.

#include "ui/print_choice_window.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "platform/widgets/application.h"
#include "tests/ui/modal_support.h"
#include "tests/ui/window_controls.h"

namespace dorvena {

using testing::Control;
using testing::WhenModalActive;

class PrintChoiceWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void aCountPastTheLimitIsRefusedWithTheLimit_data() {
    QTest::addColumn<qint64>("schedules");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");  // empty: accepted
    QTest::addColumn<int>("rows");
    const QString pastAll = QString::fromUtf8("Legfeljebb 10000 megoldás kerülhet a táblázatba.");
    QTest::newRow("the largest table") << qint64(50000) << "10000"
                                       << "" << 10000;
    QTest::newRow("one past the largest table") << qint64(50000) << "10001" << pastAll << 10000;
    QTest::newRow("far past it") << qint64(50000) << "250000" << pastAll << 10000;
    QTest::newRow("as many as there are") << qint64(6) << "6"
                                          << "" << 6;
    QTest::newRow("more than there are")
        << qint64(6) << "7" << QString::fromUtf8("Legfeljebb 6 megoldás kerülhet a táblázatba.")
        << 6;
  }
  // Refused, the window stays open with the count selected to be typed again.
  void aCountPastTheLimitIsRefusedWithTheLimit() {
    QFETCH(qint64, schedules);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(int, rows);
    PrintChoiceWindow choice;
    QStringList shown;
    bool stayedOpen = false;
    WhenModalActive([&](QWidget* window) {
      QTest::mouseClick(Control<QRadioButton>(*window, "tableChoice"), Qt::LeftButton);
      auto* count = Control<QSpinBox>(*window, "tableRowsBox");
      count->setFocus();
      count->selectAll();
      QTest::keyClicks(count, typed);
      if (!refusal.isEmpty()) {
        WhenModalActive([&](QWidget* box) {
          shown << static_cast<QMessageBox*>(box)->text();
          static_cast<QMessageBox*>(box)->accept();
        });
        // OK shows the refusal and returns once it is pressed away.
        QTest::mouseClick(Control<QPushButton>(*window, "okButton"), Qt::LeftButton);
        auto* text = count->findChild<QLineEdit*>();
        // Without a window manager the focus stays put, not given back.
        stayedOpen = window->isVisible() && window->focusWidget() == count && text != nullptr &&
                     text->selectedText() == typed;
        count->selectAll();
        QTest::keyClicks(count, QString::number(rows));
      }
      QTest::mouseClick(Control<QPushButton>(*window, "okButton"), Qt::LeftButton);
    });
    QVERIFY(choice.Execute(schedules));
    QVERIFY(choice.tableChosen());
    QCOMPARE(choice.tableRows(), rows);
    QCOMPARE(shown, refusal.isEmpty() ? QStringList() : QStringList{refusal});
    QCOMPARE(stayedOpen, !refusal.isEmpty());
  }

  // The arrows stop at the limit; a count left from a larger table comes back
  // within the next one's.
  void theArrowsStopAtTheLimit() {
    PrintChoiceWindow choice;
    WhenModalActive([&](QWidget* window) {
      QTest::mouseClick(Control<QRadioButton>(*window, "tableChoice"), Qt::LeftButton);
      auto* count = Control<QSpinBox>(*window, "tableRowsBox");
      QCOMPARE(count->value(), 40);
      count->setFocus();
      for (int i = 0; i < 5; ++i) QTest::keyClick(count, Qt::Key_Up);
      QCOMPARE(count->value(), 43);
      QTest::mouseClick(Control<QPushButton>(*window, "okButton"), Qt::LeftButton);
    });
    QVERIFY(choice.Execute(43));
    QCOMPARE(choice.tableRows(), 43);
    WhenModalActive([&](QWidget* window) {
      QCOMPARE(Control<QSpinBox>(*window, "tableRowsBox")->value(), 12);
      QTest::mouseClick(Control<QPushButton>(*window, "okButton"), Qt::LeftButton);
    });
    QVERIFY(choice.Execute(12));
    QCOMPARE(choice.tableRows(), 12);
  }

  // The schedule alone is never refused, whatever the count box says.
  void theScheduleIsNotCountedAgainstTheLimit() {
    PrintChoiceWindow choice;
    WhenModalActive([&](QWidget* window) {
      QTest::mouseClick(Control<QRadioButton>(*window, "tableChoice"), Qt::LeftButton);
      auto* count = Control<QSpinBox>(*window, "tableRowsBox");
      count->selectAll();
      QTest::keyClicks(count, "99");
      QTest::mouseClick(Control<QRadioButton>(*window, "scheduleChoice"), Qt::LeftButton);
      QTest::mouseClick(Control<QPushButton>(*window, "okButton"), Qt::LeftButton);
    });
    QVERIFY(choice.Execute(5));
    QVERIFY(!choice.tableChosen());
  }
};

}  // namespace dorvena

int main(int argc, char** argv) {
  dorvena::Application app(argc, argv);
  dorvena::PrintChoiceWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "print_choice_window_test.moc"
