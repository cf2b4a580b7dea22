/*
 * Splits a table over pages and picks its orientation and text size, working only from widths and
 * row counts that the caller has measured. The two functions share no state.
 */
#include "printing/print_table.h"

#include <algorithm>

namespace dorvena {

std::vector<TablePage> PaginateTable(const std::vector<double>& columnWidths, double pageWidth,
                                     std::int64_t rows, std::int64_t rowsPerPage,
                                     std::optional<std::int64_t> firstRowsPerPage) {
  // With a count below 1, first would stop advancing and the loop over the rows would never end.
  rowsPerPage = std::max<std::int64_t>(rowsPerPage, 1);
  const std::int64_t firstRows = std::max<std::int64_t>(firstRowsPerPage.value_or(rowsPerPage), 1);
  std::vector<std::vector<int>> groups;
  const int columns = static_cast<int>(columnWidths.size());
  if (columns > 0) {
    const double room = pageWidth - columnWidths[0];
    std::vector<int> group{0};
    double used = 0;
    for (int column = 1; column < columns; ++column) {
      // The size test lets an overwide column in beside column 0 instead of closing a group that
      // holds column 0 alone. Widths 2, 3, 4, 5 on a page of 9 leave room for 7, giving {0, 1, 2}
      // and {0, 3}.
      if (group.size() > 1 && used + columnWidths[column] > room) {
        groups.push_back(group);
        group = {0};
        used = 0;
      }
      group.push_back(column);
      used += columnWidths[column];
    }
    groups.push_back(group);
  } else {
    groups.emplace_back();
  }
  std::vector<TablePage> pages;
  std::int64_t first = 0;
  // Runs once even for 0 rows. Ten rows, 3 in the first block and 4 after it, give blocks of 3, 4
  // and 3.
  do {
    const std::int64_t count = std::min(first == 0 ? firstRows : rowsPerPage, rows - first);
    for (const std::vector<int>& group : groups) pages.push_back({first, count, group});
    first += count;
  } while (first < rows);
  return pages;
}

TableLayout ChooseTableLayout(const std::function<double(double points)>& tableWidth,
                              double portraitWidth, double landscapeWidth) {
  if (tableWidth(kTableTextPoints) <= portraitWidth) return {false, kTableTextPoints};
  // Half points counted as whole numbers, so the steps add up exactly.
  for (int halves = static_cast<int>(2 * kTableTextPoints);
       halves >= static_cast<int>(2 * kSmallestTablePoints); --halves) {
    if (tableWidth(halves / 2.0) <= landscapeWidth) return {true, halves / 2.0};
  }
  return {true, kSmallestTablePoints};
}

}  // namespace dorvena
