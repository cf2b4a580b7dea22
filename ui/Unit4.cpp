#include "ui/Unit4.h"

#include <QPushButton>

#include "platform/widgets/application.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/text_grid.h"
#include "search/results_store.h"

namespace dorvena {

TForm4::TForm4(const ResultsStore& results, QWidget* parent)
    : QDialog(parent),
      results_(results),
      resultsModel_(new ResultsModel(results, this)),
      StringGrid1(new TextGrid(this)),
      Button1(MakeButton(this, "Ok", 224, 240, 75, 25)) {
  setWindowTitle("Kimenet");
  move(199, 140);
  resize(536, 348);
  StringGrid1->setGeometry(104, 80, 329, 129);
  Button1->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, Handler([this] { Button1Click(); }));
}

void TForm4::Button1Click() { accept(); }

void TForm4::showResults() {
  // Until the first Generate the grid shows its own empty cells.
  if (StringGrid1->model() != resultsModel_) StringGrid1->setModel(resultsModel_);
  StringGrid1->resize(results_.Width(), StringGrid1->height());
  exec();
}

}  // namespace dorvena
