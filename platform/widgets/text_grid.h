#pragma once

#include <QTableView>

class QStandardItemModel;

namespace dorvena {

// The text grid: 64 x 24 pixel cells with no headers of their own; the first
// row and column are fixed cells drawn like buttons, and no cell is editable.
// Until a model is set it shows the platform grid's empty 5 x 5 cells.
class TextGrid : public QTableView {
 public:
  static constexpr int kDefaultColumnWidth = 64;
  static constexpr int kDefaultRowHeight = 24;

  explicit TextGrid(QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model) override;

 private:
  QStandardItemModel* empty_;
};

}  // namespace dorvena
