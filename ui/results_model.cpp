#include "ui/results_model.h"

#include <QCoreApplication>
#include <algorithm>
#include <climits>

#include "search/results_store.h"
#include "ui/results_view.h"

namespace dorvena {

ResultsModel::ResultsModel(const ResultsStore& store, ResultsView& view, QObject* parent)
    : QAbstractTableModel(parent), store_(store), view_(view) {}

ResultsModel::Update::Update(ResultsModel& model) : model_(model) {
  model_.beginResetModel();
  model_.view_.Clear();
}

QStringList ResultsModel::columnTexts(int column) const {
  QStringList texts{QString::fromStdString(store_.Name(column))};
  for (const std::string& text : store_.CandidateTexts(column)) {
    texts.append(QString::fromStdString(text));
  }
  return texts;
}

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
  return QString::fromStdString(store_.Cell(index.column(), view_.StoreRow(index.row())));
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || section < 0) return {};
  if (orientation == Qt::Horizontal) {
    return section < columnCount() ? QString::fromStdString(store_.Name(section)) : QVariant();
  }
  return section == 0 ? QCoreApplication::translate("ResultsModel", "Tantárgyak")
                      : QCoreApplication::translate("ResultsModel", "%1. megoldás").arg(section);
}

}  // namespace dorvena
