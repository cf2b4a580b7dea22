#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace dorvena {

// The About window, shown modally from Help -> About.
class TForm3 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm3(QWidget* parent = nullptr);

  void Button1Click();

  QLabel* Image1;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QPushButton* Button1;
};

}  // namespace dorvena
