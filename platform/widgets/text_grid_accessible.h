#pragma once

class QAccessibleInterface;

namespace dorvena {

class TextGrid;

// The grid as a table to screen readers. Its fixed row is drawn from the
// model's row 0, with the views' own headers hidden, which Qt would count
// as the table's first row: here it is the column headers, and the rows
// are counted and numbered from the first one below it.
QAccessibleInterface* NewTextGridAccessible(TextGrid* grid);

}  // namespace dorvena
