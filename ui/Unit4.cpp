#include "ui/Unit4.h"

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
      resultsModel_(new ResultsModel(results, this)),
      StringGrid1(new TextGrid(this)),
      Button1(MakeButton(this, "Ok", 224, 240, 75, 25)) {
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
}

void TForm4::Button1Click() { accept(); }

void TForm4::showResults() {
  // Until the first Generate the grid shows its own empty cells.
  if (StringGrid1->model() != resultsModel_) StringGrid1->setModel(resultsModel_);
  for (int column = 0; column < resultsModel_->columnCount(); ++column) {
    StringGrid1->fitColumnToTexts(column, resultsModel_->columnTexts(column));
  }
  LayOut();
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
}

}  // namespace dorvena
