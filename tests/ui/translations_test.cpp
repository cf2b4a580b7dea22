/*
 * Checks the program's texts against the translation file from several sides. A table ties single
 * texts to their context and to the place where they show, a sweep over the windows finds texts
 * that are neither in the file nor among the system's own, and a word list catches English that
 * slipped in. Two more tests swap translators and locales to see that the windows, the plain
 * libraries and Qt's own buttons follow. Translators and the default locale belong to the whole
 * process, so init() sets both again before each test.
 */
#include "platform/widgets/translations.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <QXmlStreamReader>
#include <algorithm>
#include <functional>

#include "app/program.h"
#include "app/version.h"
#include "planfile/planfile.h"
#include "platform/runtime/translation.h"
#include "platform/widgets/application.h"
#include "platform/widgets/day_button.h"
#include "platform/widgets/progress_window.h"
#include "platform/widgets/spin_arrows.h"
#include "results/schedule_filter.h"
#include "tests/support/messages.h"
#include "tests/ui/window_controls.h"
#include "ui/calendar.h"
#include "ui/help_window.h"
#include "ui/overview_window.h"
#include "ui/results_view.h"
#include "ui/settings_model.h"

namespace dorvena {

using testing::Control;

namespace {

using Entry = QPair<QString, QString>;  // context, source

// Every text the translation file holds, by context.
QSet<Entry> Catalogue() {
  // The build passes the path as a macro, which must be a string literal for QStringLiteral to
  // accept it.
  QFile file(QStringLiteral(DORVENA_TS_FILE));
  // Ends the whole run, since without the file every lookup would fail for the wrong reason.
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", DORVENA_TS_FILE);
  QXmlStreamReader xml(&file);
  QSet<Entry> entries;
  // In a .ts file a context's name comes before its messages, so the last name read is the context
  // of each source that follows.
  QString context;
  while (!xml.atEnd()) {
    // Only opening tags matter. readElementText() then moves on to the closing tag of the same
    // element, so after a name has been read the reader still stands on "name" and the second test
    // below cannot match by accident.
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"name") context = xml.readElementText();
    if (xml.name() == u"source") entries.insert({context, xml.readElementText()});
  }
  // atEnd() is also true after a parse error, so a broken file would otherwise pass as a shorter
  // catalogue.
  if (xml.hasError()) qFatal("%s: %s", DORVENA_TS_FILE, qPrintable(xml.errorString()));
  return entries;
}

// Words of English that no Hungarian text of ours would hold.
bool LooksEnglish(const QString& text) {
  // Whole words in lower case. A new entry must not be a word that Hungarian uses too, or correct
  // texts would be reported.
  static const QSet<QString> kWords{
      "the",      "and",    "of",         "to",       "is",        "not",     "with",
      "for",      "has",    "there",      "would",    "could",     "within",  "order",
      "found",    "export", "stop",       "schedule", "schedules", "subject", "subjects",
      "day",      "days",   "month",      "year",     "marked",    "check",   "plan",
      "previous", "next",   "change",     "up",       "down",      "names",   "name",
      "file",     "output", "diagnosis",  "shortest", "widest",    "gap",     "period",
      "memory",   "enough", "team",       "over",     "word",      "white",   "blue",
      "per",      "line",   "first",      "cancel",   "save",      "open",    "elapsed",
      "stopped",  "exams",  "preparation"};
  // Splits at anything that is not a letter in any alphabet, so accented letters stay inside their
  // word: "Előző hónap" gives "előző" and "hónap".
  static const QRegularExpression kNotLetters("[^\\p{L}]+");
  for (const QString& word : text.toLower().split(kNotLetters, Qt::SkipEmptyParts)) {
    // One word is enough, but it has to match whole: "Exportálás…" becomes "exportálás" and does
    // not count as "export".
    if (kWords.contains(word)) return true;
  }
  return false;
}

// What a failure says.
template <typename Fn>
QString MessageOfFailure(Fn fn) {
  // Runs fn and turns the Exception it throws into its message. Exceptions of other types pass
  // through to the caller.
  try {
    fn();
  } catch (const Exception& failure) {
    return QString::fromStdString(failure.Message());
  }
  // Reached when fn returns normally. The text matches no expected message, so the comparison
  // fails and shows why.
  return "(no failure)";
}

// Texts the program shows that are the system's own, kept as they are, also
// the English ones; and the maker's address.
const QSet<QString>& SystemTexts() {
  // An English or mixed text shown by a window has to stand here in its exact wording, except for
  // "&", which the caller strips from both sides. Our own Hungarian texts belong in the
  // translation file instead.
  static const QSet<QString> kTexts{"Dorvena",
                                    "Dorvena generáló",
                                    "Settings",
                                    "About",
                                    "Kimenet",
                                    "&File",
                                    "&New",
                                    "&Save",
                                    "&Load",
                                    "E&xit",
                                    "&Options",
                                    "&Settings",
                                    "&Help",
                                    "&About",
                                    "Tantárgyak/Subjects",
                                    "Years/év",
                                    "Month/hónap",
                                    "Felk. idő",
                                    "<<==",
                                    "==>>",
                                    "Generate!",
                                    "Browse",
                                    "Ok",
                                    "Cancel",
                                    "Készítette:",
                                    "Month",
                                    "tantargyak/subject",
                                    "January",
                                    "February",
                                    "March",
                                    "April",
                                    "May",
                                    "June",
                                    "July",
                                    "August",
                                    "September",
                                    "October",
                                    "November",
                                    "December",
                                    "dorvena@example.org"};
  return kTexts;
}

// Every text a window shows in its controls, names and menus, but not what
// the user types or the day buttons' dates.
QStringList TextsOf(QWidget& window) {
  // Starts with the title, which no child widget carries.
  QStringList texts{window.windowTitle()};
  // The search goes down through all levels, so controls inside group boxes and other containers
  // are found too.
  QList<QWidget*> widgets = window.findChildren<QWidget*>();
  // findChildren() leaves out the window itself, whose accessible name, tool tip and actions count
  // as well.
  widgets.prepend(&window);
  for (QWidget* widget : widgets) {
    // Their captions and names hold dates, which no fixed list could contain; the caller checks
    // them on its own.
    if (qobject_cast<DayButton*>(widget)) continue;
    texts << widget->accessibleName() << widget->accessibleDescription() << widget->toolTip();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
    if (auto* label = qobject_cast<QLabel*>(widget)) texts << label->text();
    // Every entry is read, not just the selected one, so a wrong text further down the list is
    // found too.
    if (auto* box = qobject_cast<QComboBox*>(widget)) {
      for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    }
    // An action without a tool tip of its own reports one made from its text, which is why the
    // caller compares without "&".
    for (QAction* action : widget->actions()) texts << action->text() << action->toolTip();
  }
  // A menu's title is not among the texts of its own actions, so it is collected here.
  for (QMenu* menu : window.findChildren<QMenu*>()) texts << menu->title();
  // Most widgets leave some of these properties unset. A null QString equals an empty one, so this
  // drops both.
  texts.removeAll(QString());
  return texts;
}

}  // namespace

class TranslationsTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this before every test function and every data row, which undoes the locale that
  // qtsOwnButtonsSpeakTheUsersLanguage leaves behind.
  void init() {
    QLocale::setDefault(QLocale::c());
    // QLocale() is the default set on the line above, so the two cannot change places.
    InstallTranslations(QLocale());
  }

  // Each text we added, where the program shows it: Hungarian, and in the
  // translation file under the context it is looked up by.
  void everyTextWeAddedIsHungarianAndInTheTranslationFile() {
    // Declared before the program that is given it, so that it is destroyed after it.
    testing::RecordingSink messages;
    Program program(DefaultFormatSettings(), messages);
    MainWindow& main = program.mainWindow();
    ResultsWindow& results = program.resultsWindow();
    ProgressWindow progress("Dorvena generáló");
    // open() creates the file and gives it its name. The path is later passed both as plan and as
    // output, the case RefuseOutputOverPlan rejects.
    QTemporaryFile planFile;
    QVERIFY(planFile.open());
    const std::string planPath = planFile.fileName().toStdString();
    // A view over a store with no schedules: asking it for schedule 1 must fail with the export
    // message.
    const ResultsStore emptyStore;
    const ResultsView emptyView(emptyStore);
    auto accessibleName = [](QWidget* widget) { return widget->accessibleName(); };
    // Reads entries by index, so the rows below also fix the order of the selector's first five
    // entries.
    auto orderEntry = [&results](int i) {
      return Control<QComboBox>(results, "orderSelector")->itemText(i);
    };
    // Row 0 is the row of subject names and row 3 reads "3. megoldás", so below the first row the
    // number is the row's own.
    auto header = [&results](int row) {
      return results.resultsModel().headerData(row, Qt::Vertical).toString();
    };
    // Year and month are indexes. 24 shows as 2027, month 5 is June as January is 0, and -1 stands
    // for no month.
    auto dayName = [](int monthIndex, int day, bool marked) {
      return QString::fromStdString(DayName({24, monthIndex}, day, marked));
    };

    // Contexts with "dorvena::" are full class names, as tr() uses them in a class. "MainWindow"
    // and "dorvena::MainWindow" are two different contexts, and a text filed under the wrong one
    // would not be found.
    const QString kMainWindow = "dorvena::MainWindow", kResultsWindow = "dorvena::ResultsWindow",
                  kSettingsWindow = "dorvena::SettingsWindow", kCalendar = "Calendar",
                  kResultsView = "ResultsView";
    // One row for each text. A row without a function is checked against the catalogue and the
    // word list alone, mostly because its placeholders are filled from data that an empty program
    // does not have.
    const struct {
      // Printed when a check on the row fails, since the source text alone may not tell where it
      // belongs.
      const char* name;
      QString context;
      QString source;
      // What the program shows for it, where a test can reach it directly.
      std::function<QString()> shown;
      QString expected = {};  // the source itself when empty
    } texts[] = {
        {"Check plan menu entry", kMainWindow, "&Terv ellenőrzése…",
         [&] { return Control<QAction>(main, "checkPlanAction")->text(); }},
        {"Save as menu entry", kMainWindow, "Mentés &másként…",
         [&] { return Control<QAction>(main, "saveAsAction")->text(); }},
        {"plan file type", kMainWindow, "Dorvena terv (*.txt)", {}},
        {"title of a plan with a file", "MainWindow", "%1 – Dorvena", {}},
        {"subjects menu entry", kMainWindow, "&Tantárgyak…",
         [&] { return Control<QAction>(main, "subjectsAction")->text(); }},
        {"a name the list holds", "Settings", "Ez a tantárgy már szerepel: %1",
         [] { return QString::fromStdString(NameTakenMessage("%1")); }},
        {"a subject's row", "Subjects", "%1 – %2 nap, felkészülés: %3 nap", {}},
        {"removal question", "Subjects", "Törli a(z) „%1” tantárgyat és %2 megjelölt napját?", {}},
        {"subjects window", "dorvena::SubjectsWindow", "Tantárgyak", {}},
        {"Edit menu", kMainWindow, "&Szerkesztés",
         [&] { return Control<QMenu>(main, "editMenu")->title(); }},
        {"Undo with nothing to undo", kMainWindow, "&Visszavonás",
         [&] { return Control<QAction>(main, "undoAction")->text(); }},
        {"Redo with nothing to redo", kMainWindow, "&Mégis",
         [&] { return Control<QAction>(main, "redoAction")->text(); }},
        {"previous month", kMainWindow, "Előző hónap",
         [&] { return accessibleName(Control<QPushButton>(main, "previousMonthButton")); }},
        {"next month", kMainWindow, "Következő hónap",
         [&] { return accessibleName(Control<QPushButton>(main, "nextMonthButton")); }},
        {"subject selector", kMainWindow, "Tantárgy",
         [&] { return accessibleName(Control<QComboBox>(main, "subjectSelector")); }},
        {"year selector", kMainWindow, "Év",
         [&] { return accessibleName(Control<QComboBox>(main, "yearSelector")); }},
        {"month selector", kMainWindow, "Hónap",
         [&] { return accessibleName(Control<QComboBox>(main, "monthSelector")); }},
        {"preparation days box", kMainWindow, "Felkészülési napok",
         [&] { return accessibleName(Control<QWidget>(main, "prepDaysBox")); }},
        {"preparation days arrows", kMainWindow, "Felkészülési napok léptetése",
         [&] { return accessibleName(Control<QWidget>(main, "prepDaysArrows")); }},
        {"up arrow", "dorvena::SpinArrows", "Fel",
         [&] { return Control<SpinArrows>(main, "prepDaysArrows")->upButton()->accessibleName(); }},
        {"down arrow", "dorvena::SpinArrows", "Le",
         [&] {
           return Control<SpinArrows>(main, "prepDaysArrows")->downButton()->accessibleName();
         }},
        {"progress: schedules found", kMainWindow, "Talált megoldások: %1", {}},
        {"progress: time elapsed", kMainWindow, "Eltelt idő: %1:%2", {}},
        {"progress window's Stop", "dorvena::ProgressWindow", "Leállítás",
         [&] { return progress.stopButton()->text(); }},
        {"stopped message", "Generate", "Leállítva: %1 megoldást találtam.", {}},
        {"Check plan window title", "dorvena::CheckPlanWindow", "Terv ellenőrzése",
         [&] { return program.checkPlanWindow().windowTitle(); }},
        {"Check plan text", "dorvena::CheckPlanWindow", "Az ellenőrzés eredménye",
         [&] {
           return accessibleName(
               Control<QPlainTextEdit>(program.checkPlanWindow(), "diagnosisText"));
         }},
        {"order selector", kResultsWindow, "Sorrend",
         [&] { return accessibleName(Control<QComboBox>(results, "orderSelector")); }},
        {"found order", kResultsView, "Megtalálás sorrendjében", [&] { return orderEntry(0); }},
        {"widest smallest gap first", kResultsView, "Legnagyobb legkisebb szünet elöl",
         [&] { return orderEntry(1); }},
        {"shortest period first", kResultsView, "Legrövidebb időszak elöl",
         [&] { return orderEntry(2); }},
        {"most retakes first", kResultsView, "Ismétlési lehetőség", [&] { return orderEntry(3); }},
        {"least crowded first", kResultsView, "Legkevésbé zsúfolt", [&] { return orderEntry(4); }},
        {"crowd order's days label", kResultsWindow,
         "&Napok:", [&] { return Control<QLabel>(results, "crowdWindowLabel")->text(); }},
        {"crowd order's days", kResultsWindow, "Egymást követő napok",
         [&] { return accessibleName(Control<QWidget>(results, "crowdWindowBox")); }},
        {"crowd order's days, explained", kResultsWindow,
         "A legkevésbé zsúfolt sorrend és a legzsúfoltabb napok oszlopa ennyi egymást követő "
         "napon számolja a vizsgákat",
         [&] { return Control<QWidget>(results, "crowdWindowBox")->toolTip(); }},
        {"no subject without a retake",
         kResultsView,
         "%1. megoldás – minden tantárgyból marad ismétlési lehetőség",
         {}},
        {"subjects without a retake",
         kResultsView,
         "%1. megoldás – ismétlési lehetőség nélkül: %2",
         {}},
        {"Export button", kResultsWindow, "Exportálás…",
         [&] { return Control<QPushButton>(results, "exportButton")->text(); }},
        {"a cell's fixed date", kResultsWindow, "Csak ezzel a dátummal",
         [&] { return Control<QAction>(results, "fixDateAction")->text(); }},
        {"a fix's button", kResultsWindow, "%1: %2 ×", {}},
        {"a fix's button for screen readers", kResultsWindow, "Szűrés törlése: %1 %2", {}},
        {"a fix's button's tooltip", kResultsWindow, "Szűrés törlése", {}},
        {"schedules shown", kResultsWindow, "%1 / %2 megoldás", {}},
        {"schedules in all", kResultsWindow, "%1 megoldás", {}},
        {"a cell's fixed date, named", kResultsWindow, "Csak ezzel a dátummal: %1", {}},
        {"smallest gap column", kResultsView, "Legkisebb szünet", {}},
        {"span column", kResultsView, "Időtartam", {}},
        {"crowding column", kResultsView, "Legzsúfoltabb %1 nap", {}},
        {"retakes column", kResultsView, "Ismétlés nélkül", {}},
        {"a measure's name, explained", "ResultsModel", "Kattintásra: %1", {}},
        {"no schedule has every fixed date", kResultsWindow, "Nincs ilyen megoldás", {}},
        {"filter out of memory", "ScheduleFilter", "Nincs elég memória a megoldások szűréséhez.",
         [] { return QString::fromStdString(FilterOutOfMemoryMessage()); }},
        {"schedules grid", kResultsWindow, "Megoldások",
         [&] { return accessibleName(Control<QWidget>(results, "grid")); }},
        {"header of the names' row", "ResultsModel", "Tantárgyak", [&] { return header(0); }},
        {"header of a schedule's row", "ResultsModel", "%1. megoldás", [&] { return header(3); },
         "3. megoldás"},
        {"nothing to export", kResultsView, "Nincs exportálható megoldás",
         [&] { return MessageOfFailure([&] { emptyView.ExamsOf(1); }); }},
        {"a schedule without exams", kResultsView, "A megoldásban nincs vizsga", {}},
        {"out of memory", "ResultsStore", "Nincs elég memória az összes megoldás megtartásához",
         [] { return QString::fromStdString(OutOfMemoryError().Message()); }},
        {"output over the plan", "PlanFile", "A kimeneti fájl maga a tervfájl",
         [&] { return MessageOfFailure([&] { RefuseOutputOverPlan(planPath, planPath); }); }},
        {"subject names box", kSettingsWindow, "Tantárgynevek",
         [&] { return accessibleName(Control<QWidget>(program.settingsWindow(), "namesBox")); }},
        {"subject names box, described", kSettingsWindow,
         "Soronként egy tantárgy, az első sor után",
         [&] {
           return Control<QWidget>(program.settingsWindow(), "namesBox")->accessibleDescription();
         }},
        {"output file name box", kSettingsWindow, "A kimeneti fájl neve",
         [&] { return accessibleName(Control<QWidget>(program.settingsWindow(), "fileNameBox")); }},
        {"makers", "dorvena::AboutWindow", "Dorvena csapat",
         [&] { return Control<QLabel>(program.aboutWindow(), "makersLabel")->text(); }},
        {"version", "dorvena::AboutWindow", "Verzió: %1",
         [&] { return Control<QLabel>(program.aboutWindow(), "versionLabel")->text(); },
         QString("Verzió: ") + kVersion},
        {"About picture, described", "dorvena::AboutWindow",
         "A Dorvena név a „vizsganaptár” szó fölött, fehér betűkkel kék alapon",
         [&] {
           return Control<QLabel>(program.aboutWindow(), "picture")->accessibleDescription();
         }},
        {"day button", kCalendar, "%1. %2 %3.", [&] { return dayName(5, 24, false); },
         "2027. június 24."},
        {"marked day button", kCalendar, "%1, vizsga", [&] { return dayName(5, 24, true); },
         "2027. június 24., vizsga"},
        {"day the month has not", kCalendar, "%1. %2 %3. – nincs ilyen nap",
         [&] { return dayName(1, 30, false); }, "2027. február 30. – nincs ilyen nap"},
        {"day without a month", kCalendar, "%1. nap", [&] { return dayName(-1, 5, false); },
         "5. nap"},
    };
    // Read once, as every lookup below uses the same set.
    const QSet<Entry> catalogue = Catalogue();
    for (const auto& text : texts) {
      // Looks up the pair, so a text present under another context still fails.
      QVERIFY2(catalogue.contains({text.context, text.source}), text.name);
      QVERIFY2(!LooksEnglish(text.source), text.name);
      // An empty std::function is false, which skips the rows that have nothing to call.
      if (text.shown) {
        // Texts with a value need the filled form: "%1. megoldás" is what the catalogue holds and
        // "3. megoldás" is what shows.
        QCOMPARE(text.shown(), text.expected.isEmpty() ? text.source : text.expected);
      }
    }
    // In calendar order, because the position doubles as the month index passed to dayName.
    const char* months[] = {"január", "február",   "március",    "április", "május",    "június",
                            "július", "augusztus", "szeptember", "október", "november", "december"};
    for (int i = 0; i < 12; ++i) {
      QVERIFY2(catalogue.contains({kCalendar, QString(months[i])}), months[i]);
      // Contains is enough here, as the full pattern is compared above: index 0 gives "2027.
      // január 1.".
      QVERIFY(dayName(i, 1, false).contains(months[i]));
    }
  }

  // Nothing in the translation file is English: it holds only our own texts.
  void theTranslationFileHoldsNoEnglish() {
    const QSet<Entry> catalogue = Catalogue();
    // Without this an empty catalogue would pass, as the loop would have nothing to check.
    QVERIFY(!catalogue.isEmpty());
    for (const Entry& entry : catalogue) {
      // The message gives the context along with the text, so the entry can be found in the file.
      QVERIFY2(!LooksEnglish(entry.second), qPrintable(entry.first + ": " + entry.second));
    }
  }

  // A text added to a window without tr(), or not yet collected into the
  // translation file, shows up here.
  void everyWindowShowsOnlySystemTextsAndCataloguedOnes() {
    testing::RecordingSink messages;
    Program program(DefaultFormatSettings(), messages);
    program.Start();
    // The main window is checked as the user sees it, after it has been shown and not just built.
    QVERIFY(QTest::qWaitForWindowExposed(&program.mainWindow()));
    ProgressWindow progress("Dorvena generáló");
    // An action's tool tip is its text without the shortcut's "&".
    auto plain = [](QString text) { return text.remove('&'); };
    // Texts that must match in full. Those with placeholders go in too, and get a pattern besides.
    QSet<QString> known;
    QList<QRegularExpression> patterns;  // texts with values, such as "Verzió: %1"
    static const QRegularExpression kPlaceholder("%[1-9]");
    for (const Entry& entry : Catalogue()) {
      known.insert(plain(entry.second));
      // A text without placeholders needs no pattern, as the set above already finds it.
      if (!entry.second.contains(kPlaceholder)) continue;
      // Cuts the text at its placeholders: "%1 / %2 megoldás" gives an empty part, " / " and "
      // megoldás".
      QStringList parts = plain(entry.second).split(kPlaceholder);
      // The texts hold characters that mean something in a pattern, such as the dot in "%1.
      // megoldás" or the brackets in "(*.txt)".
      for (QString& part : parts) part = QRegularExpression::escape(part);
      // Each placeholder becomes ".+", so at least one character has to stand in its place. The
      // anchors keep a pattern from accepting a longer text that merely contains it.
      patterns.append(QRegularExpression("^" + parts.join(".+") + "$"));
    }
    // Stripped like the catalogue's texts, so "&File" also covers the tool tip "File".
    for (const QString& text : SystemTexts()) known.insert(plain(text));
    auto matchesPattern = [&patterns](const QString& text) {
      return std::any_of(patterns.begin(), patterns.end(),
                         [&text](const QRegularExpression& p) { return p.match(text).hasMatch(); });
    };
    // With QString() in place of QString{} this line would declare a function instead of a window.
    HelpWindow help(QString{});
    // The overview asks this callback for its subjects. An empty answer leaves its own texts
    // without any subject names, which no catalogue could list.
    OverviewWindow overview([] { return std::vector<OverviewSubject>{}; });
    // Gives the overview a month to show before its texts are read.
    overview.ShowMonth(2027, 1);
    // Plain pointers: the windows belong to this function or to the program, and both outlive the
    // loop.
    QWidget* windows[] = {&overview,
                          &program.mainWindow(),
                          &program.settingsWindow(),
                          &program.aboutWindow(),
                          &program.resultsWindow(),
                          &program.checkPlanWindow(),
                          &progress,
                          &help};
    // Bare numbers, such as the years in a selector, are not texts to translate.
    static const QRegularExpression kNumber("^[0-9]+$");
    for (QWidget* window : windows) {
      for (const QString& text : TextsOf(*window)) {
        // A text passes if it is known word for word, fits a pattern with values filled in, or is
        // a number.
        const bool ours = known.contains(plain(text)) || matchesPattern(plain(text)) ||
                          kNumber.match(text).hasMatch();
        // Names the window's class and the text, which is all that is needed to find the place.
        QVERIFY2(
            ours,
            qPrintable(QString("%1 shows \"%2\"").arg(window->metaObject()->className(), text)));
      }
    }
    // TextsOf skips the day buttons, so their names are tested here against the word list instead
    // of the catalogue.
    for (DayButton* day : program.mainWindow().findChildren<DayButton*>()) {
      QVERIFY2(!LooksEnglish(day->accessibleName()), qPrintable(day->accessibleName()));
    }
  }

  // A translation reaches the windows and the libraries without Qt alike, so
  // another language needs only its translation file.
  void aTranslationReachesTheWindowsAndThePlainLibraries() {
    // Stands in for another language: it answers with the source in capitals, but just for the
    // Calendar context and the word "Sorrend". The first is used by a library without Qt, the
    // second by a window, so both ways are covered.
    class Upper : public QTranslator {
     public:
      // A QTranslator that has loaded no file counts as empty. This tells Qt that there are texts
      // to ask for.
      bool isEmpty() const override { return false; }
      QString translate(const char* context, const char* source, const char*, int) const override {
        const QString text = QString::fromUtf8(source);
        // The condition is the whole "or", as ?: binds more weakly. A null string means not found,
        // and Qt then asks the translator installed before this one.
        return QString(context) == "Calendar" || text == "Sorrend" ? text.toUpper() : QString();
      }
    } upper;
    // Installed before the program is built, so that the windows already read their texts through
    // it. The translator installed last is asked first, which puts this one ahead of those from
    // init().
    QCoreApplication::installTranslator(&upper);
    testing::RecordingSink messages;
    Program program(DefaultFormatSettings(), messages);
    // Three lookups meet here: the month, the date pattern and the "vizsga" pattern. Capitals
    // leave "%1" as it is, so the values are still filled in.
    QCOMPARE(QString::fromStdString(DayName({24, 5}, 24, true)), "2027. JÚNIUS 24., VIZSGA");
    QCOMPARE(Control<QComboBox>(program.resultsWindow(), "orderSelector")->accessibleName(),
             "SORREND");
    // DayName looks its texts up on each call, so the next line is back to Hungarian at once.
    // Should a check above fail and return early, the translator's destructor removes it.
    QCoreApplication::removeTranslator(&upper);
    QCOMPARE(QString::fromStdString(DayName({24, 5}, 24, true)), "2027. június 24., vizsga");
  }

  // Qt's own buttons follow the user's language: Hungarian in hu_HU, English
  // in the C locale.
  void qtsOwnButtonsSpeakTheUsersLanguage_data() {
    // Each row gives a locale and the two button texts expected from Qt under it.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("save");
    QTest::newRow("hu_HU") << "hu_HU"
                           << "Mégse"
                           << "Mentés";
    QTest::newRow("C") << "C"
                       << "Cancel"
                       << "Save";
    // With no Qt translation to load, the buttons keep their built-in English and nothing fails.
    QTest::newRow("a language Qt has no translation for") << "eo"
                                                          << "Cancel"
                                                          << "Save";
  }
  void qtsOwnButtonsSpeakTheUsersLanguage() {
    QFETCH(QString, locale);
    QFETCH(QString, cancel);
    QFETCH(QString, save);
    // init() has already installed the translations for the C locale; these two lines replace them
    // with the row's.
    QLocale::setDefault(QLocale(locale));
    InstallTranslations(QLocale());
    // Built after the translations are in place, because standard buttons get their texts when
    // they are created. The box is never shown.
    QMessageBox box(QMessageBox::Question, "Dorvena generáló", "?",
                    QMessageBox::Save | QMessageBox::Cancel);
    // Whether Qt puts an "&" into a standard button's text depends on the platform, so it is taken
    // out before comparing.
    QCOMPARE(box.button(QMessageBox::Cancel)->text().remove('&'), cancel);
    QCOMPARE(box.button(QMessageBox::Save)->text().remove('&'), save);
    // Our own texts stay Hungarian whatever Qt's language.
    QCOMPARE(QString::fromStdString(TranslatedText("ResultsView", "Nincs exportálható megoldás")),
             QString("Nincs exportálható megoldás"));
  }
};

}  // namespace dorvena

// Widgets and translators both need the application object, so it comes first. The exit code is
// the number of failed tests.
int main(int argc, char** argv) {
  dorvena::Application app(argc, argv);
  dorvena::TranslationsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "translations_test.moc"
