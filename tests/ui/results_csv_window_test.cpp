// The results window's CSV…: the separator and the byte-order mark follow
// the decimal separator of the locale the window shows its numbers in.

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "platform/widgets/application.h"
#include "results/results_store.h"
#include "tests/ui/modal_support.h"
#include "tests/ui/window_controls.h"
#include "ui/results_window.h"

namespace dorvena {

using testing::Control;
using testing::WhenModalActive;

// Exports one small table through the real file dialog under several default locales and compares
// the file byte for byte.
class ResultsCsvWindowTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs this after each data row, even a failed one, so a row's locale does not reach the
  // next.
  void cleanup() { QLocale::setDefault(QLocale::c()); }

  void theTableIsSeparatedAsTheLocalesSpreadsheetsExpect_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("written");
    // With a decimal point the separator is a comma, so the semicolon in the second name needs no
    // quotes.
    QTest::newRow("C") << QLocale::c()
                       << QByteArray("Math,Fizika; kémia\r\n2027-03-01,2027-03-05\r\n");
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates)
                           << QByteArray("Math,Fizika; kémia\r\n2027-03-01,2027-03-05\r\n");
    // With a decimal comma the separator is a semicolon: the name containing one is quoted, and
    // the file starts with the UTF-8 mark EF BB BF.
    QTest::newRow("hu_HU") << QLocale(QLocale::Hungarian, QLocale::Hungary)
                           << QByteArray(
                                  "\xEF\xBB\xBFMath;\"Fizika; kémia\"\r\n"
                                  "2027-03-01;2027-03-05\r\n");
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany)
                           << QByteArray(
                                  "\xEF\xBB\xBFMath;\"Fizika; kémia\"\r\n"
                                  "2027-03-01;2027-03-05\r\n");
  }
  void theTableIsSeparatedAsTheLocalesSpreadsheetsExpect() {
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, written);
    // Set before the results window is built, so that the window has this locale from the start.
    QLocale::setDefault(locale);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    ResultsStore store;
    store.Start({"Math", "Fizika; kémia"});
    // The texts and the dates differ in form on purpose to the check: 3/1/27 here must come out as
    // 2027-03-01.
    store.SetCandidateTexts({{"3/1/27"}, {"3/5/27"}});
    store.SetCandidateDates({{EncodeDate(2027, 3, 1)}, {EncodeDate(2027, 3, 5)}});
    // Choices count from 1, so this takes the first and only date of both subjects.
    const std::vector<int> schedule = {1, 1};
    store.AddSchedule(schedule);
    ResultsWindow results(store);
    results.show();
    QVERIFY(QTest::qWaitForWindowExposed(&results));
    const QString path = folder.filePath("table.csv");
    // Registered before the click, since the dialog opens while the click is being handled.
    WhenModalActive([&path](QWidget* modal) {
      auto* name = modal->findChild<QLineEdit*>("fileNameEdit");
      if (!qobject_cast<QFileDialog*>(modal) || !name) return;
      name->setText(path);
      QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(Control<QPushButton>(results, "csvButton"), Qt::LeftButton);
    QFile file(path);
    // Opened without the Text flag, which could alter the line ends; the CR LF pairs are part of
    // what is compared.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), written);
  }
};

}  // namespace dorvena

int main(int argc, char** argv) {
  dorvena::Application app(argc, argv);
  dorvena::ResultsCsvWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "results_csv_window_test.moc"
