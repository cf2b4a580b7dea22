#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace dorvena {

// The Check plan window, shown modally from Options -> Check plan...: why the
// plan has no schedule, in sentences the user only reads.
class CheckPlanWindow : public QDialog {
  Q_OBJECT
 public:
  explicit CheckPlanWindow(QWidget* parent = nullptr);

  void Accept();
  // Shows these sentences, one a paragraph, until Ok.
  void showDiagnosis(const std::vector<std::string>& sentences);

 private:
  QPlainTextEdit* diagnosisText_;
  QPushButton* okButton_;
};

}  // namespace dorvena
