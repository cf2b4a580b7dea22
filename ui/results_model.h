#pragma once

#include <QAbstractTableModel>
#include <QStringList>

namespace dorvena {

class ResultsStore;
class ResultsView;

// The results grid's cells, read from the store when the view paints them:
// millions of schedules never become millions of cell strings.
class ResultsModel : public QAbstractTableModel {
 public:
  // Rows are shown in the view's order.
  ResultsModel(const ResultsStore& store, ResultsView& view, QObject* parent = nullptr);

  // Brackets a change of the store or of the order, also one that a failure
  // cuts short. The order goes back to found order at the start.
  class Update {
   public:
    explicit Update(ResultsModel& model);
    ~Update() { model_.endResetModel(); }
    Update(const Update&) = delete;
    Update& operator=(const Update&) = delete;

   private:
    ResultsModel& model_;
  };

  // Every text the column can show, its header first.
  QStringList columnTexts(int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // The grid shows no headers; screen readers take the subject names from here.
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  const ResultsStore& store_;
  ResultsView& view_;
};

}  // namespace dorvena
