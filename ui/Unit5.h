#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace dorvena {

// The Check plan window, shown modally from Options -> Check plan...: why the
// plan has no schedule, in sentences the user only reads.
class TForm5 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm5(QWidget* parent = nullptr);

  void Button1Click();
  // Shows these sentences, one a paragraph, until Ok.
  void showDiagnosis(const std::vector<std::string>& sentences);

  // For the window tests.
  QPlainTextEdit* diagnosisText() const { return Memo1; }
  QPushButton* okButton() const { return Button1; }

 private:
  QPlainTextEdit* Memo1;  // the diagnosis
  QPushButton* Button1;   // "Ok"
};

}  // namespace dorvena
