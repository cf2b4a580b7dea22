/*
 * Checks the functions behind the calendar's day buttons: which days a month shows, what a click
 * does to the plan, what a day is called and where an arrow key leads. Tests name a month by
 * selector indexes, where year 0 is 2003, month 0 is January and -1 means nothing is selected.
 * Results come back through a callback, as strings or as changes in a Plan, so no widget is built.
 * A method ending in _data fills the table whose rows the test of the same name reads through
 * QFETCH.
 */
#include "ui/calendar.h"

#include <QRect>
#include <QTest>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "plan/plan.h"
#include "platform/runtime/errors.h"

namespace dorvena {

// The calendar's logic without a window, under the fallback date format m/d/yy.
class CalendarTest : public QObject {
  Q_OBJECT

  const FormatSettings settings_ = DefaultFormatSettings();

  // Collects what RefreshCalendar reports, keyed by day. A day reported twice would keep its last
  // cell, so repeats show only in the test of the visiting order.
  std::map<int, DayCell> Refreshed(const Plan& plan, ShownMonth shown) {
    std::map<int, DayCell> cells;
    RefreshCalendar(plan, shown, settings_,
                    [&](int day, const DayCell& cell) { cells.insert_or_assign(day, cell); });
    return cells;
  }

 private slots:
  void hasDay31_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("day31");
    QTest::newRow("January") << 2003 << 1 << true;
    QTest::newRow("February of a common year") << 2003 << 2 << false;
    QTest::newRow("February of a leap year") << 2004 << 2 << false;
    QTest::newRow("April") << 2003 << 4 << false;
    QTest::newRow("July then August, both long") << 2003 << 8 << true;
    QTest::newRow("December, the year ends") << 2002 << 12 << true;
  }
  void hasDay31() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(bool, day31);
    // Three days of the same month must agree, since the answer depends on the month and year and
    // not on the day passed in.
    for (int day : {1, 15, 28}) QCOMPARE(HasDay31(EncodeDate(year, month, day)), day31);
  }

  void refreshShowsTheMonthsDays_data() {
    QTest::addColumn<int>("yearIndex");
    QTest::addColumn<int>("monthIndex");
    QTest::addColumn<int>("lastDay");
    QTest::addColumn<QString>("lastCaption");
    QTest::newRow("January 2003") << 0 << 0 << 31 << "1/31/03";
    QTest::newRow("February 2003: no 29") << 0 << 1 << 28 << "2/28/03";
    QTest::newRow("February 2004, leap year") << 1 << 1 << 29 << "2/29/04";
    QTest::newRow("April 2003: no 31") << 0 << 3 << 30 << "4/30/03";
    // Year index -1 acts as the year before the first one listed, 2003 - 1 = 2002, and so still
    // gives a valid date. A month index of -1 does not, as later tests show.
    QTest::newRow("year selector without selection: 2002") << -1 << 11 << 31 << "12/31/02";
  }
  void refreshShowsTheMonthsDays() {
    QFETCH(int, yearIndex);
    QFETCH(int, monthIndex);
    QFETCH(int, lastDay);
    QFETCH(QString, lastCaption);
    const ShownMonth shown{yearIndex, monthIndex};
    const auto cells = Refreshed(Plan{}, shown);
    // A short month reports 31 cells too. Those past its last day come blank and disabled, so that
    // nothing of a longer month shown before stays on the buttons.
    QCOMPARE(cells.size(), std::size_t{31});
    for (const auto& [day, cell] : cells) {
      if (day <= lastDay) {
        QVERIFY2(cell.enabled, qPrintable(QString("day %1").arg(day)));
        QCOMPARE(cell.caption, DateToStr(EncodeDate(shown.year(), shown.month(), day), settings_));
      } else {
        QCOMPARE(cell, (DayCell{"", false}));
      }
    }
    // The loop builds its expected captions with DateToStr; this literal pins the text itself, for
    // instance that the year has two digits.
    QCOMPARE(QString::fromStdString(cells.at(lastDay).caption), lastCaption);
  }

  void refreshVisitsColumnByColumnThenDay31() {
    std::vector<int> order;
    RefreshCalendar(Plan{}, {0, 0}, settings_,
                    [&](int day, const DayCell&) { order.push_back(day); });
    // The buttons stand in rows of six, so going down a column adds 6: 1, 7, 13, 19, 25, then 2, 8
    // and so on up to 30. Day 31 lies outside those rows and comes last.
    const std::vector<int> expected{1,  7,  13, 19, 25, 2,  8,  14, 20, 26, 3,  9,  15, 21, 27, 4,
                                    10, 16, 22, 28, 5,  11, 17, 23, 29, 6,  12, 18, 24, 30, 31};
    QCOMPARE(order, expected);
  }

  void refreshShowsMarksOfTheWorkingListOnly() {
    Plan plan;
    plan.Mark(EncodeDate(2003, 3, 10));
    plan.Mark(EncodeDate(2003, 3, 31));
    // The April mark shares the list with the March ones, and 12 March must still show its date:
    // marks match by full date, not by day number.
    plan.Mark(EncodeDate(2003, 4, 12));
    const auto march = Refreshed(plan, {0, 2});
    QCOMPARE(march.at(10), (DayCell{"Vizsga", true}));
    QCOMPARE(march.at(31), (DayCell{"Vizsga", true}));
    QCOMPARE(march.at(12), (DayCell{"3/12/03", true}));
    // Same day numbers, another year: not marked.
    const auto march2004 = Refreshed(plan, {1, 2});
    QCOMPARE(march2004.at(10), (DayCell{"3/10/04", true}));
    QCOMPARE(march2004.at(31), (DayCell{"3/31/04", true}));
  }

  void refreshWithoutMonthStopsAtTheFirstButton() {
    std::vector<int> applied;
    try {
      RefreshCalendar(Plan{}, {0, -1}, settings_,
                      [&](int day, const DayCell&) { applied.push_back(day); });
      // Reached only if no exception came; QFAIL records the failure and returns from the test.
      QFAIL("no failure");
    } catch (const EConvertError& failure) {
      QCOMPARE(std::string(failure.what()), std::string("Invalid argument to date encode"));
    }
    // The date is encoded before the first callback, so a failed refresh leaves the buttons as
    // they were.
    QVERIFY(applied.empty());
  }

  // ClickDay returns the button's next caption and changes the working list to match. A date
  // caption marks the day and gives "Vizsga"; the caption "Vizsga" unmarks it and gives the date
  // back.
  void clickMarksAndUnmarksByCaption() {
    Plan plan;
    const ShownMonth january{0, 0};
    const DaySerial fifth = EncodeDate(2003, 1, 5);
    QCOMPARE(ClickDay(plan, january, 5, "1/5/03", settings_), std::string("Vizsga"));
    QCOMPARE(plan.workDates(), std::vector<DaySerial>{fifth});
    QCOMPARE(ClickDay(plan, january, 31, "1/31/03", settings_), std::string("Vizsga"));
    QCOMPARE(ClickDay(plan, january, 5, "Vizsga", settings_), std::string("1/5/03"));
    // Unmarking the 5th removes that entry, although the 31st was added after it.
    QCOMPARE(plan.workDates(), std::vector<DaySerial>{EncodeDate(2003, 1, 31)});
  }

  void clickDecidesByCaptionNotByTheList() {
    // A caption that is not the date text unmarks, even a day that is not in
    // the list: Unmark then drops the last entry.
    Plan plan;
    plan.Mark(EncodeDate(2003, 1, 2));
    plan.Mark(EncodeDate(2003, 1, 3));
    QCOMPARE(ClickDay(plan, {0, 0}, 9, "Vizsga", settings_), std::string("1/9/03"));
    // 9 January was never marked, so the last entry, 3 January, went and 2 January stayed.
    QCOMPARE(plan.workDates(), std::vector<DaySerial>{EncodeDate(2003, 1, 2)});
  }

  void clickWithoutMonthFailsBeforeAnyChange() {
    Plan plan;
    plan.Mark(EncodeDate(2003, 1, 2));
    // The caption asks for an unmark, which would empty the one-entry list. The count of 1 below
    // shows that the exception came before the list was touched.
    QVERIFY_THROWS_EXCEPTION(EConvertError, ClickDay(plan, {0, -1}, 2, "Vizsga", settings_));
    QCOMPARE(plan.workCount(), 1);
  }

  // Expected years are 2003 plus the index: 2 gives 2005, 24 gives 2027 and 96 gives 2099. A mark
  // adds ", vizsga", a day the month lacks is named with a note that there is no such day, and
  // without a month only the day number is left.
  void dayNamesSayTheDateWhateverTheCaption_data() {
    QTest::addColumn<int>("yearIndex");
    QTest::addColumn<int>("monthIndex");
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QString>("name");
    QTest::newRow("unmarked") << 2 << 2 << 24 << false << "2005. március 24.";
    QTest::newRow("marked") << 24 << 5 << 24 << true << "2027. június 24., vizsga";
    QTest::newRow("day 31 of December") << 96 << 11 << 31 << false << "2099. december 31.";
    QTest::newRow("29 February of a leap year") << 1 << 1 << 29 << false << "2004. február 29.";
    QTest::newRow("29 February of another year")
        << 0 << 1 << 29 << false << "2003. február 29. – nincs ilyen nap";
    QTest::newRow("31 April") << 0 << 3 << 31 << false << "2003. április 31. – nincs ilyen nap";
    QTest::newRow("year without selection: 2002") << -1 << 0 << 1 << false << "2002. január 1.";
    QTest::newRow("month without selection") << 0 << -1 << 5 << false << "5. nap";
  }
  void dayNamesSayTheDateWhateverTheCaption() {
    QFETCH(int, yearIndex);
    QFETCH(int, monthIndex);
    QFETCH(int, day);
    QFETCH(bool, marked);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(DayName({yearIndex, monthIndex}, day, marked)), name);
  }

  // Unlike the names, tool tips are empty when the day does not exist or no month is selected,
  // because there is no weekday to give.
  void dayToolTipsGiveTheFullDateAndWeekday_data() {
    QTest::addColumn<int>("yearIndex");
    QTest::addColumn<int>("monthIndex");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("tip");
    QTest::newRow("a Thursday") << 24 << 5 << 24
                                << QString::fromUtf8("2027. június 24., csütörtök");
    QTest::newRow("the first day shown, a Wednesday")
        << 0 << 0 << 1 << QString::fromUtf8("2003. január 1., szerda");
    QTest::newRow("a Sunday") << 0 << 0 << 5 << QString::fromUtf8("2003. január 5., vasárnap");
    QTest::newRow("day 31 of the last year")
        << 96 << 11 << 31 << QString::fromUtf8("2099. december 31., csütörtök");
    QTest::newRow("29 February of a leap year")
        << 1 << 1 << 29 << QString::fromUtf8("2004. február 29., vasárnap");
    QTest::newRow("year without selection: 2002")
        << -1 << 7 << 19 << QString::fromUtf8("2002. augusztus 19., hétfő");
    // A null QString compares equal to an empty one, so these rows expect empty text.
    QTest::newRow("29 February of another year") << 0 << 1 << 29 << QString();
    QTest::newRow("31 April") << 0 << 3 << 31 << QString();
    QTest::newRow("month without selection") << 0 << -1 << 5 << QString();
  }
  void dayToolTipsGiveTheFullDateAndWeekday() {
    QFETCH(int, yearIndex);
    QFETCH(int, monthIndex);
    QFETCH(int, day);
    QFETCH(QString, tip);
    QCOMPARE(QString::fromStdString(DayToolTip({yearIndex, monthIndex}, day)), tip);
  }

  // Every day and arrow against the buttons' places: the arrow goes to the
  // nearest button whose place lies that way and overlaps in the other axis.
  void arrowsMoveAsTheButtonsLie() {
    // The button's rectangle: six columns 60 wide and rows 50 high, starting at (90, 60). Day 8
    // has column 7 % 6 = 1 and row 7 / 6 = 1, so it lies at (150, 110). Day 31 sits alone below,
    // at x 240 to 299, under halves of both 27 and 28.
    auto place = [](int day) {
      if (day == 31) return QRect(240, 310, 60, 50);
      return QRect(90 + (day - 1) % 6 * 60, 60 + (day - 1) / 6 * 50, 60, 50);
    };
    const std::pair<Arrow, QPoint> arrows[] = {{Arrow::Left, {-1, 0}},
                                               {Arrow::Right, {1, 0}},
                                               {Arrow::Up, {0, -1}},
                                               {Arrow::Down, {0, 1}}};
    for (int day = 1; day <= 31; ++day) {
      for (const auto& [arrow, way] : arrows) {
        const QRect from = place(day);
        // Stays the day itself when no button lies that way, so an arrow at the edge must not
        // move.
        int expected = day;
        int nearest = INT_MAX;
        for (int other = 1; other <= 31; ++other) {
          const QRect to = place(other);
          const QPoint step = to.center() - from.center();
          // QRect's bottom() and right() are the last pixels inside, so with the strict
          // comparisons buttons that merely touch do not overlap. Day 1 ends at y 109 and day 7
          // starts at 110: different rows.
          const bool overlaps = way.x() != 0 ? to.top() < from.bottom() && from.top() < to.bottom()
                                             : to.left() < from.right() && from.left() < to.right();
          // Distance between the centres along the arrow's direction, negative for buttons on the
          // other side.
          const int along = step.x() * way.x() + step.y() * way.y();
          // An equally near button does not replace the one found first, so the lower day wins a
          // tie.
          if (other == day || !overlaps || along <= 0 || along >= nearest) continue;
          nearest = along;
          expected = other;
        }
        QVERIFY2(DayToward(day, arrow) == expected,
                 qPrintable(QString("day %1, arrow %2").arg(day).arg(static_cast<int>(arrow))));
      }
    }
    QCOMPARE(DayToward(3, Arrow::Down), 9);  // the same column of the next row
    // 27 and 28 are equally near above 31, and the tie goes to 27.
    QCOMPARE(DayToward(31, Arrow::Up), 27);
  }
};

}  // namespace dorvena

// Runs the tests without creating an application object, which nothing here needs.
QTEST_APPLESS_MAIN(dorvena::CalendarTest)
#include "calendar_test.moc"
