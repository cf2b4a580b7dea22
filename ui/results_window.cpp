#include "ui/results_window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <algorithm>

#include "platform/widgets/application.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/drop_down.h"
#include "platform/widgets/text_grid.h"
#include "search/results_store.h"
#include "ui/results_layout.h"

namespace dorvena {

ResultsWindow::ResultsWindow(const ResultsStore& results, QWidget* parent)
    : QDialog(parent),
      results_(results),
      view_(results),
      resultsModel_(new ResultsModel(results, view_, this)),
      grid_(new TextGrid(this)),
      okButton_(MakeButton(this, "Ok", 224, 240, 75, 25)),
      orderLabel_(MakeLabel(this, tr("&Sorrend:"), 104, 52)),
      orderSelector_(new DropDownList(this)),
      crowdWindowLabel_(MakeLabel(this, tr("&Napok:"), 0, 52)),
      crowdWindowBox_(new QSpinBox(this)),
      retakeNote_(MakeLabel(this, QString(), 104, 213)),
      exportButton_(MakeButton(this, tr("Exportálás…"), 304, 240, 75, 25)) {
  setWindowTitle("Kimenet");
  // Many subjects or long dates need more room than the designed size gives.
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  setSizeGripEnabled(true);
  setMinimumSize(kResultsClientWidth, kResultsClientHeight);
  move(199, 140);
  resize(kResultsClientWidth, kResultsClientHeight);
  grid_->setGeometry(104, 80, 329, 129);
  grid_->setAccessibleName(tr("Megoldások"));
  grid_->setObjectName("grid");
  // Export writes the row the user picked, whichever cell of it was clicked.
  grid_->selectWholeRows();
  okButton_->setObjectName("okButton");
  okButton_->setAutoDefault(false);
  connect(okButton_, &QPushButton::clicked, this, Handler([this] { Accept(); }));

  // Above the grid, clear of its top and of the Ok row however they move.
  orderLabel_->move(104, 48 + (24 - orderLabel_->height()) / 2);
  orderSelector_->setGeometry(orderLabel_->geometry().right() + 7, 48, 160, 24);
  orderSelector_->setAccessibleName(tr("Sorrend"));
  orderLabel_->setBuddy(orderSelector_);
  orderLabel_->setObjectName("orderLabel");
  orderSelector_->setObjectName("orderSelector");
  exportButton_->setObjectName("exportButton");
  for (const char* name : ResultsView::kOrderNames) {
    orderSelector_->addItem(QCoreApplication::translate("ResultsView", name));
  }
  // Wide enough for its longest entry in whatever language.
  orderSelector_->resize(std::max(orderSelector_->width(), orderSelector_->sizeHint().width()),
                         orderSelector_->height());
  // Beside the selector, for the one order that reads it.
  const int besideSelector = orderSelector_->geometry().right() + 13;
  crowdWindowLabel_->move(besideSelector, orderLabel_->y());
  crowdWindowBox_->setGeometry(crowdWindowLabel_->geometry().right() + 7, 48, 48, 24);
  crowdWindowBox_->setRange(kShortestCrowdWindow, kLongestCrowdWindow);
  crowdWindowBox_->setValue(kDefaultCrowdWindow);
  // Typing 1 on the way to 12 must not sort millions of rows.
  crowdWindowBox_->setKeyboardTracking(false);
  crowdWindowBox_->setEnabled(false);
  crowdWindowBox_->setAccessibleName(tr("Egymást követő napok"));
  crowdWindowBox_->setToolTip(
      tr("A legkevésbé zsúfolt sorrend ennyi egymást követő napon számolja a vizsgákat"));
  crowdWindowLabel_->setBuddy(crowdWindowBox_);
  crowdWindowLabel_->setObjectName("crowdWindowLabel");
  crowdWindowBox_->setObjectName("crowdWindowBox");
  retakeNote_->setObjectName("retakeNote");
  exportButton_->setAccessibleName(exportButton_->text());
  exportButton_->setAutoDefault(false);
  exportDialog_.setFileType(tr("iCalendar (*.ics)"), "ics");
  exportDialog_.KeepCurrentDirectory();
  // Tab goes the way the window reads: order, its days, schedules, Export…, Ok.
  setTabOrder(orderSelector_, crowdWindowBox_);
  setTabOrder(crowdWindowBox_, grid_);
  setTabOrder(grid_, exportButton_);
  setTabOrder(exportButton_, okButton_);
  connect(orderSelector_, &QComboBox::activated, this, Handler([this] { ChangeOrder(); }));
  connect(crowdWindowBox_, &QSpinBox::valueChanged, this, Handler([this] { ChangeCrowdWindow(); }));
  connect(exportButton_, &QPushButton::clicked, this, Handler([this] { Export(); }));
  // A new order or a new Generate clears the selection without saying so.
  connect(resultsModel_, &QAbstractItemModel::modelReset, this,
          Handler([this] { ShowRetakeNote(); }));
}

void ResultsWindow::Accept() { accept(); }

void ResultsWindow::ChangeOrder() {
  WaitCursor wait;
  ResultsModel::Reorder reorder(*resultsModel_);
  // An order without the memory it needs leaves found order; the selector follows.
  struct ShowOrder {
    QComboBox* box;
    QSpinBox* days;
    const ResultsView& view;
    ~ShowOrder() {
      box->setCurrentIndex(static_cast<int>(view.order()));
      days->setEnabled(view.order() == ScheduleOrder::LeastCrowded);
    }
  } showOrder{orderSelector_, crowdWindowBox_, view_};
  view_.setCrowdWindow(crowdWindowBox_->value());
  view_.setOrder(static_cast<ScheduleOrder>(orderSelector_->currentIndex()));
}

void ResultsWindow::ChangeCrowdWindow() {
  if (view_.order() == ScheduleOrder::LeastCrowded) ChangeOrder();
}

int ResultsWindow::SelectedRow() const {
  const QModelIndexList picked = grid_->selectionModel()->selectedIndexes();
  return picked.isEmpty() ? 0 : picked.first().row();
}

void ResultsWindow::ShowRetakeNote() {
  const QString note = QString::fromStdString(view_.RetakeNote(SelectedRow()));
  // A long list of names is cut at the window's edge; the tooltip and a
  // screen reader have all of it.
  retakeNote_->setText(
      retakeNote_->fontMetrics().elidedText(note, Qt::ElideRight, retakeNote_->width()));
  retakeNote_->setToolTip(note);
  retakeNote_->setAccessibleName(note);
}

void ResultsWindow::Export() {
  const int row = SelectedRow();
  if (!exportDialog_.Execute()) return;
  view_.Export(row, exportDialog_.fileName().toStdString(), planFileName_ ? planFileName_() : "");
}

void ResultsWindow::showResults() {
  // Until the first Generate the grid shows its own empty cells.
  if (grid_->model() != resultsModel_) {
    grid_->setModel(resultsModel_);
    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            Handler([this] { ShowRetakeNote(); }));
  }
  // A new Generate starts in found order; the selector's choice comes back.
  if (orderSelector_->currentIndex() > 0) Application::RunHandler([this] { ChangeOrder(); });
  for (int column = 0; column < resultsModel_->columnCount(); ++column) {
    grid_->fitColumnToTexts(column, resultsModel_->columnTexts(column));
  }
  LayOut();
  MoveOntoScreen(*this);
  if (resultsModel_->rowsCutForMemory()) {
    Application::RunHandler([] { throw OutOfMemoryError(std::string(kRowsOutOfMemoryMessage)); });
  }
  exec();
}

void ResultsWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (grid_->model() == resultsModel_) LayOut();
}

void ResultsWindow::LayOut() {
  ResultsLayout layout = LayOutResults(width(), height(), results_.Width(), 0);
  // Whether the rows need a vertical scroll bar depends on the grid's height.
  grid_->resize(grid_->width(), layout.gridHeight);
  layout = LayOutResults(width(), height(), results_.Width(), grid_->widthForAllColumns());
  grid_->setGeometry(layout.gridLeft, layout.gridTop, layout.gridWidth, layout.gridHeight);
  okButton_->move(layout.okLeft, layout.okTop);
  exportButton_->move(layout.okLeft + 80, layout.okTop);
  // Under the grid, as wide as the window lets it be.
  retakeNote_->setGeometry(layout.gridLeft, layout.gridTop + layout.gridHeight + 4,
                           std::max(1, width() - layout.gridLeft - 8),
                           retakeNote_->fontMetrics().height());
  ShowRetakeNote();
}

}  // namespace dorvena
