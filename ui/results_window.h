#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "platform/widgets/file_dialog.h"
#include "ui/results_model.h"
#include "ui/results_view.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace dorvena {

class ResultsStore;
class TextGrid;

// The results window, shown modally after a Generate that found schedules.
// Its grid shows the store it is given, which the last Generate filled.
class ResultsWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ResultsWindow(const ResultsStore& results, QWidget* parent = nullptr);

  void Accept();
  // The order selector's choice, and the crowd order's days beside it.
  void ChangeOrder();
  void ChangeCrowdWindow();
  void Export();
  // Each column as wide as its texts, the grid as wide as they need and the
  // window allows.
  void showResults();
  // The plan file, which Export refuses to overwrite.
  void setPlanFileName(std::function<std::string()> planFileName) {
    planFileName_ = std::move(planFileName);
  }

  // Brackets every change of the store.
  ResultsModel& resultsModel() { return *resultsModel_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayOut();
  // The grid's selected row, 0 when none is.
  int SelectedRow() const;
  void ShowRetakeNote();

  const ResultsStore& results_;
  ResultsView view_;
  ResultsModel* resultsModel_;
  TextGrid* grid_;
  QPushButton* okButton_;
  QLabel* orderLabel_;
  QComboBox* orderSelector_;
  QLabel* crowdWindowLabel_;
  QSpinBox* crowdWindowBox_;
  QLabel* retakeNote_;
  QPushButton* exportButton_;
  FileDialog exportDialog_{this, FileDialog::Kind::Save};
  std::function<std::string()> planFileName_;
};

}  // namespace dorvena
