#pragma once

#include <QDialog>
#include <cstddef>
#include <optional>

#include "diagnosis/diagnosis.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace dorvena {

// The Check plan window, shown modally from Options -> Check plan...: what
// would give the plan a schedule, each offer with its Alkalmazás button, then
// why it has none; or, of a plan with a schedule, which days no schedule
// uses. Ok, Enter and Escape close it.
class CheckPlanWindow : public QDialog {
  Q_OBJECT
 public:
  explicit CheckPlanWindow(QWidget* parent = nullptr);

  void Accept();
  // Shows the sentences until the window is closed: the offer whose
  // Alkalmazás was pressed, counted from 0, or nothing.
  std::optional<std::size_t> showDiagnosis(const DiagnosisSentences& sentences);

 private:
  void ChooseOffer(std::size_t offer);

  QLabel* summaryLabel_;
  QScrollArea* offersArea_;
  QPlainTextEdit* diagnosisText_;
  QPushButton* okButton_;
  std::optional<std::size_t> chosen_;
};

}  // namespace dorvena
