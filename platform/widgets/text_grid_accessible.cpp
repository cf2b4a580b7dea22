/*
 * Presents a TextGrid to assistive tools as a table of cells, with the grid's fixed row as column
 * headers outside the table's rows. Cells are made on demand: a request by row and column, screen
 * point or focus is turned into a place number, and CellAt turns the place back into a model index
 * and returns the cell kept for it or makes one. The table owns the kept cells through their
 * registered ids and drops them when the model changes or the table goes away. Table rows leave
 * out the fixed row, so HeaderRows is added on the way to the model and subtracted on the way
 * back.
 */
#include "platform/widgets/text_grid_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <algorithm>
#include <limits>
#include <map>

#include "platform/widgets/text_grid.h"

namespace dorvena {

namespace {

// The model's rows above the table's first: the fixed row, if there is one.
int HeaderRows(const TextGrid& grid) { return grid.hasFixedRow() ? 1 : 0; }

// A cell, or in the fixed row a column's header. Its index follows the
// model; a reset leaves it invalid and the table makes a new one.
class TextGridCell : public QAccessibleInterface,
                     public QAccessibleTableCellInterface,
                     public QAccessibleActionInterface {
 public:
  TextGridCell(TextGrid* grid, const QModelIndex& index) : grid_(grid), index_(index) {}

  // A cell can outlive its grid, its model row or the grid's current model, so the methods that
  // read the index check this first.
  bool isValid() const override {
    return grid_ && index_.isValid() && index_.model() == grid_->model();
  }
  bool isHeader() const { return isValid() && index_.row() < HeaderRows(*grid_); }
  bool shows(const QModelIndex& index) const { return isValid() && index_ == index; }

  QObject* object() const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessible::Role role() const override {
    return isHeader() ? QAccessible::ColumnHeader : QAccessible::Cell;
  }
  // The name is the model's accessible text if it has one, otherwise the displayed text; kinds of
  // text other than name and description come back empty.
  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    if (t == QAccessible::Description) return index_.data(Qt::AccessibleDescriptionRole).toString();
    if (t != QAccessible::Name) return {};
    const QString spoken = index_.data(Qt::AccessibleTextRole).toString();
    return spoken.isEmpty() ? index_.data(Qt::DisplayRole).toString() : spoken;
  }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    // A cell scrolled out of view has a rectangle beyond the grid's own, which marks it invisible
    // though it still exists.
    const QRect shown(grid_->mapToGlobal(QPoint(0, 0)), grid_->size());
    state.invisible = !shown.intersects(rect());
    // A header reports no selection or focus, even if the model's row 0 is in the selection.
    if (isHeader()) return state;
    const QItemSelectionModel* selection = grid_->selectionModel();
    state.selected = selection->isSelected(index_);
    state.focused = selection->currentIndex() == index_;
    // Both the model's item flags and the grid's mode must allow selection before the cell is
    // offered as selectable.
    if (index_.flags().testFlag(Qt::ItemIsSelectable) &&
        grid_->selectionMode() != QAbstractItemView::NoSelection) {
      state.selectable = true;
      state.focusable = true;
      state.multiSelectable = grid_->selectionMode() == QAbstractItemView::MultiSelection;
      state.extSelectable = grid_->selectionMode() == QAbstractItemView::ExtendedSelection;
    }
    return state;
  }
  // visualRect answers in viewport coordinates and puts fixed cells where they are drawn, so the
  // mapping to the screen starts from the viewport.
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect cell = grid_->visualRect(index_);
    return {grid_->viewport()->mapToGlobal(cell.topLeft()), cell.size()};
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableCellInterface) {
      return static_cast<QAccessibleTableCellInterface*>(this);
    }
    // Headers offer no action interface, in keeping with doAction and actionNames, which do
    // nothing for them.
    if (type == QAccessible::ActionInterface && !isHeader()) {
      return static_cast<QAccessibleActionInterface*>(this);
    }
    return nullptr;
  }

  bool isSelected() const override {
    return isValid() && !isHeader() && grid_->selectionModel()->isSelected(index_);
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override {
    if (!isValid() || isHeader()) return {};
    QAccessibleInterface* grid = parent();
    if (!grid || HeaderRows(*grid_) == 0) return {};
    // A column header's child number is its column plus one, because place 0 is the corner: column
    // 2 has its header at child 3.
    QAccessibleInterface* header = grid->child(index_.column() + 1);
    return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
  }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return isValid() ? index_.column() : -1; }
  // The headers are a row of their own, outside the table's rows.
  int rowIndex() const override {
    // With a fixed row, model row 1 is table row 0; a header has no table row and gives -1.
    return isValid() && !isHeader() ? index_.row() - HeaderRows(*grid_) : -1;
  }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

  QStringList actionNames() const override {
    return isValid() && !isHeader() ? QStringList{toggleAction()} : QStringList();
  }
  // Toggles the selection within what the grid's selection mode and behaviour allow. Whole-row
  // grids go through the table's selectRow and unselectRow, so that a toggle follows the same
  // rules as a row request.
  void doAction(const QString& action) override {
    if (action != toggleAction() || !isValid() || isHeader()) return;
    QAccessibleTableInterface* table = Table();
    if (!table) return;
    const int row = rowIndex();
    if (grid_->selectionBehavior() == QAbstractItemView::SelectRows) {
      if (isSelected()) {
        table->unselectRow(row);
      } else {
        table->selectRow(row);
      }
      return;
    }
    if (grid_->selectionMode() == QAbstractItemView::NoSelection) return;
    if (isSelected()) {
      // In single selection a selected cell stays selected, just as unselectRow refuses there.
      if (grid_->selectionMode() != QAbstractItemView::SingleSelection) {
        grid_->selectionModel()->select(index_, QItemSelectionModel::Deselect);
      }
    } else if (grid_->selectionMode() == QAbstractItemView::SingleSelection) {
      // Single selection also moves the current cell and clears the old selection; the multiple
      // modes below add the cell and leave the current one where it is.
      grid_->selectionModel()->setCurrentIndex(index_, QItemSelectionModel::ClearAndSelect);
    } else {
      grid_->selectionModel()->select(index_, QItemSelectionModel::Select);
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QAccessibleTableInterface* Table() const {
    QAccessibleInterface* grid = parent();
    return grid ? grid->tableInterface() : nullptr;
  }

  // Becomes null when the grid is destroyed, which isValid and parent test before using it.
  QPointer<TextGrid> grid_;
  QPersistentModelIndex index_;
};

// A cell's place, its child's number, is as the view numbers it in its focus
// and selection events: as if each row began with its header, under a row of
// column headers that begins with a corner, shown or not. The column
// headers' places hold the fixed row's cells; their own places, the
// corner's and the row headers' are empty.
class TextGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit TextGridAccessible(TextGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
  ~TextGridAccessible() override { ForgetCells(); }

  // A child's number is an int, which the cells of many rows and columns
  // pass: those are reached by their row and column alone.
  int childCount() const override {
    // The product is computed in 64 bits and capped at the largest int, so a huge grid gives a
    // valid count instead of an overflowed one.
    return static_cast<int>(std::min<qint64>(Places(), std::numeric_limits<int>::max()));
  }
  QAccessibleInterface* child(int index) const override {
    return index >= 0 && index < childCount() ? CellAt(index) : nullptr;
  }
  // Searches only the cells already made, by their registered ids, and makes none. An unknown
  // interface, or a cell whose place is beyond the int range, gives -1.
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (const auto& [place, id] : cells_) {
      if (QAccessible::accessibleInterface(id) == child) {
        return place < childCount() ? static_cast<int>(place) : -1;
      }
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // The point arrives in screen coordinates; the grid's own indexAt then finds the fixed cell
    // where one covers a scrolled cell.
    const QModelIndex cell = Grid()->indexAt(Grid()->viewport()->mapFromGlobal(QPoint(x, y)));
    return cell.isValid() ? CellAt(Place(cell)) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    const QModelIndex current = Grid()->currentIndex();
    return current.isValid() ? CellAt(Place(current)) : nullptr;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    // The range is checked in table rows, before the header offset is added, so the fixed row
    // cannot be reached from here.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    return CellAt(
        Place(Grid()->model()->index(row + HeaderRows(*Grid()), column, Grid()->rootIndex())));
  }
  // The grid has a fixed row only when the model has more than one row, so this is never negative:
  // 5 model rows give 4, and a single row stays 1.
  int rowCount() const override { return ModelRows() - HeaderRows(*Grid()); }
  int columnCount() const override { return ModelColumns(); }
  QString columnDescription(int column) const override {
    return Grid()->model()->headerData(column, Qt::Horizontal).toString();
  }
  QString rowDescription(int row) const override {
    return Grid()->model()->headerData(row + HeaderRows(*Grid()), Qt::Vertical).toString();
  }

  int selectedCellCount() const override { return static_cast<int>(SelectedCells().size()); }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    for (const QModelIndex& index : SelectedCells()) cells.append(CellAt(Place(index)));
    return cells;
  }
  int selectedColumnCount() const override { return static_cast<int>(selectedColumns().size()); }
  int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
  QList<int> selectedColumns() const override {
    QList<int> columns;
    // Each column is checked down to its first unselected cell, so a selected column costs a visit
    // to each of its rows.
    for (int column = 0; column < columnCount(); ++column) {
      if (isColumnSelected(column)) columns.append(column);
    }
    return columns;
  }
  QList<int> selectedRows() const override {
    QList<int> rows;
    const int headerRows = HeaderRows(*Grid());
    // The selection model gives the rows in no promised order, hence the sort below; the fixed row
    // is dropped and the others are renumbered from 0.
    for (const QModelIndex& index : Grid()->selectionModel()->selectedRows()) {
      if (index.row() >= headerRows) rows.append(index.row() - headerRows);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // Every row of the table's, the headers not counted.
  bool isColumnSelected(int column) const override {
    // A table without rows has no selected column; otherwise the loop would find nothing
    // unselected and answer true.
    if (column < 0 || column >= columnCount() || rowCount() == 0) return false;
    const QItemSelectionModel* selection = Grid()->selectionModel();
    const int headerRows = HeaderRows(*Grid());
    for (int row = headerRows; row < ModelRows(); ++row) {
      if (!selection->isSelected(Grid()->model()->index(row, column, Grid()->rootIndex()))) {
        return false;
      }
    }
    return true;
  }
  bool isRowSelected(int row) const override {
    if (row < 0 || row >= rowCount()) return false;
    return Grid()->selectionModel()->isRowSelected(row + HeaderRows(*Grid()), Grid()->rootIndex());
  }
  // As a click on the row's cell would: it becomes the current row too.
  bool selectRow(int row) override {
    if (row < 0 || row >= rowCount() || !SelectsWhole(QAbstractItemView::SelectRows)) return false;
    const QItemSelectionModel::SelectionFlag how =
        Grid()->selectionMode() == QAbstractItemView::SingleSelection
            ? QItemSelectionModel::ClearAndSelect
            : QItemSelectionModel::Select;
    // The Rows flag widens the selection from the one current cell to its whole row. With a fixed
    // row and a fixed column, table row 0 makes model cell (1, 1) current.
    Grid()->selectionModel()->setCurrentIndex(FirstSelectable(row + HeaderRows(*Grid())),
                                              how | QItemSelectionModel::Rows);
    return true;
  }
  bool selectColumn(int column) override {
    // The rowCount check also keeps the range below valid, since it runs from the first row under
    // the header to the model's last row.
    if (column < 0 || column >= columnCount() || rowCount() == 0 ||
        !SelectsWhole(QAbstractItemView::SelectColumns)) {
      return false;
    }
    const QModelIndex first =
        Grid()->model()->index(HeaderRows(*Grid()), column, Grid()->rootIndex());
    const QModelIndex last = Grid()->model()->index(ModelRows() - 1, column, Grid()->rootIndex());
    const QItemSelection cells(first, last);
    // The select below only adds cells, so in single selection the old selection has to be cleared
    // first.
    if (Grid()->selectionMode() == QAbstractItemView::SingleSelection) Grid()->clearSelection();
    Grid()->selectionModel()->select(cells, QItemSelectionModel::Select);
    return true;
  }
  // One selected row of a single selection stays, as no click unselects it.
  bool unselectRow(int row) override {
    // isRowSelected also rejects rows out of range, so the index below is taken from an existing
    // row.
    if (!isRowSelected(row) || Grid()->selectionMode() == QAbstractItemView::SingleSelection) {
      return false;
    }
    const QModelIndex cell =
        Grid()->model()->index(row + HeaderRows(*Grid()), 0, Grid()->rootIndex());
    Grid()->selectionModel()->select(cell,
                                     QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    return true;
  }
  bool unselectColumn(int column) override {
    if (!isColumnSelected(column) ||
        Grid()->selectionMode() == QAbstractItemView::SingleSelection) {
      return false;
    }
    const QModelIndex first =
        Grid()->model()->index(HeaderRows(*Grid()), column, Grid()->rootIndex());
    const QModelIndex last = Grid()->model()->index(ModelRows() - 1, column, Grid()->rootIndex());
    // Deselects the table's rows only; the fixed row's cell is outside the range, as it is in
    // selectColumn.
    Grid()->selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::Deselect);
    return true;
  }
  // Any change of the model renumbers the cells.
  void modelChange(QAccessibleTableModelChangeEvent*) override { ForgetCells(); }

 private:
  TextGrid* Grid() const { return static_cast<TextGrid*>(widget()); }
  int ModelRows() const { return Grid()->model()->rowCount(Grid()->rootIndex()); }
  int ModelColumns() const { return Grid()->model()->columnCount(Grid()->rootIndex()); }
  // One extra row and one extra column are counted for the headers: a 5 x 5 model has 6 * 6 = 36
  // places. The 64-bit 1 makes the whole product 64-bit.
  qint64 Places() const { return (ModelRows() + qint64{1}) * (ModelColumns() + 1); }
  // With 5 columns and a fixed row, header cell (0, 2) gets place 3, cell (1, 0) gets 2 * 6 + 0 +
  // 1 = 13, and cell (4, 4) gets 35, the last of the 36. CellAt is the inverse, so the two must
  // change together.
  qint64 Place(const QModelIndex& index) const {
    if (index.row() < HeaderRows(*Grid())) return index.column() + 1;
    return (index.row() + qint64{1}) * (ModelColumns() + 1) + index.column() + 1;
  }
  // Undoes Place: with 5 columns, 13 / 6 - 1 is row 1 and 13 % 6 - 1 is column 0. Returns null for
  // places that hold no cell.
  QAccessibleInterface* CellAt(qint64 place) const {
    const int row = static_cast<int>(place / (ModelColumns() + 1)) - 1;
    const int column = static_cast<int>(place % (ModelColumns() + 1)) - 1;
    const bool header = row < 0 && HeaderRows(*Grid()) > 0;
    // Column -1 is the corner or a row header. Row -1 holds cells only with a fixed row, and that
    // row's ordinary places stay empty so that no cell has two numbers: with 5 columns, place 7
    // would be (0, 0), which is found at place 1.
    if (column < 0 || (row < 0 && !header) || (row >= 0 && row < HeaderRows(*Grid()))) {
      return nullptr;
    }
    const QModelIndex cell = Grid()->model()->index(header ? 0 : row, column, Grid()->rootIndex());
    if (!cell.isValid()) return nullptr;
    const auto found = cells_.find(place);
    if (found != cells_.end()) {
      auto* known = static_cast<TextGridCell*>(QAccessible::accessibleInterface(found->second));
      // A kept cell is reused only while its persistent index still points at this place's cell.
      // After a reset or a shift of rows it may not, and then it is deleted and replaced, so that
      // callers do not read another cell's text.
      if (known && known->shows(cell)) return known;
      QAccessible::deleteAccessibleInterface(found->second);
      cells_.erase(found);
    }
    auto* made = new TextGridCell(Grid(), cell);
    // Registering hands the cell to the accessibility registry; the id kept here is what finds it
    // again and deletes it.
    cells_[place] = QAccessible::registerAccessibleInterface(made);
    return made;
  }
  QModelIndexList SelectedCells() const {
    QModelIndexList cells = Grid()->selectionModel()->selectedIndexes();
    const int headerRows = HeaderRows(*Grid());
    // Selecting a whole column or everything may take in the fixed row, which the table does not
    // count among its cells.
    cells.removeIf([headerRows](const QModelIndex& index) { return index.row() < headerRows; });
    std::sort(cells.begin(), cells.end());
    return cells;
  }
  bool SelectsWhole(QAbstractItemView::SelectionBehavior whole) const {
    const QAbstractItemView::SelectionMode mode = Grid()->selectionMode();
    if (mode == QAbstractItemView::NoSelection) return false;
    // A single selection takes a whole row or column only as its behaviour.
    return mode != QAbstractItemView::SingleSelection || Grid()->selectionBehavior() == whole;
  }
  // The cell the row's keys and clicks would make current: not a fixed one.
  QModelIndex FirstSelectable(int row) const {
    // The row is a model row, with the header offset already added. Column 1 exists whenever
    // column 0 is fixed, since hasFixedColumn asks for more than one column.
    return Grid()->model()->index(row, Grid()->hasFixedColumn() ? 1 : 0, Grid()->rootIndex());
  }
  void ForgetCells() {
    // Uses the ids alone and not the grid, so it can also run from the destructor while the widget
    // is going away.
    for (const auto& [place, id] : cells_) QAccessible::deleteAccessibleInterface(id);
    cells_.clear();
  }

  // Cells made so far, by place. It is mutable because const queries make cells on demand, and it
  // is sparse because only requested cells are kept, however large the model is.
  mutable std::map<qint64, QAccessible::Id> cells_;
};

}  // namespace

QAccessibleInterface* NewTextGridAccessible(TextGrid* grid) { return new TextGridAccessible(grid); }

}  // namespace dorvena
