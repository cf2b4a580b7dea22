#pragma once

#include <QDialog>

#include "platform/widgets/file_dialog.h"
#include "ui/results_model.h"
#include "ui/results_view.h"

class QComboBox;
class QPushButton;

namespace dorvena {

class ResultsStore;
class TextGrid;

// The results window, shown modally after a Generate that found schedules.
// Its grid shows the store it is given, which the last Generate filled.
class TForm4 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm4(const ResultsStore& results, QWidget* parent = nullptr);

  void Button1Click();
  // The order selector's choice, then Export.
  void OrderBoxChange();
  void ExportButtonClick();
  // Each column as wide as its texts, the grid as wide as they need and the
  // window allows.
  void showResults();

  // Brackets every change of the store.
  ResultsModel& resultsModel() { return *resultsModel_; }

  // For the window tests.
  TextGrid* grid() const { return StringGrid1; }
  QPushButton* okButton() const { return Button1; }
  QComboBox* orderSelector() const { return orderBox_; }
  QPushButton* exportButton() const { return exportButton_; }
  FileDialog& exportDialog() { return exportDialog_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayOut();

  const ResultsStore& results_;
  ResultsView view_;
  ResultsModel* resultsModel_;
  TextGrid* StringGrid1;  // the results grid
  QPushButton* Button1;   // "Ok"
  QComboBox* orderBox_;
  QPushButton* exportButton_;
  FileDialog exportDialog_{this, FileDialog::Kind::Save};
};

}  // namespace dorvena
