// The Súgó window: opened from the main window, its contents list leading
// through the guide shipped with the program.

#include "ui/help_window.h"

#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include "app/program.h"
#include "platform/widgets/application.h"
#include "tests/support/messages.h"
#include "tests/ui/window_controls.h"

namespace dorvena {

using testing::Control;

namespace {

// The first line the view shows, as the block under its top left corner.
QString TopLine(QTextBrowser& view) { return view.cursorForPosition(QPoint(4, 4)).block().text(); }

}  // namespace

class HelpWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void f1AndTheMenuItemOpenTheGuide() {
    testing::RecordingSink messages;
    Program program(DefaultFormatSettings(), messages);
    MainWindow& main = program.mainWindow();
    main.setHelpGuide(DORVENA_HELP_GUIDE);
    program.Start();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QVERIFY(main.findChild<HelpWindow*>() == nullptr);

    QTest::keyClick(&main, Qt::Key_F1);
    HelpWindow* help = nullptr;
    QVERIFY(QTest::qWaitFor([&] { return (help = main.findChild<HelpWindow*>()) != nullptr; }));
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QCOMPARE(help->windowTitle(), QString::fromUtf8("Súgó"));
    QVERIFY2(!help->isModal(), "the guide stays open beside the work");
    QVERIFY(Control<QTextBrowser>(*help, "guideView")->toPlainText().contains("Generate!"));
    help->close();
    QVERIFY(!help->isVisible());

    // The menu item, its caption as it always was, opens the same window.
    auto* menu = Control<QMenu>(main, "helpMenu");
    auto* item = Control<QAction>(main, "helpAction");
    QCOMPARE(item->text(), QString("&Help"));
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QMenuBar* bar = main.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QVERIFY(QTest::qWaitFor([menu] { return menu->isVisible(); }));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QTRY_VERIFY(help->isVisible());
    QCOMPARE(main.findChildren<HelpWindow*>().size(), 1);
  }

  // Each entry names a chapter of the guide, and choosing one, by click or
  // by arrow key, brings its heading to the top of the view.
  void theContentsListMovesTheView() {
    HelpWindow help(DORVENA_HELP_GUIDE);
    help.ShowGuide();
    QVERIFY(QTest::qWaitForWindowActive(&help));
    auto* contents = Control<QListWidget>(help, "contentsList");
    auto* view = Control<QTextBrowser>(help, "guideView");
    QVERIFY(contents->hasFocus());
    QVERIFY2(contents->count() >= 8, "a chapter for each part of the program");
    QStringList chapters;
    for (int row = 0; row < contents->count(); ++row) chapters << contents->item(row)->text();
    for (const char* wanted : {"A főablak", "A szabályok", "Terv ellenőrzése", "A sorrendek",
                               "Importálás és exportálás", "A fájlok"}) {
      QVERIFY2(chapters.contains(QString::fromUtf8(wanted)), wanted);
    }

    const int last = contents->count() - 1;
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {},
                      contents->visualItemRect(contents->item(3)).center());
    QCOMPARE(TopLine(*view), chapters[3]);
    QVERIFY(view->verticalScrollBar()->value() > 0);
    QTest::keyClick(contents, Qt::Key_Down);
    QCOMPARE(TopLine(*view), chapters[4]);
    QTest::keyClick(contents, Qt::Key_Up);
    QTest::keyClick(contents, Qt::Key_Up);
    QCOMPARE(TopLine(*view), chapters[2]);
    // The last chapter is short: the view goes as far as it can, showing it.
    QTest::keyClick(contents, Qt::Key_End);
    QCOMPARE(contents->currentRow(), last);
    QCOMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
    QVERIFY(view->toPlainText().indexOf(chapters[last]) >= 0);
    QTest::keyClick(contents, Qt::Key_Home);
    QCOMPARE(TopLine(*view), chapters[0]);
  }

  void escapeClosesIt_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("from the contents list") << "contentsList";
    QTest::newRow("from the guide") << "guideView";
  }
  void escapeClosesIt() {
    QFETCH(QString, focus);
    HelpWindow help(DORVENA_HELP_GUIDE);
    help.ShowGuide();
    QVERIFY(QTest::qWaitForWindowActive(&help));
    QTest::keyClick(&help, Qt::Key_Tab);
    if (focus == "contentsList") QTest::keyClick(&help, Qt::Key_Backtab);
    QWidget* focused = Control<QWidget>(help, focus.toLatin1().constData());
    QTRY_VERIFY(focused->hasFocus());
    QTest::keyClick(focused, Qt::Key_Escape);
    QVERIFY(!help.isVisible());
  }

  void everyControlHasAHungarianName() {
    HelpWindow help(DORVENA_HELP_GUIDE);
    QCOMPARE(Control<QListWidget>(help, "contentsList")->accessibleName(),
             QString::fromUtf8("Tartalom"));
    QCOMPARE(Control<QTextBrowser>(help, "guideView")->accessibleName(),
             QString::fromUtf8("Felhasználói útmutató"));
  }

  // The program finds the guide from its own folder: the build tree has it
  // where the package puts it; without it the window says where it looked.
  void theGuideIsFoundBesideTheProgram() {
    const QString built = HelpGuideBeside(DORVENA_PROGRAM_FOLDER);
    QCOMPARE(QFileInfo(built).canonicalFilePath(),
             QFileInfo(DORVENA_HELP_GUIDE).canonicalFilePath());
    HelpWindow missing("/nonexistent/dorvena.html");
    QCOMPARE(Control<QListWidget>(missing, "contentsList")->count(), 0);
    QVERIFY(Control<QTextBrowser>(missing, "guideView")
                ->toPlainText()
                .contains(QString::fromUtf8("nem található itt: /nonexistent/dorvena.html")));
  }
};

}  // namespace dorvena

int main(int argc, char** argv) {
  dorvena::Application app(argc, argv);
  dorvena::HelpWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "help_window_test.moc"
