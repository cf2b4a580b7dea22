#include "ui/Unit4.h"

#include <QComboBox>
#include <QPushButton>
#include <QResizeEvent>

#include "platform/widgets/application.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/text_grid.h"
#include "search/results_store.h"
#include "ui/results_layout.h"

namespace dorvena {

TForm4::TForm4(const ResultsStore& results, QWidget* parent)
    : QDialog(parent),
      results_(results),
      view_(results),
      resultsModel_(new ResultsModel(results, view_, this)),
      StringGrid1(new TextGrid(this)),
      Button1(MakeButton(this, "Ok", 224, 240, 75, 25)),
      orderBox_(new QComboBox(this)),
      exportButton_(MakeButton(this, QString::fromUtf8("Export…"), 304, 240, 75, 25)) {
  setWindowTitle("Kimenet");
  // Many subjects or long dates need more room than the designed size gives.
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  setSizeGripEnabled(true);
  setMinimumSize(kResultsClientWidth, kResultsClientHeight);
  move(199, 140);
  resize(kResultsClientWidth, kResultsClientHeight);
  StringGrid1->setGeometry(104, 80, 329, 129);
  StringGrid1->setAccessibleName("Schedules");
  Button1->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, Handler([this] { Button1Click(); }));

  // Above the grid, clear of its top and of the Ok row however they move.
  orderBox_->setGeometry(104, 48, 160, 24);
  orderBox_->setAccessibleName("Order");
  for (const char* name : ResultsView::kOrderNames) orderBox_->addItem(name);
  exportButton_->setAccessibleName(exportButton_->text());
  exportButton_->setAutoDefault(false);
  connect(orderBox_, &QComboBox::activated, this, Handler([this] { OrderBoxChange(); }));
  connect(exportButton_, &QPushButton::clicked, this, Handler([this] { ExportButtonClick(); }));
}

void TForm4::Button1Click() { accept(); }

void TForm4::OrderBoxChange() {
  WaitCursor wait;
  ResultsModel::Reorder reorder(*resultsModel_);
  // An order without the memory it needs leaves found order; the selector follows.
  struct ShowOrder {
    QComboBox* box;
    const ResultsView& view;
    ~ShowOrder() { box->setCurrentIndex(static_cast<int>(view.order())); }
  } showOrder{orderBox_, view_};
  view_.setOrder(static_cast<ScheduleOrder>(orderBox_->currentIndex()));
}

void TForm4::ExportButtonClick() {
  const QModelIndexList picked = StringGrid1->selectionModel()->selectedIndexes();
  const int row = picked.isEmpty() ? 0 : picked.first().row();
  if (exportDialog_.Execute()) view_.Export(row, exportDialog_.fileName().toStdString());
}

void TForm4::showResults() {
  // Until the first Generate the grid shows its own empty cells.
  if (StringGrid1->model() != resultsModel_) StringGrid1->setModel(resultsModel_);
  // A new Generate starts in found order; the selector's choice comes back.
  if (orderBox_->currentIndex() > 0) Application::RunHandler([this] { OrderBoxChange(); });
  for (int column = 0; column < resultsModel_->columnCount(); ++column) {
    StringGrid1->fitColumnToTexts(column, resultsModel_->columnTexts(column));
  }
  LayOut();
  if (resultsModel_->rowsCutForMemory()) {
    Application::RunHandler([] { throw OutOfMemoryError(std::string(kRowsOutOfMemoryMessage)); });
  }
  exec();
}

void TForm4::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (StringGrid1->model() == resultsModel_) LayOut();
}

void TForm4::LayOut() {
  ResultsLayout layout = LayOutResults(width(), height(), results_.Width(), 0);
  // Whether the rows need a vertical scroll bar depends on the grid's height.
  StringGrid1->resize(StringGrid1->width(), layout.gridHeight);
  layout = LayOutResults(width(), height(), results_.Width(), StringGrid1->widthForAllColumns());
  StringGrid1->setGeometry(layout.gridLeft, layout.gridTop, layout.gridWidth, layout.gridHeight);
  Button1->move(layout.okLeft, layout.okTop);
  exportButton_->move(layout.okLeft + 80, layout.okTop);
}

}  // namespace dorvena
