#include "ui/results_model.h"

#include <algorithm>
#include <climits>

#include "search/results_store.h"

namespace dorvena {

ResultsModel::ResultsModel(const ResultsStore& store, QObject* parent)
    : QAbstractTableModel(parent), store_(store) {}

int ResultsModel::rowCount(const QModelIndex& parent) const {
  // A view counts its rows in an int; what lies past that cannot be shown.
  return parent.isValid() ? 0
                          : static_cast<int>(std::min<std::int64_t>(store_.RowCount(), INT_MAX));
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : store_.ColumnCount();
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return QString::fromStdString(store_.Cell(index.column(), index.row()));
}

}  // namespace dorvena
