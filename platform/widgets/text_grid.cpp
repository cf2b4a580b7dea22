#include "platform/widgets/text_grid.h"

#include <QHeaderView>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

namespace dorvena {

namespace {
class FixedCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    if (index.row() == 0 || index.column() == 0) {
      painter->fillRect(option.rect, option.palette.button());
      QStyleOptionViewItem fixed = option;
      fixed.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
      QStyledItemDelegate::paint(painter, fixed, index);
      return;
    }
    QStyledItemDelegate::paint(painter, option, index);
  }
};
}  // namespace

TextGrid::TextGrid(QWidget* parent)
    : QTableView(parent), empty_(new QStandardItemModel(5, 5, this)) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth);
  verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setItemDelegate(new FixedCellDelegate(this));
  setModel(empty_);
}

void TextGrid::setModel(QAbstractItemModel* model) { QTableView::setModel(model ? model : empty_); }

}  // namespace dorvena
