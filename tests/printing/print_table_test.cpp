/*
 * Checks the steps from a search's results to printed pages against literal expected values.
 * PaginateTable turns widths and row counts into pages, ChooseTableLayout picks orientation and
 * text size by measuring through a callback, and PrintHeading, SchedulePrint and
 * ScheduleTablePrint make the texts. Just the last of these reads a ResultsStore; the others work
 * from plain values, so no printer or font is needed.
 */
#include "printing/print_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "printing/schedule_prints.h"
#include "results/results_store.h"

namespace dorvena {
namespace {

// A page is {first row, row count, columns}, with rows counted from 0. Column 0 repeats on each
// page: with widths 10, 40, 40, 40 on 100, columns 0 to 2 take 90 and column 3 would make 130, so
// it goes to a second page beside column 0. A row block's pages all come before the next block's.
TEST(PaginateTable, RowsInBlocksEachOverAsManyPagesAsItsColumnsNeed) {
  using Pages = std::vector<TablePage>;
  const struct {
    const char* name;
    std::vector<double> widths;
    double pageWidth;
    std::int64_t rows, rowsPerPage;
    Pages pages;
    // Left out, the first block holds rowsPerPage rows like the others. A count below one, such as
    // -2, still places one row.
    std::optional<std::int64_t> firstRowsPerPage = {};
  } cases[] = {
      {"all on one page", {10, 20, 30}, 100, 3, 10, {{0, 3, {0, 1, 2}}}},
      {"rows over pages", {10, 20}, 100, 5, 2, {{0, 2, {0, 1}}, {2, 2, {0, 1}}, {4, 1, {0, 1}}}},
      {"columns beside column 0",
       {10, 40, 40, 40},
       100,
       3,
       2,
       {{0, 2, {0, 1, 2}}, {0, 2, {0, 3}}, {2, 1, {0, 1, 2}}, {2, 1, {0, 3}}}},
      {"a column wider than the page alone",
       {10, 200, 20},
       100,
       1,
       5,
       {{0, 1, {0, 1}}, {0, 1, {0, 2}}}},
      {"no rows: the header's page", {10, 20}, 100, 0, 5, {{0, 0, {0, 1}}}},
      {"no room for a row: one a page", {10}, 100, 2, 0, {{0, 1, {0}}, {1, 1, {0}}}},
      // Below a picture on the first page.
      {"fewer rows on the first page",
       {10, 20},
       100,
       5,
       3,
       {{0, 1, {0, 1}}, {1, 3, {0, 1}}, {4, 1, {0, 1}}},
       1},
      {"fewer on each page of the first block",
       {10, 60, 60},
       100,
       3,
       2,
       {{0, 1, {0, 1}}, {0, 1, {0, 2}}, {1, 2, {0, 1}}, {1, 2, {0, 2}}},
       1},
      {"no room under the picture: still a row", {10}, 100, 2, 5, {{0, 1, {0}}, {1, 1, {0}}}, -2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PaginateTable(c.widths, c.pageWidth, c.rows, c.rowsPerPage, c.firstRowsPerPage),
              c.pages)
        << c.name;
  }
}

// A table's width grows with its text size; here 100 units a point, on
// pages 1000 wide upright and 1400 on their side.
TEST(ChooseTableLayout, TurnsThePageThenShrinksTheTextBeforeSplittingColumns) {
  // At 145 units a point, 10 points need 1450, over the turned page's 1400, while 9.5 need 1377.5.
  // At 170, 8.5 points would need 1445, so 8 is taken with 1360. At 201 even 7 points need 1407,
  // and the size stays there.
  const struct {
    const char* name;
    double unitsPerPoint;
    TableLayout layout;
  } cases[] = {
      {"fits upright", 80, {false, 10}},
      {"exactly the upright width", 100, {false, 10}},
      {"too wide upright, fits turned", 101, {true, 10}},
      {"exactly the turned width", 140, {true, 10}},
      {"half a point smaller", 145, {true, 9.5}},
      {"the largest size that fits, not the smallest", 170, {true, 8}},
      {"exactly the smallest size", 200, {true, 7}},
      {"too wide at the smallest: it stays there and splits", 201, {true, 7}},
      {"far too wide", 10000, {true, 7}},
  };
  for (const auto& c : cases) {
    std::vector<double> tried;
    const TableLayout layout = ChooseTableLayout(
        [&](double points) {
          // Recorded to show that no size under kSmallestTablePoints was even measured, which the
          // returned layout alone would not reveal.
          tried.push_back(points);
          return c.unitsPerPoint * points;
        },
        1000, 1400);
    EXPECT_EQ(layout, c.layout) << c.name << ": " << layout.landscape << " " << layout.textPoints;
    for (const double points : tried) EXPECT_GE(points, kSmallestTablePoints) << c.name;
  }
}

TEST(PrintHeading, NamesThePlanFileTheOrderAndTheFixedDates) {
  // The third line appears only when there are fixed dates, joined with semicolons. The byte \xe9
  // opens a UTF-8 sequence that the following m cannot continue, so it becomes U+FFFD.
  const struct {
    const char* name;
    PrintContext context;
    std::vector<std::string> lines;
  } cases[] = {
      {"a plan never saved, found order",
       {"", "Megtalálás sorrendjében", {}},
       {"Terv: még nem mentett terv", "Sorrend: Megtalálás sorrendjében"}},
      {"the file's name without its folder",
       {"/home/anna/vizsgák/tavasz.txt", "Legkevésbé zsúfolt", {}},
       {"Terv: tavasz.txt", "Sorrend: Legkevésbé zsúfolt"}},
      {"a file in the current folder",
       {"terv.txt", "Ismétlési lehetőség", {}},
       {"Terv: terv.txt", "Sorrend: Ismétlési lehetőség"}},
      {"fixed dates, in the order they were fixed",
       {"terv.txt", "Legrövidebb időszak elöl", {"Fizika: 2027. 01. 14.", "Kémia: 2027. 01. 20."}},
       {"Terv: terv.txt", "Sorrend: Legrövidebb időszak elöl",
        "Rögzített dátumok: Fizika: 2027. 01. 14.; Kémia: 2027. 01. 20."}},
      {"a name that is not UTF-8 is made readable",
       {"/tmp/K\xe9mia.txt", "Megtalálás sorrendjében", {}},
       {"Terv: K\uFFFDmia.txt", "Sorrend: Megtalálás sorrendjében"}},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintHeading(c.context), c.lines) << c.name;
}

TEST(SchedulePrint, ExamsByDateWithWeekdayAndTheDaysSinceTheOneBefore) {
  // Exams are sorted by date, and the two on 24 June keep their given order. Days are counted
  // between sorted neighbours: 7 to 24 June gives 17, the shared day 0, and 24 June 2027 to 3
  // January 2028 gives 193. The first exam has none before it and gets a dash.
  const PrintTable table = SchedulePrint({{"Történelem", EncodeDate(2027, 6, 24)},
                                          {"Matematika", EncodeDate(2027, 6, 7)},
                                          {"Fizika", EncodeDate(2027, 6, 24)},
                                          {"K\xe9mia", EncodeDate(2028, 1, 3)}},
                                         3);
  EXPECT_EQ(table.title, "3. megoldás");
  EXPECT_EQ(table.header,
            (std::vector<std::string>{"Tantárgy", "Dátum", "Napok az előző vizsga óta"}));
  const std::vector<std::vector<std::string>> rows = {
      {"Matematika", "2027. június 7., hétfő", "–"},
      {"Történelem", "2027. június 24., csütörtök", "17"},  // a day's exams in subject order
      {"Fizika", "2027. június 24., csütörtök", "0"},
      {"K\uFFFDmia", "2028. január 3., hétfő", "193"}};
  EXPECT_EQ(table.rows, rows);
}

TEST(SchedulePrint, TheTableHoldsTheShownRowsAsTheGridShowsThem) {
  ResultsStore store;
  store.Start({"Math", "Physics"});
  store.SetCandidateTexts({{"6/1/27", "6/10/27"}, {"6/5/27"}});
  for (const std::vector<int>& choice : {std::vector<int>{1, 1}, {2, 1}}) store.AddSchedule(choice);
  // The list holds store rows, counted from 1, in shown order. Store row 2 comes first and is
  // numbered 1., so the number is the place in the print, not the store's row.
  const PrintTable table = ScheduleTablePrint(store, {2, 1});
  EXPECT_EQ(table.title, "Az első 2 megoldás");
  EXPECT_EQ(table.header, (std::vector<std::string>{"Sorszám", "Math", "Physics"}));
  EXPECT_EQ(table.rows, (std::vector<std::vector<std::string>>{{"1.", "6/10/27", "6/5/27"},
                                                               {"2.", "6/1/27", "6/5/27"}}));
}

}  // namespace
}  // namespace dorvena
