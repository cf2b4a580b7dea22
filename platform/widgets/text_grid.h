#pragma once

#include <QStringList>
#include <QTableView>

class QStandardItemModel;

namespace dorvena {

// The text grid: 64 x 24 pixel cells with no headers of their own, no cell
// editable. Row 0 and (unless set otherwise) column 0 are fixed cells, drawn like buttons and kept
// at the top and left while the rest scrolls; as on the platform grid, a fixed row or column needs
// at least one more row or column beside it. Until a model is set it shows the platform grid's
// empty 5 x 5 cells.
class TextGrid : public QTableView {
 public:
  static constexpr int kDefaultColumnWidth = 64;
  static constexpr int kDefaultRowHeight = 24;

  explicit TextGrid(QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model) override;

  // One row at a time is selected, whole; a click on a row's fixed first
  // cell selects that row too. Otherwise a fixed cell takes no click.
  void selectWholeRows();

  // Without, column 0 is an ordinary column: selected, highlighted and
  // reached by the keys as the others are. Fixed unless set.
  void setFixedFirstColumn(bool fixed);
  bool hasFixedRow() const;
  bool hasFixedColumn() const;

  // Makes the column as wide as the widest of these texts needs, fixed cell
  // or not, and never narrower than the default.
  void fitColumnToTexts(int column, const QStringList& texts);
  // The width that shows every column without scrolling sideways, with the
  // vertical scroll bar when the rows need it at the grid's current height.
  int widthForAllColumns() const;

  // Where the cells are seen: a fixed cell at its fixed place.
  QModelIndex indexAt(const QPoint& point) const override;
  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  void keyboardSearch(const QString& search) override;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void paintEvent(QPaintEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void updateGeometries() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int FixedWidth() const;
  int FixedHeight() const;
  bool InFixedCells(const QPoint& point) const;
  bool TakesNoClick(const QPoint& point) const;
  void AlignWholeCellsToTheStart();
  QMouseEvent OntoScrollableCells(const QMouseEvent& event) const;
  void PaintFixedCell(QPainter& painter, int row, int column, const QRect& cell) const;

  QStandardItemModel* empty_;
  bool pressOnFixedCells_ = false;
  bool wholeRows_ = false;
  bool fixedFirstColumn_ = true;
};

}  // namespace dorvena
