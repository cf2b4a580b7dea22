#include "platform/widgets/text_grid.h"

#include <qdrawutil.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <algorithm>

namespace dorvena {

namespace {

// Calls paint(logical index) for each shown section between two viewport
// positions; only these are ever visited, however many rows the model has.
template <typename Paint>
void ForEachShownSection(const QHeaderView* header, int from, int to, Paint paint) {
  const int first = header->visualIndexAt(from);
  if (first < 0) return;
  int last = header->visualIndexAt(to);
  if (last < 0) last = header->count() - 1;
  for (int visual = first; visual <= last; ++visual) {
    const int logical = header->logicalIndex(visual);
    if (!header->isSectionHidden(logical)) paint(logical);
  }
}

}  // namespace

TextGrid::TextGrid(QWidget* parent)
    : QTableView(parent), empty_(new QStandardItemModel(5, 5, this)) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth);
  verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  // The fixed cells cover whole cells only while the table scrolls cell by cell.
  setHorizontalScrollMode(ScrollPerItem);
  setVerticalScrollMode(ScrollPerItem);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the grid, as on the platform grid.
  setTabKeyNavigation(false);
  setModel(empty_);
}

void TextGrid::setModel(QAbstractItemModel* model) { QTableView::setModel(model ? model : empty_); }

void TextGrid::selectWholeRows() {
  wholeRows_ = true;
  setSelectionBehavior(SelectRows);
  setSelectionMode(SingleSelection);
}

bool TextGrid::hasFixedRow() const { return model()->rowCount(rootIndex()) > 1; }

void TextGrid::setFixedFirstColumn(bool fixed) {
  fixedFirstColumn_ = fixed;
  viewport()->update();
}

bool TextGrid::hasFixedColumn() const {
  return fixedFirstColumn_ && model()->columnCount(rootIndex()) > 1;
}

void TextGrid::fitColumnToTexts(int column, const QStringList& texts) {
  const QFontMetrics metrics(font());
  const QString* widest = nullptr;
  for (const QString& text : texts) {
    if (!widest || metrics.horizontalAdvance(text) > metrics.horizontalAdvance(*widest)) {
      widest = &text;
    }
  }
  int width = kDefaultColumnWidth;
  if (widest) {
    // The room the cell's painter takes for the text and its margins, plus a
    // fixed cell's bevel on both sides, the grid line and a pixel to spare.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = *widest;
    const int cell = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, {}, this).width();
    width = std::max(width, cell + 4);
  }
  setColumnWidth(column, width);
}

int TextGrid::widthForAllColumns() const {
  int width = 2 * frameWidth();
  const int columns = model()->columnCount(rootIndex());
  for (int column = 0; column < columns; ++column) width += columnWidth(column);
  // Rows share one height. Counted as if a horizontal scroll bar took its
  // room too, which at worst leaves a scroll bar's width to spare.
  const qint64 rows = model()->rowCount(rootIndex());
  const int shown = height() - 2 * frameWidth() - horizontalScrollBar()->sizeHint().height();
  if (rows * rowHeight(0) > shown) width += verticalScrollBar()->sizeHint().width();
  return width;
}

int TextGrid::FixedWidth() const { return hasFixedColumn() ? columnWidth(0) : 0; }

int TextGrid::FixedHeight() const { return hasFixedRow() ? rowHeight(0) : 0; }

bool TextGrid::InFixedCells(const QPoint& point) const {
  return (point.y() >= 0 && point.y() < FixedHeight()) ||
         (point.x() >= 0 && point.x() < FixedWidth());
}

bool TextGrid::TakesNoClick(const QPoint& point) const {
  if (!InFixedCells(point)) return false;
  const bool onFixedRow = point.y() >= 0 && point.y() < FixedHeight();
  return !wholeRows_ || onFixedRow;
}

QModelIndex TextGrid::indexAt(const QPoint& point) const {
  const bool onFixedRow = point.y() >= 0 && point.y() < FixedHeight();
  const bool onFixedColumn = point.x() >= 0 && point.x() < FixedWidth();
  if (!onFixedRow && !onFixedColumn) return QTableView::indexAt(point);
  const int row = onFixedRow ? 0 : rowAt(point.y());
  const int column = onFixedColumn ? 0 : columnAt(point.x());
  if (row < 0 || column < 0) return {};
  return model()->index(row, column, rootIndex());
}

QRect TextGrid::visualRect(const QModelIndex& index) const {
  QRect rect = QTableView::visualRect(index);
  if (!index.isValid() || index.model() != model()) return rect;
  if (index.row() == 0 && hasFixedRow()) rect.moveTop(0);
  if (index.column() == 0 && hasFixedColumn()) rect.moveLeft(0);
  return rect;
}

void TextGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  QTableView::scrollTo(index, hint);
  if (!index.isValid() || index.model() != model()) return;
  // The table brings a cell to its top or left edge, which the fixed cells cover.
  if (index.row() > 0 && rowViewportPosition(index.row()) < FixedHeight())
    verticalScrollBar()->setValue(verticalHeader()->visualIndex(index.row()) - 1);
  if (index.column() > 0 && columnViewportPosition(index.column()) < FixedWidth())
    horizontalScrollBar()->setValue(horizontalHeader()->visualIndex(index.column()) - 1);
}

// No type-ahead on the platform grid; over millions of rows it would also stall.
void TextGrid::keyboardSearch(const QString&) {}

// The current cell is never a fixed one.
QModelIndex TextGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex next = QTableView::moveCursor(action, modifiers);
  if (!next.isValid()) return next;
  const int row = hasFixedRow() ? std::max(next.row(), 1) : next.row();
  const int column = hasFixedColumn() ? std::max(next.column(), 1) : next.column();
  return model()->index(row, column, rootIndex());
}

void TextGrid::mousePressEvent(QMouseEvent* event) {
  // A fixed cell takes no click: neither the current cell nor the selection changes.
  pressOnFixedCells_ = TakesNoClick(event->position().toPoint());
  if (pressOnFixedCells_) return;
  QMouseEvent pressed = OntoScrollableCells(*event);
  QTableView::mousePressEvent(&pressed);
}

void TextGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  pressOnFixedCells_ = TakesNoClick(event->position().toPoint());
  if (pressOnFixedCells_) return;
  QMouseEvent pressed = OntoScrollableCells(*event);
  QTableView::mouseDoubleClickEvent(&pressed);
}

void TextGrid::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() == Qt::NoButton) return QTableView::mouseMoveEvent(event);
  if (pressOnFixedCells_) return;
  QMouseEvent moved = OntoScrollableCells(*event);
  QTableView::mouseMoveEvent(&moved);
}

void TextGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (pressOnFixedCells_) {
    pressOnFixedCells_ = event->buttons() != Qt::NoButton;
    return;
  }
  QMouseEvent released = OntoScrollableCells(*event);
  QTableView::mouseReleaseEvent(&released);
}

// A selection dragged over the fixed cells reaches the first cells beside them.
QMouseEvent TextGrid::OntoScrollableCells(const QMouseEvent& event) const {
  QPoint point = event.position().toPoint();
  if (point.y() >= 0 && point.y() < FixedHeight()) point.setY(FixedHeight());
  if (point.x() >= 0 && point.x() < FixedWidth()) point.setX(FixedWidth());
  return QMouseEvent(event.type(), QPointF(point), event.globalPosition(), event.button(),
                     event.buttons(), event.modifiers(), event.pointingDevice());
}

void TextGrid::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  AlignWholeCellsToTheStart();
  // Scrolling moves the painted pixels, the fixed cells with them.
  viewport()->update();
}

void TextGrid::updateGeometries() {
  QTableView::updateGeometries();
  AlignWholeCellsToTheStart();
}

// Scrolled to the end, the table lines its last cell up with the far edge and
// would show a sliver of a cell beside the fixed ones; the platform grid keeps
// whole cells next to them and leaves any room over at the far edge.
void TextGrid::AlignWholeCellsToTheStart() {
  verticalHeader()->setOffsetToSectionPosition(verticalScrollBar()->value());
  horizontalHeader()->setOffsetToSectionPosition(horizontalScrollBar()->value());
}

void TextGrid::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  const bool fixedRow = hasFixedRow();
  const bool fixedColumn = hasFixedColumn();
  if (!fixedRow && !fixedColumn) return;
  QPainter painter(viewport());
  const QRect area = viewport()->rect();
  const int width = FixedWidth();
  const int height = FixedHeight();
  if (fixedRow) {
    ForEachShownSection(horizontalHeader(), width, area.right(), [&](int column) {
      PaintFixedCell(painter, 0, column,
                     QRect(columnViewportPosition(column), 0, columnWidth(column), height));
    });
  }
  if (fixedColumn) {
    ForEachShownSection(verticalHeader(), height, area.bottom(), [&](int row) {
      PaintFixedCell(painter, row, 0, QRect(0, rowViewportPosition(row), width, rowHeight(row)));
    });
  }
  if (fixedRow && fixedColumn) PaintFixedCell(painter, 0, 0, QRect(0, 0, width, height));
}

void TextGrid::PaintFixedCell(QPainter& painter, int row, int column, const QRect& cell) const {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  QRect face = cell;
  if (showGrid()) {
    const QColor line = QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    painter.setPen(QPen(line, 1, gridStyle()));
    painter.drawLine(cell.topRight(), cell.bottomRight());
    painter.drawLine(cell.bottomLeft(), cell.bottomRight());
    face.adjust(0, 0, -1, -1);
  }
  const QBrush button = palette().button();
  qDrawShadePanel(&painter, face, palette(), false, 1, &button);
  const QModelIndex index = model()->index(row, column, rootIndex());
  option.rect = face.adjusted(1, 1, -1, -1);
  option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
  itemDelegateForIndex(index)->paint(&painter, option, index);
}

}  // namespace dorvena
