#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "timeline/timeline.h"

namespace dorvena {

// What goes on paper: a title and a table, the header repeated on every page.
// Column 0 says which row it is and is repeated on every page too, when the
// other columns need more than one page's width. Texts are UTF-8.
struct PrintTable {
  std::string title;
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> heading;  // lines under the title, on every page
  // Above the table on the pages of its first rows, when it has days.
  Timeline timeline;
};

// One page of a table: rows first .. first + count - 1 (from 0) and these
// columns, column 0 first.
struct TablePage {
  std::int64_t firstRow = 0;
  std::int64_t rowCount = 0;
  std::vector<int> columns;
  friend bool operator==(const TablePage&, const TablePage&) = default;
};

// The pages for a table whose columns are this wide, on pages this wide that
// hold rowsPerPage rows (at least one), the first block's pages
// firstRowsPerPage when given (at least one too): the rows in blocks from
// the top, and each block over as many pages as its columns need from left
// to right. A column wider than the page has a page of its own beside
// column 0. A table without rows still gets a page, for its header.
std::vector<TablePage> PaginateTable(const std::vector<double>& columnWidths, double pageWidth,
                                     std::int64_t rows, std::int64_t rowsPerPage,
                                     std::optional<std::int64_t> firstRowsPerPage = {});

// The table's text size, and the smallest it may shrink to: below 7 points
// dates are hard to read on paper.
inline constexpr double kTableTextPoints = 10;
inline constexpr double kSmallestTablePoints = 7;

// How a table goes onto paper.
struct TableLayout {
  bool landscape = false;
  double textPoints = kTableTextPoints;
  friend bool operator==(const TableLayout&, const TableLayout&) = default;
};

// A table too wide for a portrait page turns the page, then shrinks its text
// half a point at a time, before its columns go on over more pages: the first
// of these that fits, or else landscape at the smallest size. tableWidth
// gives the table's width at a text size, in the unit of the page widths.
TableLayout ChooseTableLayout(const std::function<double(double points)>& tableWidth,
                              double portraitWidth, double landscapeWidth);

}  // namespace dorvena
