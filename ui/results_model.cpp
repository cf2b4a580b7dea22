#include "ui/results_model.h"

#include "search/results_store.h"
#include "ui/results_view.h"

namespace dorvena {

ResultsModel::ResultsModel(const ResultsStore& store, ResultsView& view, QObject* parent)
    : QAbstractTableModel(parent), store_(store), view_(view) {}

ResultsModel::Update::Update(ResultsModel& model) : model_(model) {
  model_.beginResetModel();
  model_.view_.Clear();
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : store_.RowCount();
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : store_.ColumnCount();
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return QString::fromStdString(store_.Cell(index.column(), view_.StoreRow(index.row())));
}

}  // namespace dorvena
