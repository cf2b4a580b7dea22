#pragma once

#include <QDialog>

#include "search/results_store.h"
#include "ui/results_model.h"

class QPushButton;

namespace dorvena {

class TextGrid;

// The results window, shown modally after a Generate that found schedules.
// Its grid shows the last Generate's results.
class TForm4 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm4(QWidget* parent = nullptr);

  void Button1Click();
  // The grid's width follows the number of subjects.
  void ShowResults();

  ResultsStore results;
  ResultsModel resultsModel{results};

  TextGrid* StringGrid1;
  QPushButton* Button1;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayOut();
};

}  // namespace dorvena
