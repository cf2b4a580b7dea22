/*
 * Presents the stored schedules as a Qt table: subject columns read from the store, then measure
 * columns computed by the view. Row 0 carries the names and the schedules follow in the view's
 * order. Changes to the store or the view run as callbacks inside Update or Reorder, so that Qt
 * sees them between the begin and end of a reset. Update also renews the model's share of the
 * memory budget, which caps how many rows are shown.
 */
#include "ui/results_model.h"

#include <QCoreApplication>
#include <algorithm>
#include <optional>

#include "results/results_store.h"
#include "ui/results_view.h"

namespace dorvena {

ResultsModel::ResultsModel(const ResultsStore& store, ResultsView& view, QObject* parent)
    : QAbstractTableModel(parent), store_(store), view_(view) {}

void ResultsModel::Update(const std::function<void()>& change) {
  // A reset to no rows makes the grid free its own rows now, not at the end.
  beginResetModel();
  view_.Clear();
  rows_ = 0;
  // Given back before the change runs, so that the change can use this memory too; TakeRows asks
  // for a new share afterwards.
  rowsShare_.Release();
  endResetModel();
  beginResetModel();
  try {
    change();
  } catch (...) {
    // A failed change may have left rows in the store, so they are counted again; the reset must
    // be closed before the exception goes on, or attached views would stay in mid-reset.
    TakeRows();
    endResetModel();
    throw;
  }
  TakeRows();
  endResetModel();
}

// Keeps the rows' memory share, so the change must not alter what the store holds; rowCount picks
// up a new number of shown schedules by itself.
void ResultsModel::Reorder(const std::function<void()>& change) {
  beginResetModel();
  try {
    change();
  } catch (...) {
    endResetModel();
    throw;
  }
  endResetModel();
}

void ResultsModel::TakeRows() {
  MemoryBudget& budget = store_.memoryBudget();
  const std::int64_t wanted = std::min(store_.RowCount(), kMostRows);
  std::int64_t rows = std::min<std::int64_t>(wanted, budget.left() / kGridBytesPerRow);
  // Another thread may take from the budget meanwhile.
  std::optional<MemoryShare> share;
  // Each refusal lowers the request by at least one row, so the loop ends. If 1000 rows are
  // refused and 600 now fit, 600 is tried next; if 1000 still seem to fit, 999 is.
  while (rows > 0 && !(share = budget.Take(static_cast<std::size_t>(rows) * kGridBytesPerRow))) {
    rows = std::min<std::int64_t>(rows - 1, budget.left() / kGridBytesPerRow);
  }
  rows_ = std::max<std::int64_t>(rows, 0);
  rowsShare_ = share ? std::move(*share) : MemoryShare();
}

bool ResultsModel::rowsCutForMemory() const {
  // Measured against the same cap as in TakeRows, so reaching kMostRows alone does not count as a
  // cut.
  return rows_ < std::min(store_.RowCount(), kMostRows);
}

int ResultsModel::subjectColumnCount() const { return store_.ColumnCount(); }

std::optional<ResultsView::Measure> ResultsModel::measureOf(int column) const {
  // With 5 subjects, column 5 is measure 0, while columns 0 to 4 come out negative and have no
  // measure.
  const int measure = column - subjectColumnCount();
  if (measure < 0 || measure >= view_.measureCount()) return std::nullopt;
  return static_cast<ResultsView::Measure>(measure);
}

void ResultsModel::RefreshMeasures() {
  const int first = subjectColumnCount(), last = columnCount() - 1;
  // Without measure columns last is first - 1, and there is no range to announce.
  if (last < first) return;
  emit headerDataChanged(Qt::Horizontal, first, last);
  if (rowCount() > 0) emit dataChanged(index(0, first), index(rowCount() - 1, last));
}

QStringList ResultsModel::columnTexts(int column) const {
  if (const auto measure = measureOf(column)) {
    // No measure passes the subjects' count or the days between two dates.
    return {QString::fromStdString(view_.MeasureName(*measure)), QStringLiteral("00000")};
  }
  QStringList texts{QString::fromStdString(store_.Name(column))};
  for (const std::string& text : store_.CandidateTexts(column)) {
    texts.append(QString::fromStdString(text));
  }
  return texts;
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // One more than the shown schedules, for the row of names. 10 shown schedules make 11 rows,
  // unless the memory share allows fewer; during Update rows_ is 0, and so is this.
  return static_cast<int>(std::min({view_.shownSchedules() + 1, rows_, kMostRows}));
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : store_.ColumnCount() + view_.measureCount();
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const std::optional<ResultsView::Measure> measure = measureOf(index.column());
  if (measure && index.row() > 0) {
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::DisplayRole) {
      return QString::fromStdString(view_.MeasureText(*measure, index.row()));
    }
    return {};
  }
  if (measure && index.row() == 0) {
    if (role == Qt::ToolTipRole) {
      // The tooltip names the order that belongs to this measure, looked up by the measure's
      // index.
      const auto order = ResultsView::kMeasureOrders[static_cast<std::size_t>(*measure)];
      return QCoreApplication::translate("ResultsModel", "Kattintásra: %1")
          .arg(QCoreApplication::translate(
              "ResultsView", ResultsView::kOrderNames[static_cast<std::size_t>(order)]));
    }
    if (role == Qt::DisplayRole) return QString::fromStdString(view_.MeasureName(*measure));
    return {};
  }
  if (role != Qt::DisplayRole) return {};
  // Subject columns match the store's, but rows go through the view, so sorting or filtering
  // leaves the stored data in place.
  return QString::fromStdString(store_.Cell(index.column(), view_.StoreRow(index.row())));
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || section < 0) return {};
  if (orientation == Qt::Horizontal) {
    if (const auto measure = measureOf(section)) {
      return QString::fromStdString(view_.MeasureName(*measure));
    }
    return section < subjectColumnCount() ? QString::fromStdString(store_.Name(section))
                                          : QVariant();
  }
  // Section 0 labels the row of names, which makes section 1 the first schedule. The number is the
  // place in the shown order, not the row in the store.
  return section == 0 ? QCoreApplication::translate("ResultsModel", "Tantárgyak")
                      : QCoreApplication::translate("ResultsModel", "%1. megoldás").arg(section);
}

}  // namespace dorvena
